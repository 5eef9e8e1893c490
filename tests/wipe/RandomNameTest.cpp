/*
 * Checks RandomName, which draws names of a requested length from kRandomNameAlphabet using a
 * ZorvCipher seeded by test::seed. The tests cover exact length and alphabet, reaching every
 * character, a changing state between draws, and equal output from equally seeded ciphers.
 */
#include <gtest/gtest.h>

#include <set>

#include "WipeTestSupport.h"
#include "wipe/RandomName.h"

namespace zorv {
namespace {

TEST(RandomNameTest, AlphabetHoldsTheFiftyEightCharactersInOrder)
{
    EXPECT_EQ(kRandomNameAlphabet, std::string_view("!#$%&'()+,-0123456789;=@abcdefghijklmnopqrstuvwxyz[]^_`}{~"));
}

TEST(RandomNameTest, NamesHaveTheAskedLengthAndOnlyAlphabetCharacters)
{
    ZorvCipher cipher;
    test::seed(cipher);
    // Zero is among the lengths, so an empty name must come back empty.
    for (const std::size_t length : {0u, 1u, 8u, 64u, 255u, 4096u}) {
        SCOPED_TRACE(length);
        const std::string name = RandomName(cipher, length);
        EXPECT_EQ(name.size(), length);
        EXPECT_TRUE(test::fromAlphabet(name)) << name;
    }
}

TEST(RandomNameTest, LongNamesReachEveryCharacterOfTheAlphabet)
{
    ZorvCipher cipher;
    test::seed(cipher);
    // Five thousand draws must between them contain every character of the test's alphabet, and no
    // character outside it.
    const std::string name = RandomName(cipher, 5000);
    EXPECT_EQ(std::set<char>(name.begin(), name.end()),
              std::set<char>(test::kNameAlphabet.begin(), test::kNameAlphabet.end()));
}

TEST(RandomNameTest, NamesDrawnOneAfterAnotherDiffer)
{
    ZorvCipher cipher;
    test::seed(cipher);
    const std::string first = RandomName(cipher, 12);
    // The first draw advances the cipher, so the second name of the same length differs.
    const std::string second = RandomName(cipher, 12);
    EXPECT_NE(first, second);
}

TEST(RandomNameTest, CiphersKeyedAlikeDrawTheSameNames)
{
    ZorvCipher one;
    ZorvCipher other;
    test::seed(one);
    test::seed(other);
    for (const std::size_t length : {1u, 8u, 255u}) {
        SCOPED_TRACE(length);
        // Both ciphers advance in step, so each length yields the same name from both.
        EXPECT_EQ(RandomName(one, length), RandomName(other, length));
    }
}

} // namespace
} // namespace zorv
