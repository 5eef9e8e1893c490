/*
 * End-to-end tests of text-pane encryption and decryption against a scripted interaction port and
 * a real ZorvCipher. Each test builds keys and vectors from small seeds and passes them by
 * reference, then checks the armoured text and the outcome. It also checks that every key array,
 * and the cipher state itself, is zero afterwards. The fixture's encrypt and decrypt helpers queue
 * the questions the port must answer before each call. ScriptedInteraction keeps every question
 * and notice in order, so tests read back the last message or a given index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "cipher/ZorvCipher.h"
#include "interaction/ScriptedInteraction.h"
#include "text/Base64.h"
#include "text/TextDecryption.h"
#include "text/TextEncryption.h"

namespace zorv {
namespace {

using Key = std::array<std::uint8_t, kTextKeySize>;
using Vector = std::array<std::uint8_t, kTextVectorSize>;

// These are exact message texts. Questions are queued with them, and recorded messages are
// compared against them character for character.
constexpr const char* kKeysEqual = "Keys are equal. Text will be encrypted";
constexpr const char* kVerificationAborted = "Key verification aborted. Text will be encrypted";
constexpr const char* kKeysDifferent = "Keys are different. Please re-input them. Encryption will not proceed";
constexpr const char* kMacOk = "MAC: OK - Decryption finished successfully";
constexpr const char* kMacError = "MAC: Error - text corrupted or incorrect key used. Restore previous text?";
constexpr const char* kIncorrectFormat = "Text for decryption has incorrect format. Decryption cannot proceed";

// Each byte is seed + 7*i, truncated to 8 bits. For seed 1 the key starts 1, 8, 15. Two different
// seeds differ at every byte, so seed 2 always gives a wrong key.
Key makeKey(std::uint8_t seed)
{
    Key key{};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(seed + 7 * i);
    return key;
}

// Each byte is seed XOR 31*i, truncated to 8 bits. For seed 9, byte 0 is 9 and byte 1 is 9 ^ 31 =
// 22.
Vector makeVector(std::uint8_t seed)
{
    Vector vector{};
    for (std::size_t i = 0; i < vector.size(); ++i)
        vector[i] = static_cast<std::uint8_t>(seed ^ (31 * i));
    return vector;
}

template <typename Array> bool allZero(const Array& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

// The cipher counts as wiped only when both arrays and both counters read back from State() are
// all zero.
bool cipherWiped(const ZorvCipher& cipher)
{
    const ZorvState state = cipher.State();
    return allZero(state.P) && allZero(state.T) && state.s == 0 && state.n == 0;
}

class TextMessageTest : public ::testing::Test {
protected:
    // Any question or message the test did not script becomes a test failure through ADD_FAILURE.
    TextMessageTest()
    {
        port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
    }

    // Encrypts with the keys entered twice alike and the "keys are equal" question accepted.
    std::string encrypt(const std::string& text, std::uint8_t keySeed = 1, std::uint8_t vectorSeed = 9)
    {
        Key key = makeKey(keySeed);
        Key again = key;
        Vector vector = makeVector(vectorSeed);
        // The answer has to be queued before encryptText runs, because the question is asked
        // during the call.
        port.expectQuestion(kKeysEqual, kButtonOk);
        const TextEncryptResult result = encryptText(text, {key, vector}, {true, again}, cipher, port);
        EXPECT_EQ(result.outcome, TextEncryptOutcome::Encrypted);
        // encryptText zeroes the caller's arrays in place, including the second key entry.
        EXPECT_TRUE(allZero(key) && allZero(again) && allZero(vector));
        return result.paneText.value_or("");
    }

    // The vector seed 0x55 differs from the one used to encrypt. Decryption still succeeds because
    // it takes the vector from the message, not from this argument.
    TextDecryptResult decrypt(const std::string& armoured, std::uint8_t keySeed = 1)
    {
        Key key = makeKey(keySeed);
        Vector vector = makeVector(0x55);
        TextDecryptResult result = decryptText(armoured, {key, vector}, cipher, port);
        EXPECT_TRUE(allZero(key) && allZero(vector));
        EXPECT_TRUE(cipherWiped(cipher));
        return result;
    }

    ScriptedInteraction port;
    ZorvCipher cipher;
};

// One character makes the smallest message, 37 bytes: a full line, then 12 characters.
TEST_F(TextMessageTest, OneCharacterGivesA37ByteMessage)
{
    // 37 bytes make 13 Base64 groups, or 52 characters. Lines hold 40 characters, so the text is
    // 40 characters, CR LF, then 12 characters: 54 in all. Since 37 mod 3 is 1, the last group
    // ends in "==".
    const std::string armoured = encrypt("x");
    ASSERT_EQ(armoured.size(), 54u);
    EXPECT_EQ(armoured.find("\r\n"), 40u);
    // The last, partial line carries no line break after it.
    EXPECT_EQ(armoured.find('\r', 42), std::string::npos);
    EXPECT_TRUE(armoured.ends_with("=="));
    EXPECT_EQ(Base64_Unit::decode(armoured).size(), 37u);
}

// 54 characters make 90 bytes: three full lines, each with its line break.
TEST_F(TextMessageTest, FiftyFourCharactersGiveThreeFullLines)
{
    // 54 text bytes plus 36 bytes of MAC and vector make 90 bytes, which is 120 characters. That
    // gives three full 40-character lines, each followed by CR LF: 126 characters. Since 90 is a
    // multiple of 3, there is no padding.
    const std::string armoured = encrypt(std::string(54, 'a'));
    ASSERT_EQ(armoured.size(), 3u * 42u);
    for (std::size_t line = 0; line < 3; ++line) {
        EXPECT_EQ(armoured.substr(line * 42 + 40, 2), "\r\n");
        // The 40 characters of each line hold no line break or padding sign.
        EXPECT_EQ(armoured.substr(line * 42, 40).find_first_of("\r\n="), std::string::npos);
    }
}

// The message is the ciphertext, the MAC of the ciphertext and the vector, nothing else;
// editor line ends become CR LF inside it.
TEST_F(TextMessageTest, MessageLayoutIsCiphertextMacVector)
{
    const std::string editorText = "first line\nsecond \xc3\xa9\r\nthird";
    const std::string messageText = "first line\r\nsecond \xc3\xa9\r\nthird";
    // The editor text has a bare LF on the first line. The expected message text has CR LF there,
    // while the existing CR LF stays as it is.
    const std::vector<std::uint8_t> raw = Base64_Unit::decode(encrypt(editorText, 3, 4));
    // The MAC and the vector together add 36 bytes to the converted text.
    ASSERT_EQ(raw.size(), messageText.size() + 36);

    const Key key = makeKey(3);
    const Vector vector = makeVector(4);
    std::vector<std::uint8_t> expected(messageText.begin(), messageText.end());
    // A separate cipher rebuilds the expected bytes: ciphertext, then the MAC after finalising,
    // then the plain vector appended at the end.
    ZorvCipher reference;
    reference.ZorvInitKeyIv(key.data(), kTextKeySize, vector.data(), kTextVectorSize);
    reference.ZorvEncryptMac(expected.data(), expected.size());
    reference.ZorvMacFinal();
    expected.insert(expected.end(), reference.MacValue(), reference.MacValue() + kTextMacSize);
    expected.insert(expected.end(), vector.begin(), vector.end());
    EXPECT_EQ(raw, expected);
    EXPECT_TRUE(cipherWiped(cipher));
}

TEST_F(TextMessageTest, RoundTripKeepsTheTextAndAuthenticates)
{
    const std::string text = "Meet me at noon.\r\nBring the \xe2\x82\xac 100.\r\n";
    const std::string armoured = encrypt(text);
    for (int run = 0; run < 2; ++run) { // the vector travels in the message, so twice gives the same
        const TextDecryptResult result = decrypt(armoured);
        EXPECT_EQ(result.outcome, TextDecryptOutcome::Authenticated);
        EXPECT_EQ(result.paneText, text);
    }
    // Three messages are recorded: the keys-equal question from encrypt, then one MAC OK notice
    // for each of the two decryptions.
    ASSERT_EQ(port.messages().size(), 3u);
    EXPECT_EQ(port.messages()[1].text, kMacOk);
    EXPECT_EQ(port.messages()[1].kind, MessageKind::Information);
    EXPECT_EQ(port.messages()[1].buttons, kButtonOk);
}

TEST_F(TextMessageTest, ReflowedAndIndentedMessageStillDecrypts)
{
    // 100 characters plus 36 bytes make 136 bytes. All line breaks are stripped, and a newline,
    // tab and two spaces are inserted after every 23 kept characters. The test expects decryption
    // to skip that whitespace.
    const std::string armoured = encrypt(std::string(100, 'z'));
    std::string reflowed;
    for (const char c : armoured) {
        if (c == '\r' || c == '\n')
            continue;
        reflowed += c;
        if (reflowed.size() % 23 == 0)
            reflowed += "\n\t  ";
    }
    EXPECT_EQ(decrypt(reflowed).outcome, TextDecryptOutcome::Authenticated);
}

// Tampering, a stray character or a wrong key all end in the MAC question; only No keeps
// the decrypted bytes, every other answer puts the armoured text back.
TEST_F(TextMessageTest, MacErrorAsksWhetherToRestore)
{
    const std::string armoured = encrypt("Transfer 100 to account 12345");
    std::string tampered = armoured;
    // Swapping one Base64 letter for another keeps the format valid but changes the decoded bytes.
    tampered[5] = tampered[5] == 'A' ? 'B' : 'A';
    std::string stray = armoured;
    // The test expects a character outside the Base64 alphabet to reach the MAC check, not a
    // format refusal.
    stray[10] = '-';

    struct Case {
        const char* what;
        std::string text;
        std::uint8_t keySeed;
        int answer;
    };
    for (const Case& c :
         {Case{"tampered, Yes", tampered, 1, kButtonYes}, Case{"tampered, No", tampered, 1, kButtonNo},
          Case{"stray character, Cancel", stray, 1, kButtonCancel}, Case{"wrong key, No", armoured, 2, kButtonNo}}) {
        SCOPED_TRACE(c.what);
        // Each case queues its own answer. The loop checks after each call that the question was
        // consumed.
        port.expectQuestion(kMacError, c.answer);
        std::string shown;
        Key key = makeKey(c.keySeed);
        // The vector seed 0 matters only to the wiping check, since the vector comes from the
        // message.
        Vector vector = makeVector(0);
        const TextDecryptResult result =
            decryptText(c.text, {key, vector}, cipher, port, [&](const std::string& text) { shown = text; });
        EXPECT_TRUE(port.allQuestionsAsked());
        EXPECT_EQ(port.messages().back().kind, MessageKind::Error);
        EXPECT_EQ(port.messages().back().buttons, kButtonYes | kButtonNo | kButtonCancel);
        EXPECT_TRUE(allZero(key) && allZero(vector) && cipherWiped(cipher));
        EXPECT_EQ(shown.size(), 29u) << "the decrypted bytes are shown before the question";
        // 29 is the length of the plaintext. The decrypted bytes reach the show callback before
        // the question, whatever the answer.
        if (c.answer == kButtonNo) {
            EXPECT_EQ(result.outcome, TextDecryptOutcome::MacErrorKept);
            EXPECT_EQ(result.paneText, shown);
        } else {
            EXPECT_EQ(result.outcome, TextDecryptOutcome::MacErrorRestored);
            EXPECT_FALSE(result.paneText.has_value());
        }
    }
}

TEST_F(TextMessageTest, TooShortIsRefusedBeforeAnyKeyIsUsed)
{
    // 36 bytes decode from 48 characters: one byte short of the smallest message.
    const std::string shortText = Base64_Unit::encode(std::vector<std::uint8_t>(36, 0x41));
    // Three inputs: 36 valid bytes, three characters that are not a full Base64 group, and
    // whitespace only. All three are refused as incorrect format, not treated as empty text.
    for (const std::string& text : {shortText, std::string("abc"), std::string("\r\n  \r\n")}) {
        const TextDecryptResult result = decrypt(text);
        EXPECT_EQ(result.outcome, TextDecryptOutcome::IncorrectFormat);
        EXPECT_FALSE(result.paneText.has_value());
        EXPECT_EQ(port.messages().back().text, kIncorrectFormat);
        EXPECT_EQ(port.messages().back().kind, MessageKind::Error);
    }
}

TEST_F(TextMessageTest, EmptyPaneDoesNothingButWipeTheKeys)
{
    Key key = makeKey(1);
    Key again = key;
    Vector vector = makeVector(1);
    // Empty text stops encryption before any question and still wipes all three arrays.
    EXPECT_EQ(encryptText("", {key, vector}, {true, again}, cipher, port).outcome, TextEncryptOutcome::EmptyText);
    EXPECT_TRUE(allZero(key) && allZero(again) && allZero(vector));
    key = makeKey(1);
    // The key is refilled because encryptText zeroed it. The vector is still zero from that call.
    EXPECT_EQ(decryptText("", {key, vector}, cipher, port).outcome, TextDecryptOutcome::EmptyText);
    EXPECT_TRUE(allZero(key));
    // Neither empty case shows a message or asks a question.
    EXPECT_TRUE(port.messages().empty());
}

// What the second entry of the keys decides, and that the key material is gone afterwards.
TEST_F(TextMessageTest, KeyVerificationOutcomes)
{
    struct Case {
        const char* what;
        bool entered;
        std::uint8_t secondSeed;
        const char* question; // nullptr: no question
        int answer;
        TextEncryptOutcome outcome;
        const char* lastMessage;
        MessageKind kind;
    };
    // A second seed of 1 matches the first key. Seed 2 differs at every byte. Entered false stands
    // for a cancelled verification window, whose second key is ignored.
    const Case cases[] = {
        {"equal, OK", true, 1, kKeysEqual, kButtonOk, TextEncryptOutcome::Encrypted, kKeysEqual,
         MessageKind::Information},
        {"equal, Cancel", true, 1, kKeysEqual, kButtonCancel, TextEncryptOutcome::Cancelled, kKeysEqual,
         MessageKind::Information},
        {"different", true, 2, nullptr, 0, TextEncryptOutcome::KeysDifferent, kKeysDifferent, MessageKind::Error},
        {"window cancelled, OK", false, 2, kVerificationAborted, kButtonOk, TextEncryptOutcome::Encrypted,
         kVerificationAborted, MessageKind::Caution},
        {"window cancelled, Cancel", false, 2, kVerificationAborted, kButtonCancel, TextEncryptOutcome::Cancelled,
         kVerificationAborted, MessageKind::Caution},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Different keys produce only an error notice, so no answer is queued for that case.
        if (c.question != nullptr)
            port.expectQuestion(c.question, c.answer);
        Key key = makeKey(1);
        Key second = makeKey(c.secondSeed);
        Vector vector = makeVector(7);
        const TextEncryptResult result = encryptText("secret", {key, vector}, {c.entered, second}, cipher, port);
        EXPECT_TRUE(port.allQuestionsAsked());
        EXPECT_EQ(result.outcome, c.outcome);
        EXPECT_EQ(result.paneText.has_value(), c.outcome == TextEncryptOutcome::Encrypted);
        EXPECT_EQ(port.messages().back().text, c.lastMessage);
        EXPECT_EQ(port.messages().back().kind, c.kind);
        // Key material is wiped on every outcome, including Cancelled and KeysDifferent.
        EXPECT_TRUE(allZero(key) && allZero(second) && allZero(vector) && cipherWiped(cipher));
        // The first keys are the ones used, even when the window was cancelled.
        if (result.paneText) {
            EXPECT_EQ(decrypt(*result.paneText).paneText, "secret");
        }
    }
}

} // namespace
} // namespace zorv
