/*
 * Drives KeyModule, the key entry workflow, through a ScriptedInteraction that records every
 * message and answers scripted questions, over a KeySet bound to one ZorvCipher. Each test opens
 * the module for a purpose, types, generates or loads keys, moves to further keys or joins them,
 * and then finishes, cancels, resets or closes. It then checks the status line, tab, messages and
 * the accumulator and vector left in the KeySet. The clock always returns FixedClock, so the
 * vector and its time label come out the same on every run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KeyTestSupport.h"
#include "cipher/ZorvCipher.h"
#include "interaction/ScriptedInteraction.h"
#include "keys/KeySet.h"
#include "keys/generation/JoinKeys.h"
#include "keys/generation/KeyModule.h"

namespace zorv::test {
namespace {

// The message texts are compared whole, so any change to a message's wording in the module must be
// copied into these constants.
const char* const kIdentical = "Input keys are likely identical, which would cause a drastic fall in security level. "
                               "Please input different keys";
const char* const kNoKeyForText =
    "Please input key. Press \"Generate key\" in \"Key generation\" tab. To abort inputting key, press Ignore and "
    "data will be encrypted with a CONSTANT key. ENCRYPTING WITH A CONSTANT KEY GIVES NO CRYPTOGRAPHIC SECURITY. "
    "Data encrypted with a constatnt key can be decrypted by anybody using ZORV Data Security, without inputting key";
const char* const kNoKeyForFiles =
    "No key was input - files will be encrypted with a constant key. ENCRYPTING WITH A CONSTANT KEY GIVES NO "
    "CRYPTOGRAPHIC SECURITY. It can however be useful e.g. if you only compress files (anybody using ZORV Data "
    "Security will be able to decrypt archive without inputting key)";
// The accumulator of the empty key alone (the constant key's keystream).
const char* const kConstantKeyAccumulator = "53f554df808388dc024583114b2cd4892f58245be726a03069591100b0286bea"
                                            "4de26e7f44f2fe342c26c675768815f8edf1e8ba2ea9d1b5ffb328fe4d1b6878";

// Each test gets a fresh fixture: a KeySet over its own cipher, a scripted port, and a module
// wired to both.
class KeyModuleTest : public ::testing::Test {
protected:
    KeyModuleTest()
    {
        // Any message or question the script did not expect is reported as a non-fatal failure
        // instead of being answered silently.
        port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
    }

    // Types one complete key. When the module asks for each key twice, the text first yields
    // SecondInput and then Entered. An ASSERT here returns only from this helper, so the calling
    // test keeps running after a failure.
    void typeKey(const std::string& text)
    {
        ASSERT_TRUE(module.enterKey());
        if (module.typing().enterTwice()) {
            ASSERT_EQ(module.acceptTyping(text), KeyTyping::Outcome::SecondInput);
        }
        ASSERT_EQ(module.acceptTyping(text), KeyTyping::Outcome::Entered);
    }

    // A complete mouse key of the current size from moves far enough apart.
    void generateKey(int seed = 0)
    {
        ASSERT_TRUE(module.generateKey());
        MouseEntropyCapture::Move move = MouseEntropyCapture::Move::Ignored;
        // Moves alternate x between 8 and 28, shifted by seed, while y grows by 9 and the time by
        // 100 per move. A different seed therefore feeds different positions. The 200-move cap
        // ends the loop if the capture never finishes.
        for (int i = 0; move != MouseEntropyCapture::Move::Finished && i < 200; ++i)
            move = module.mouseMove(8 + 20 * (i % 2) + seed, 9 * i, 1000u + 100u * static_cast<std::uint32_t>(i));
        ASSERT_EQ(move, MouseEntropyCapture::Move::Finished);
    }

    // Lower-case hex, so it compares directly with kConstantKeyAccumulator and with the hex of
    // other sets.
    std::string accumulator() const { return Hex(keys.KeyAccumulator()); }
    const ScriptedInteraction::Message& lastMessage() const { return port.messages().back(); }

    // Members are built in declaration order: keys uses cipher, and module uses keys and port.
    // Reordering these fields would hand the module objects that are not yet constructed.
    ZorvCipher cipher;
    KeySet keys{cipher};
    ScriptedInteraction port;
    // The module asks this factory for the time; it always returns FixedClock, which fixes the
    // vector bytes and the time label.
    KeyModule module{keys, port, [] { return FixedClock(); }};
};

TEST_F(KeyModuleTest, OpensWithKeyOneAFreshVectorAndTheTimesForTheKeySize)
{
    module.open(KeyPurpose::KeysOnly);
    EXPECT_TRUE(module.isOpen());
    EXPECT_EQ(module.statusLine(), "Key 1 -- No data");
    // These are the same bytes that KeySet later reports as its vector in lower-case hex, made
    // from the fixed clock when the module opens.
    EXPECT_EQ(module.vectorDisplay().hex, "12 02 E3 9B A5 E5 81 04 11 43 EB 70 13 5F 9F 57");
    EXPECT_EQ(module.vectorDisplay().timeLabel, "[Time: 05.03.2026;  09:04:07:042]");
    // The panel is read by fixed row indices: row 1 names the size and row 5 holds an estimate, so
    // changing the panel layout breaks these checks.
    EXPECT_EQ(module.timeToBreakPanel()[1], "of size 128 bits");
    EXPECT_EQ(module.timeToBreakPanel()[5], "about 10^10 years");
    EXPECT_EQ(module.keySizeLabel(), "(128 bits)");
    EXPECT_EQ(module.tab(), KeyModuleTab::KeyGeneration);
    EXPECT_TRUE(port.messages().empty());
}

TEST_F(KeyModuleTest, FinishWithoutKeyForATextAsksForIgnore)
{
    module.open(KeyPurpose::Text);
    // For a text the no-key question offers OK, Cancel and Ignore, and only Ignore accepts. Cancel
    // and OK both leave the module open with the accumulator still zero.
    port.expectQuestion(kNoKeyForText, kButtonCancel);
    EXPECT_EQ(module.finish(), KeyModule::FinishOutcome::StayOpen);
    EXPECT_TRUE(module.isOpen());
    EXPECT_TRUE(AllZero(keys.KeyAccumulator()));
    EXPECT_EQ(lastMessage().buttons, kButtonOk | kButtonCancel | kButtonIgnore);
    EXPECT_EQ(lastMessage().kind, MessageKind::Caution);

    port.expectQuestion(kNoKeyForText, kButtonOk);
    EXPECT_EQ(module.finish(), KeyModule::FinishOutcome::StayOpen);

    port.expectQuestion(kNoKeyForText, kButtonIgnore);
    EXPECT_EQ(module.finish(), KeyModule::FinishOutcome::Accepted);
    EXPECT_FALSE(module.isOpen());
    EXPECT_EQ(module.result(), KeyModuleResult::Ok);
    EXPECT_EQ(module.purpose(), KeyPurpose::Text);
    // Accepting with no key folds the empty key, which means the constant key, so the accumulator
    // matches the reference.
    EXPECT_EQ(accumulator(), kConstantKeyAccumulator);
    EXPECT_EQ(Hex(keys.InitializationVector()), "1202e39ba5e581041143eb70135f9f57");
    EXPECT_TRUE(keys.KeysAccepted());
}

TEST_F(KeyModuleTest, FinishWithoutKeyForFilesAsksForOkAndReportsNoKey)
{
    module.open(KeyPurpose::Files);
    // For files only OK and Cancel are offered, and here OK is the answer that accepts.
    port.expectQuestion(kNoKeyForFiles, kButtonCancel);
    EXPECT_EQ(module.finish(), KeyModule::FinishOutcome::StayOpen);
    EXPECT_EQ(module.purpose(), KeyPurpose::Files);
    EXPECT_EQ(lastMessage().buttons, kButtonOk | kButtonCancel);

    port.expectQuestion(kNoKeyForFiles, kButtonOk);
    EXPECT_EQ(module.finish(), KeyModule::FinishOutcome::Accepted);
    // Accepting turns the purpose into FilesWithoutKey. Its raw value 9 is pinned as well, so
    // renumbering the enum fails this test.
    EXPECT_EQ(module.purpose(), KeyPurpose::FilesWithoutKey);
    EXPECT_EQ(static_cast<int>(module.purpose()), 9);
    EXPECT_EQ(accumulator(), kConstantKeyAccumulator);
}

TEST_F(KeyModuleTest, FinishWithoutKeyOnItsOwnAsksNothing)
{
    module.open(KeyPurpose::KeysOnly);
    // With KeysOnly the constant key is accepted without a question, and no message is recorded.
    EXPECT_EQ(module.finish(), KeyModule::FinishOutcome::Accepted);
    EXPECT_TRUE(port.messages().empty());
    EXPECT_EQ(accumulator(), kConstantKeyAccumulator);
}

// The mark that says "no key" is only left when the finish really closes the module.
TEST_F(KeyModuleTest, RefusedFinishWithoutKeyKeepsTheFilesMark)
{
    module.open(KeyPurpose::Files);
    // Key 2 is also left empty, so both folds use the same constant key and cancel to zero. Finish
    // then refuses with the identical-keys caution, even though OK was answered. It falls back to
    // key 1 and does not switch to FilesWithoutKey.
    ASSERT_EQ(module.generateNextKey(), KeyModule::NextKeyOutcome::Started); // key 1: the constant key
    port.expectQuestion(kNoKeyForFiles, kButtonOk);
    EXPECT_EQ(module.finish(), KeyModule::FinishOutcome::IdenticalKeys);
    EXPECT_EQ(lastMessage().text, kIdentical);
    EXPECT_EQ(lastMessage().kind, MessageKind::Caution);
    EXPECT_EQ(module.purpose(), KeyPurpose::Files);
    EXPECT_TRUE(module.isOpen());
    EXPECT_EQ(keys.KeyNumber(), 1u);
}

TEST_F(KeyModuleTest, FinishKeepsAccumulatorAndVectorCancelZeroesThem)
{
    module.open(KeyPurpose::Files);
    typeKey("first typed key 1");
    ASSERT_EQ(module.generateNextKey(), KeyModule::NextKeyOutcome::Started);
    typeKey("second typed key 2");
    // Finish folds the current key as well. It keeps the accumulator and vector but wipes the key
    // text and the work buffer.
    EXPECT_EQ(module.finish(), KeyModule::FinishOutcome::Accepted);
    const std::string accepted = accumulator();
    EXPECT_FALSE(AllZero(keys.KeyAccumulator()));
    EXPECT_FALSE(AllZero(keys.InitializationVector()));
    EXPECT_TRUE(keys.KeyText().empty());
    EXPECT_TRUE(keys.workBuffer().isZero());

    // The same keys in the key input window, in the other order, give the same accumulator.
    keys.beginKeyEntry();
    keys.setKeyText("second typed key 2");
    keys.nextInputKey();
    keys.setKeyText("first typed key 1");
    // The texts here are set directly on the KeySet, so the typing rules of the module do not
    // apply.
    keys.acceptInputKeys();
    EXPECT_EQ(accumulator(), accepted);
    keys.endKeyEntry(KeyWindow::InputWindow);

    module.open(KeyPurpose::Files);
    typeKey("first typed key 1");
    ASSERT_EQ(module.generateNextKey(), KeyModule::NextKeyOutcome::Started);
    // Cancel zeroes both the accumulator and the vector, even though key 1 was already folded when
    // generateNextKey moved on.
    module.cancel();
    EXPECT_EQ(module.result(), KeyModuleResult::Cancel);
    EXPECT_TRUE(AllZero(keys.KeyAccumulator()));
    EXPECT_TRUE(AllZero(keys.InitializationVector()));
}

TEST_F(KeyModuleTest, KeyTypedTwiceMustMatchExactly)
{
    module.open(KeyPurpose::KeysOnly);
    ASSERT_TRUE(module.enterKey());
    EXPECT_EQ(module.statusLine(), "Key 1  --  First input");
    EXPECT_TRUE(module.keyFieldEditable());
    // An empty entry is ignored, and the state stays at first input.
    EXPECT_EQ(module.acceptTyping(""), KeyTyping::Outcome::Ignored);
    EXPECT_EQ(module.acceptTyping("abcdefghij0123456789abcdef"), KeyTyping::Outcome::SecondInput);
    EXPECT_EQ(module.statusLine(), "Key 1  --  Second input");
    // The enter-twice option is locked while the second input is awaited.
    EXPECT_FALSE(module.typing().enterTwiceEnabled());

    // This differs from the first input only in the case of its last character. The comparison is
    // exact, and a mismatch clears both inputs and goes back to First input.
    EXPECT_EQ(module.acceptTyping("abcdefghij0123456789abcdeF"), KeyTyping::Outcome::Mismatch);
    EXPECT_EQ(lastMessage().text, "Keys are different. Please re-input them");
    EXPECT_EQ(lastMessage().kind, MessageKind::Error);
    EXPECT_EQ(lastMessage().buttons, kButtonOk);
    EXPECT_EQ(module.statusLine(), "Key 1  --  First input");
    EXPECT_TRUE(keys.KeyText().empty());
    EXPECT_TRUE(keys.secondInput().empty());

    EXPECT_EQ(module.acceptTyping("abcdefghij0123456789abcdef"), KeyTyping::Outcome::SecondInput);
    EXPECT_EQ(module.acceptTyping("abcdefghij0123456789abcdef"), KeyTyping::Outcome::Entered);
    // Twenty-six typed characters are estimated at 128 bits, and that estimate also sets the
    // largest key size to 16 bytes.
    EXPECT_EQ(module.statusLine(), "Key 1 [about 128 bits of entropy / 26 characters]  --  Entered");
    EXPECT_EQ(lastMessage().text,
              "Key successfully input from keyboard. Save key in file or write it on paper if necessary");
    EXPECT_EQ(lastMessage().kind, MessageKind::Information);
    EXPECT_EQ(module.timeToBreakPanel()[1], "of size 128 bits");
    EXPECT_EQ(module.tab(), KeyModuleTab::SaveKey);
    EXPECT_EQ(module.activity(), KeyModuleActivity::Idle);
    EXPECT_EQ(keys.KeyText(), "abcdefghij0123456789abcdef");
    EXPECT_TRUE(keys.secondInput().empty());
    EXPECT_EQ(keys.LargestKeySize(), 16);
}

TEST_F(KeyModuleTest, SingleTypingAndCancelledTyping)
{
    module.open(KeyPurpose::KeysOnly);
    // Changing the enter-twice option while the first input is pending switches the status between
    // Single and First input.
    module.setEnterKeyTwice(false);
    ASSERT_TRUE(module.enterKey());
    EXPECT_EQ(module.statusLine(), "Key 1  --  Single input");
    module.setEnterKeyTwice(true);
    EXPECT_EQ(module.statusLine(), "Key 1  --  First input");
    module.setEnterKeyTwice(false);
    EXPECT_EQ(module.acceptTyping("a"), KeyTyping::Outcome::Entered);
    // "a" alone is worth nothing, but as the first key of a set it counts as one byte.
    EXPECT_EQ(module.statusLine(), "Key 1 [about 8 bits of entropy / 1 characters]  --  Entered");

    ASSERT_TRUE(module.enterKey());
    // While a typed key is being entered, mouse moves are ignored and mouse generation cannot
    // start. Escape abandons the typing and leaves key 1 without data.
    EXPECT_EQ(module.mouseMove(100, 100, 5000), MouseEntropyCapture::Move::Ignored);
    EXPECT_FALSE(module.generateKey());
    module.escape();
    EXPECT_EQ(module.activity(), KeyModuleActivity::Idle);
    EXPECT_EQ(module.statusLine(), "Key 1 -- No data");
    EXPECT_TRUE(keys.KeyText().empty());
    EXPECT_TRUE(module.isOpen());
}

TEST_F(KeyModuleTest, MouseKeyIsGeneratedAfterSixteenSamples)
{
    module.open(KeyPurpose::KeysOnly);
    ASSERT_TRUE(module.generateKey());
    // Before any sample arrives, the status shows the current size and text length: 16 bytes over
    // digits and a..z is 26 characters.
    EXPECT_EQ(module.statusLine(), "Key 1  [128 bits / 26 characters]  --  Generating");
    EXPECT_FALSE(module.saveKeyTabEnabled());
    // During a capture, both the save tab and a new vector are refused.
    EXPECT_FALSE(module.makeVector());
    EXPECT_EQ(module.capture().samplesNeeded(), 16);
    // Fifteen moves are accepted without any message, and the sixteenth completes the key.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(module.mouseMove(8 + 20 * (i % 2), 9 * i, 1000u + 100u * static_cast<std::uint32_t>(i)),
                  MouseEntropyCapture::Move::Accepted);
    EXPECT_TRUE(port.messages().empty());
    EXPECT_EQ(module.mouseMove(8, 200, 9000), MouseEntropyCapture::Move::Finished);
    EXPECT_EQ(module.statusLine(), "Key 1  [128 bits / 26 characters]  --  Generated");
    EXPECT_EQ(lastMessage().text, "128-bit key successfully generated. Save key in file or write it on paper");
    EXPECT_EQ(lastMessage().kind, MessageKind::Information);
    EXPECT_EQ(module.tab(), KeyModuleTab::SaveKey);
    EXPECT_EQ(keys.KeyText().size(), 26u);
    EXPECT_EQ(keys.LargestKeySize(), 16);
}

TEST_F(KeyModuleTest, ResetStopsACaptureAndDiscardsEveryKey)
{
    module.open(KeyPurpose::KeysOnly);
    typeKey("some typed key");
    // Key 1 is folded and key 2 begins. Reset in the middle of a capture must stop it, zero its
    // progress, and return to key 1 with no largest size and a zero accumulator. A new capture can
    // then start.
    ASSERT_EQ(module.generateNextKey(), KeyModule::NextKeyOutcome::Started);
    EXPECT_EQ(module.statusLine(), "Key 2 -- No data");
    EXPECT_EQ(module.tab(), KeyModuleTab::KeyGeneration);
    ASSERT_TRUE(module.generateKey());
    module.mouseMove(50, 50, 1000);
    module.reset();
    EXPECT_EQ(module.activity(), KeyModuleActivity::Idle);
    EXPECT_EQ(module.statusLine(), "Key 1 -- No data");
    EXPECT_EQ(module.capture().progress(), 0);
    EXPECT_EQ(keys.KeyNumber(), 1u);
    EXPECT_EQ(keys.LargestKeySize(), 0);
    EXPECT_TRUE(AllZero(keys.KeyAccumulator()));
    EXPECT_TRUE(keys.KeyText().empty());
    EXPECT_TRUE(module.generateKey());
}

TEST_F(KeyModuleTest, JoinedKeyDoesNotDependOnTheOrderOfTheKeys)
{
    // The same three texts in two orders must give one joined text.
    const std::vector<std::vector<std::string>> orders = {{"alpha key 1", "bravo key 2", "charlie 3"},
                                                          {"charlie 3", "alpha key 1", "bravo key 2"}};
    for (const auto& order : orders) {
        module.open(KeyPurpose::KeysOnly);
        for (std::size_t i = 0; i < order.size(); ++i) {
            typeKey(order[i]);
            if (i + 1 < order.size()) {
                ASSERT_EQ(module.generateNextKey(), KeyModule::NextKeyOutcome::Started);
            }
        }
        ASSERT_EQ(module.joinKeys(), KeyModule::JoinOutcome::Joined);
        // Reference text from an independent literal implementation: the largest estimate
        // is 6 bytes, so 10 characters over digits and a..z.
        EXPECT_EQ(keys.KeyText(), "sp4q57m3kk");
        EXPECT_EQ(module.statusLine(), "Key 3 [48 bits / 10 characters]  --  Joining of 3 keys");
        EXPECT_EQ(module.timeToBreakPanel()[1], "of size 48 bits");
        EXPECT_EQ(lastMessage().text, "3 keys were joined into 48-bit accumulated key. Save accumulated key in file or "
                                      "write it on paper and use the accumulated key for encryption/decryption");
        // After the join the set is back at key 1, the key size setting stays 16 and the
        // accumulator is zero. The joined text is the only key left.
        EXPECT_EQ(keys.KeyNumber(), 1u);
        EXPECT_EQ(keys.KeySize(), 16);
        EXPECT_TRUE(AllZero(keys.KeyAccumulator()));
        EXPECT_TRUE(module.joined());
        EXPECT_FALSE(module.keyGenerationTabEnabled());
        // A joined module refuses further keys and mouse generation.
        EXPECT_EQ(module.generateNextKey(), KeyModule::NextKeyOutcome::Unavailable);
        EXPECT_FALSE(module.generateKey());

        // Finish folds the accumulated key as the only key.
        EXPECT_EQ(module.finish(), KeyModule::FinishOutcome::Accepted);
        // A separate set that folds only the joined text gives the reference accumulator; it
        // shares the cipher of the fixture.
        KeySet single(cipher);
        single.setKeyText("sp4q57m3kk");
        single.FoldKey();
        EXPECT_EQ(accumulator(), Hex(single.KeyAccumulator()));
    }

    const std::string_view texts[] = {"bravo key 2", "charlie 3", "alpha key 1"};
    // joinKeyTexts produces the same text without the module in any order, and reports the key
    // count and the size in bytes.
    JoinedKey joined;
    EXPECT_EQ(joinKeyTexts(keys, texts, &joined), JoinKeyTextsOutcome::Joined);
    EXPECT_EQ(keys.KeyText(), "sp4q57m3kk");
    EXPECT_EQ(joined.keyCount, 3u);
    EXPECT_EQ(joined.keySize, 6);
}

TEST_F(KeyModuleTest, JoinedKeyTakesTheLargestSizeAndTheCheckedGroups)
{
    // A 128-bit mouse key and a typed key estimated at 40 bits, in both orders.
    for (const bool typedFirst : {false, true}) {
        module.open(KeyPurpose::KeysOnly);
        if (typedFirst)
            typeKey("abcdefghj");
        else
            generateKey();
        ASSERT_EQ(module.generateNextKey(), KeyModule::NextKeyOutcome::Started);
        if (typedFirst)
            generateKey(1);
        else
            typeKey("abcdefghj");
        if (!typedFirst) {
            // Only when the typed key comes second is it the current key, so only then does the
            // status show its 40-bit estimate.
            EXPECT_EQ(module.statusLine(), "Key 2 [about 40 bits of entropy / 9 characters]  --  Entered");
        }
        ASSERT_EQ(module.joinKeys(), KeyModule::JoinOutcome::Joined);
        EXPECT_EQ(keys.KeyText().size(), 26u);
        // The join takes the largest size, 16 bytes from the mouse key, so the text has 26
        // characters whichever key came first.
        EXPECT_EQ(module.joinedKeySize(), 16);
        EXPECT_EQ(lastMessage().text,
                  "2 keys were joined into 128-bit accumulated key. Save accumulated key in file or "
                  "write it on paper and use the accumulated key for encryption/decryption");
        // Cancel ends the round and zeroes the accumulator before the next open.
        module.cancel();
    }

    // Other groups checked before the join: another text for the same keys.
    std::string joinedTexts[2];
    for (int i = 0; i < 2; ++i) {
        module.open(KeyPurpose::KeysOnly);
        // The groups chosen before typing decide the alphabet of the joined text.
        ASSERT_TRUE(module.setCharacterSets(i == 0 ? CharacterSets{} : CharacterSets::all()));
        typeKey("alpha key 1");
        ASSERT_EQ(module.generateNextKey(), KeyModule::NextKeyOutcome::Started);
        typeKey("bravo key 2");
        ASSERT_EQ(module.joinKeys(), KeyModule::JoinOutcome::Joined);
        joinedTexts[i] = keys.KeyText();
        module.cancel();
    }
    // A larger alphabet needs fewer characters for the same joined size. At 6 bytes (48 bits), 33
    // characters need 10 and 56 characters need 9.
    EXPECT_EQ(joinedTexts[0].size(), 10u);
    EXPECT_EQ(joinedTexts[1].size(), 9u);
}

TEST_F(KeyModuleTest, JoinNeedsTwoKeysAndRefusesIdenticalOnes)
{
    module.open(KeyPurpose::KeysOnly);
    typeKey("only key");
    // A join with only one key is refused with a caution, and the typed key stays as it was.
    EXPECT_EQ(module.joinKeys(), KeyModule::JoinOutcome::TooFewKeys);
    EXPECT_EQ(lastMessage().text, "\"Join keys\" function can be used only when at least 2 keys are input");
    EXPECT_EQ(lastMessage().kind, MessageKind::Caution);
    EXPECT_EQ(keys.KeyText(), "only key");

    ASSERT_EQ(module.generateNextKey(), KeyModule::NextKeyOutcome::Started);
    typeKey("only key");
    // Two identical typed keys fold to zero, so the join is refused and everything is discarded
    // back to key 1 with no data.
    EXPECT_EQ(module.joinKeys(), KeyModule::JoinOutcome::IdenticalKeys);
    EXPECT_EQ(lastMessage().text, kIdentical);
    EXPECT_EQ(lastMessage().kind, MessageKind::Caution);
    EXPECT_EQ(module.statusLine(), "Key 1 -- No data");
    EXPECT_EQ(keys.KeyNumber(), 1u);
    EXPECT_TRUE(keys.KeyText().empty());
    EXPECT_TRUE(AllZero(keys.KeyAccumulator()));
    EXPECT_FALSE(module.joined());

    typeKey("again");
    ASSERT_EQ(module.generateNextKey(), KeyModule::NextKeyOutcome::Started);
    typeKey("again");
    // generateNextKey runs the same check when it folds the second of two equal keys, and it stays
    // at key 1.
    EXPECT_EQ(module.generateNextKey(), KeyModule::NextKeyOutcome::IdenticalKeys);
    EXPECT_EQ(keys.KeyNumber(), 1u);

    const std::string_view same[] = {"twice", "twice"};
    // The free function applies the same two rules to plain texts.
    EXPECT_EQ(joinKeyTexts(keys, same), JoinKeyTextsOutcome::IdenticalKeys);
    const std::string_view one[] = {"once"};
    EXPECT_EQ(joinKeyTexts(keys, one), JoinKeyTextsOutcome::TooFewKeys);
}

TEST_F(KeyModuleTest, KeySizeControls)
{
    module.open(KeyPurpose::KeysOnly);
    // Each entry is rejected: out of the range 1 to 64, not a number, empty, containing a space,
    // or negative. After each one the field shows the current 16 again.
    for (const char* typed : {"0", "65", "x", "", "1 6", "-3"}) {
        EXPECT_FALSE(module.enterKeySize(typed)) << typed;
        EXPECT_EQ(module.keySizeText(), "16");
    }
    EXPECT_TRUE(module.enterKeySize("32"));
    EXPECT_EQ(module.keySizeLabel(), "(256 bits)");
    EXPECT_EQ(module.timeToBreakPanel()[1], "of size 256 bits");
    // 32 bytes over 33 characters need 51 characters, because 256 bits at about 5.04 bits per
    // character is 50.8.
    EXPECT_EQ(keys.KeyTextLength(), 51);
    EXPECT_TRUE(module.setDefaultKeySize());
    EXPECT_EQ(module.keySizeLabel(), "(128 bits)");
    EXPECT_EQ(module.timeToBreakPanel()[5], "about 10^10 years");
    EXPECT_EQ(module.timeToBreakPanel()[9], "about 10^20 years");

    // With no group the text length is 0. Stepping the size then selects all three groups, so
    // going back to 16 bytes gives 23 characters over 56.
    module.setCharacterSets({false, false, false});
    EXPECT_EQ(keys.KeyTextLength(), 0);
    EXPECT_TRUE(module.stepKeySize(+1));
    EXPECT_EQ(keys.characterSets(), CharacterSets::all());
    EXPECT_EQ(keys.KeySize(), 17);
    module.stepKeySize(-1);
    EXPECT_EQ(keys.KeyTextLength(), 23);

    module.setCharacterSets({false, false, false});
    // Leaving the group control with nothing checked restores digits and lower case, which gives
    // 26 characters again.
    module.leaveCharacterSetGroup();
    EXPECT_EQ(keys.characterSets(), (CharacterSets{true, true, false}));
    EXPECT_EQ(keys.KeyTextLength(), 26);

    // Stepping is clamped at both ends of the range, 64 and 1.
    module.enterKeySize("64");
    module.stepKeySize(+1);
    EXPECT_EQ(keys.KeySize(), 64);
    module.enterKeySize("1");
    module.stepKeySize(-1);
    EXPECT_EQ(keys.KeySize(), 1);
}

TEST_F(KeyModuleTest, LoadedKeyCountsAsATypedKey)
{
    module.open(KeyPurpose::KeysOnly);
    // While loading, the status shows progress and the number of the file being tried.
    ASSERT_TRUE(module.keyLoadStarted());
    EXPECT_EQ(module.statusLine(), "Key 1 -- Loading...");
    module.keyLoadAttempt(2);
    EXPECT_EQ(module.statusLine(), "Key 1 -- Loading file No 2");
    // The status counts characters: this key is 11 of them in 21 bytes of UTF-8.
    EXPECT_TRUE(module.keyLoaded("\u041a\u043b\u044e\u0447-\u00fc\u20ac-\U0001F600 x", "/media/usb/KEY.TXT"));
    EXPECT_EQ(module.statusLine(), "Key 1 [about 64 bits of entropy / 11 characters]  --  Loaded");
    // A second load replaces the first key, and the message names the path of the file that was
    // read.
    EXPECT_TRUE(module.keyLoaded("abcdefghij0123456789abcdef", "/media/usb/KEY_1.TXT"));
    EXPECT_EQ(module.statusLine(), "Key 1 [about 128 bits of entropy / 26 characters]  --  Loaded");
    EXPECT_EQ(lastMessage().text, "Key successfully loaded from file /media/usb/KEY_1.TXT. Save key in another file or "
                                  "write it on paper if necessary");
    EXPECT_EQ(module.tab(), KeyModuleTab::SaveKey);
    EXPECT_EQ(keys.LargestKeySize(), 16);

    // A failed load discards the loaded key text.
    module.keyLoadFailed();
    EXPECT_EQ(module.statusLine(), "Key 1 -- Errors in loading");
    EXPECT_TRUE(keys.KeyText().empty());
}

TEST_F(KeyModuleTest, ClosingClearsTheKeyTextAndTheCipher)
{
    module.open(KeyPurpose::KeysOnly);
    generateKey();
    // Closing counts as Cancel. It wipes the key text and work buffer and returns the cipher to
    // its starting state: the identity permutation with s and n at zero.
    module.close();
    EXPECT_FALSE(module.isOpen());
    EXPECT_EQ(module.result(), KeyModuleResult::Cancel);
    EXPECT_TRUE(keys.KeyText().empty());
    EXPECT_TRUE(keys.workBuffer().isZero());
    const ZorvState state = cipher.State();
    for (unsigned i = 0; i < 256; ++i)
        ASSERT_EQ(state.P[i], i) << "the starting permutation is back";
    EXPECT_EQ(state.s, 0);
    EXPECT_EQ(state.n, 0);
}

} // namespace
} // namespace zorv::test
