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

TEST(RandomNameTest, EachPositionTakesTheLowSixBitsAndDrawsAgainAboveTheAlphabet)
{
    ZorvCipher cipher;
    ZorvCipher reference;
    test::seed(cipher);
    test::seed(reference);

    constexpr std::size_t kLength = 200;
    const std::string name = RandomName(cipher, kLength);

    // The same rule worked by hand on the same stream: n bytes first, then one more byte for
    // each rejected value, position by position.
    const std::string first = test::keystream(reference, kLength);
    std::string expected;
    int redraws = 0;
    for (const char byte : first) {
        unsigned index = static_cast<unsigned char>(byte) & 63u;
        while (index >= 58) {
            index = static_cast<unsigned char>(test::keystream(reference, 1)[0]) & 63u;
            ++redraws;
        }
        expected.push_back(kRandomNameAlphabet[index]);
    }
    EXPECT_EQ(name, expected);
    EXPECT_GT(redraws, 0) << "the sample must exercise the redraw";
    // Both ciphers have drawn exactly as many bytes.
    EXPECT_EQ(test::keystream(cipher, 16), test::keystream(reference, 16));
}

TEST(RandomNameTest, LongNamesUseTheWholeAlphabetAndNothingElse)
{
    ZorvCipher cipher;
    test::seed(cipher);
    const std::string name = RandomName(cipher, 5000);
    ASSERT_EQ(name.size(), 5000u);
    EXPECT_TRUE(test::fromAlphabet(name));
    EXPECT_EQ(std::set<char>(name.begin(), name.end()).size(), kRandomNameAlphabet.size());
    EXPECT_EQ(RandomName(cipher, 0), "");
}

} // namespace
} // namespace zorv
