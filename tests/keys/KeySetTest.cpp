/*
 * Checks KeySet on its own: folding a key text through the cipher into the accumulator, the
 * identical-keys test, defaults and limits, the constant key, and the key input window. FoldOf
 * folds a single text with a fresh cipher and set, and serves as the reference for the other
 * tests. Fixed hex accumulators pin the fold to known values, so any change to the folding steps
 * shows up here.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "KeyTestSupport.h"
#include "cipher/ZorvCipher.h"
#include "keys/KeySet.h"

namespace zorv::test {
namespace {

// A fresh cipher and set are made on each call, so the result is the fold of this text alone into
// a zero accumulator.
std::string FoldOf(const std::string& keyText)
{
    ZorvCipher cipher;
    KeySet keys(cipher);
    EXPECT_TRUE(keys.setKeyText(keyText));
    keys.FoldKey();
    return Hex(keys.KeyAccumulator());
}

// Repeats the 56-character all-groups table until the text reaches length characters. A length of
// 155 gives the longest text a set accepts.
std::string TableCycle(std::size_t length)
{
    const std::string table = "0123456789abcdefghjkmnpqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ";
    std::string text;
    for (std::size_t i = 0; i < length; ++i)
        text += table[i % table.size()];
    return text;
}

// Reference accumulators computed by an independent, literal implementation of the
// folding steps (one to three chunks, the constant key for an empty text).
TEST(FoldKey, KnownAccumulatorsOfOneKeyIntoAZeroAccumulator)
{
    struct Case {
        std::string keyText;
        const char* accumulator;
    };
    const Case cases[] = {
        {"", "53f554df808388dc024583114b2cd4892f58245be726a03069591100b0286bea4de26e7f44f2fe342c26c675768815f8"
             "edf1e8ba2ea9d1b5ffb328fe4d1b6878"},
        {"a", "69ac1268ce7015a894d8864ac6e7aa1d9f3d8078ff5ee0f4cff944e3805624cd642659897e6a69e5092c1f947dfc87a"
              "b3cb19746252c2b70654feeeedffc01ba"},
        {"Correct horse battery staple",
         "44fb11544302c85bc90e9f049c16fd3b33bac67336601b5f3627bc6b235e6a5f6ec5080f9b6f8f4fa2d43417bef53bf9944"
         "0b393632e679e069b62a15b26b84c"},
        {std::string(63, 'x'), "b1ab3a75dbde6c335a6ddc884a7b94c464b3fa6400d42da1995fe8dc92870cf2ec05a44cefdb7b70"
                               "c9f42a5c210f988da676fd18ee9689d1bee4129358bf962a"},
        {std::string(64, 'x'), "ce8d15ec05635523d95659207802079091a6ddcc5eecb63e71bf74e780738cd49699a0a2cd6ab9ea"
                               "3a4c3e0d7acf77aed3847e20cde1e816600ac4504392270b"},
        {TableCycle(155), "f6baf08e9045e06127691c029e1fb774a23b5c1437852f5fd17b6b87dbaa33b75ebf61f20df8a086aa5c8961"
                          "da642d887de590d3e2f06de5894111e73dc82a4f"},
    };
    // The failure message prints only the length, because some of the texts are long.
    for (const Case& c : cases)
        EXPECT_EQ(FoldOf(c.keyText), c.accumulator) << "key text of " << c.keyText.size() << " characters";
}

TEST(FoldKey, DoesNotDependOnWhatTheCipherHeldBefore)
{
    ZorvCipher cipher;
    const std::array<std::uint8_t, 16> noise{1, 2, 3};
    // The cipher is keyed and has drawn keystream before the set uses it. The fold must still
    // match FoldOf, so it has to set up the cipher state itself rather than continue from what it
    // finds.
    cipher.ZorvKsa(noise.data(), 16, false);
    std::uint8_t drawn[40];
    cipher.ZorvKeystream(drawn, sizeof drawn);
    KeySet keys(cipher);
    keys.setKeyText("Correct horse battery staple");
    keys.FoldKey();
    EXPECT_EQ(Hex(keys.KeyAccumulator()), FoldOf("Correct horse battery staple"));
}

TEST(FoldKey, LeavesTheKeyTextAsItIs)
{
    ZorvCipher cipher;
    KeySet keys(cipher);
    keys.setKeyText("some key");
    keys.FoldKey();
    // Folding reads the text without clearing or changing it.
    EXPECT_EQ(keys.KeyText(), "some key");
}

TEST(FoldKey, KeysInEitherOrderGiveTheSameAccumulatorTheSameKeyTwiceCancels)
{
    ZorvCipher cipher;
    // Both sets share one cipher, so each fold must not depend on how the other set last used it.
    KeySet first(cipher);
    KeySet second(cipher);
    const auto foldAll = [](KeySet& keys, std::initializer_list<const char*> texts) {
        for (const char* text : texts) {
            keys.setKeyText(text);
            keys.FoldKey();
        }
    };
    foldAll(first, {"first key", "second key", ""});
    foldAll(second, {"", "second key", "first key"});
    // The order does not matter, even with an empty key included, and two different keys pass the
    // identical-keys test.
    EXPECT_EQ(Hex(first.KeyAccumulator()), Hex(second.KeyAccumulator()));
    EXPECT_TRUE(first.IdenticalKeysTest());

    KeySet twice(cipher);
    foldAll(twice, {"same key", "same key"});
    // Folding the same key twice cancels to an all-zero accumulator, and the test rejects that.
    EXPECT_TRUE(AllZero(twice.KeyAccumulator()));
    EXPECT_FALSE(twice.IdenticalKeysTest());
}

TEST(IdenticalKeysTest, FailsFromThirtyOneZeroBytesOn)
{
    std::array<std::uint8_t, 64> accumulator;
    accumulator.fill(0x5A);
    for (std::size_t zeros = 0; zeros <= 64; ++zeros) {
        for (std::size_t i = 0; i < 64; ++i)
            accumulator[i] = i < zeros ? 0 : 0x5A;
        // The test returns true while at most 30 bytes are zero, and false from 31 zero bytes on.
        // Here the zero bytes sit at the front of the accumulator.
        EXPECT_EQ(KeySet::IdenticalKeysTest(accumulator), zeros <= 30) << zeros << " zero bytes";
    }
}

TEST(KeySet, StartsWithTheProgramDefaults)
{
    ZorvCipher cipher;
    KeySet keys(cipher);
    EXPECT_EQ(keys.KeySize(), 16);
    // 26 follows from 16 bytes over the 33 characters of digits and lower case.
    EXPECT_EQ(keys.KeyTextLength(), 26);
    EXPECT_EQ(keys.characterSets(), (CharacterSets{true, true, false}));
    EXPECT_EQ(keys.KeyFileCopies(), 5);
    EXPECT_EQ(keys.CopySpacingKB(), 50);
    EXPECT_EQ(keys.KeyFileHeader(), "sxa58dvb3k2z74gp9eck");
    EXPECT_EQ(keys.KeyNumber(), 1u);
    EXPECT_TRUE(AllZero(keys.KeyAccumulator()));
}

TEST(KeySet, RefusesKeyTextsLongerThan155Characters)
{
    ZorvCipher cipher;
    KeySet keys(cipher);
    EXPECT_TRUE(keys.setKeyText(std::string(155, 'k')));
    // A refused text leaves the previous one in place, and sizes outside 1 to 64 are refused in
    // the same way.
    EXPECT_FALSE(keys.setKeyText(std::string(156, 'k')));
    EXPECT_EQ(keys.KeyText(), std::string(155, 'k'));
    EXPECT_FALSE(keys.setKeySize(0));
    EXPECT_FALSE(keys.setKeySize(65));
    EXPECT_EQ(keys.KeySize(), 16);
}

TEST(KeySet, ReplacedConstantKeyChangesTheFoldOfAnEmptyKey)
{
    ZorvCipher cipher;
    KeySet keys(cipher);
    ConstantKeyBytes other{};
    other.fill(7);
    // The constant key is what an empty text folds, so replacing it changes that fold away from
    // the default.
    keys.setConstantKey(other);
    keys.FoldKey();
    EXPECT_NE(Hex(keys.KeyAccumulator()), FoldOf(""));
}

// The key input window: keys entered with "Next key" and an accepting button build the
// same accumulator as the same keys in another order; closing keeps it only when accepted.
TEST(KeySet, InputWindowKeepsTheAccumulatorOnlyWhenAccepted)
{
    ZorvCipher cipher;
    KeySet keys(cipher);
    // The vector is made once from the fixed clock, and it must survive all of the windows below.
    keys.makeVector(FixedClock());
    const std::string vector = Hex(keys.InitializationVector());

    keys.beginKeyEntry();
    keys.setKeyText("alpha");
    // nextInputKey moves on to key 2 with an empty text, yet alpha still counts in the accepted
    // accumulator.
    keys.nextInputKey();
    EXPECT_EQ(keys.KeyNumber(), 2u);
    EXPECT_TRUE(keys.KeyText().empty());
    keys.setKeyText("bravo");
    keys.acceptInputKeys();
    keys.endKeyEntry(KeyWindow::InputWindow);
    const std::string accepted = Hex(keys.KeyAccumulator());
    EXPECT_FALSE(AllZero(keys.KeyAccumulator()));
    EXPECT_TRUE(keys.KeyText().empty());

    keys.beginKeyEntry();
    EXPECT_TRUE(AllZero(keys.KeyAccumulator()));
    keys.setKeyText("bravo");
    keys.nextInputKey();
    keys.setKeyText("alpha");
    keys.acceptInputKeys();
    EXPECT_EQ(Hex(keys.KeyAccumulator()), accepted);
    keys.endKeyEntry(KeyWindow::InputWindow);

    keys.beginKeyEntry();
    keys.setKeyText("alpha");
    keys.nextInputKey();
    // Closing the window without acceptInputKeys drops the accumulator and clears the work buffer.
    keys.endKeyEntry(KeyWindow::InputWindow);
    EXPECT_TRUE(AllZero(keys.KeyAccumulator()));
    EXPECT_EQ(Hex(keys.InitializationVector()), vector); // the input window leaves the vector alone
    EXPECT_TRUE(keys.workBuffer().isZero());
}

} // namespace
} // namespace zorv::test
