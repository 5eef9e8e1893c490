#include <gtest/gtest.h>

#include <string>

#include "keys/generation/EntropyEstimate.h"

namespace zorv::test {
namespace {

TEST(EntropyEstimate, CharacterClassesAndTheirSymbols)
{
    unsigned counts[6] = {};
    for (int c = 0; c < 256; ++c)
        ++counts[static_cast<int>(classifyCharacter(static_cast<unsigned char>(c)))];
    EXPECT_EQ(counts[static_cast<int>(CharacterClass::Digit)], 10u);
    EXPECT_EQ(counts[static_cast<int>(CharacterClass::Lower)], 26u);
    EXPECT_EQ(counts[static_cast<int>(CharacterClass::Upper)], 26u);
    EXPECT_EQ(counts[static_cast<int>(CharacterClass::Special)], 32u);
    EXPECT_EQ(counts[static_cast<int>(CharacterClass::Space)], 1u);
    EXPECT_EQ(counts[static_cast<int>(CharacterClass::Other)], 256u - 95u);
    EXPECT_EQ(classifyCharacter(0x7F), CharacterClass::Other);
    EXPECT_EQ(classifyCharacter(0xE9), CharacterClass::Other);
    EXPECT_EQ(classifyCharacter('~'), CharacterClass::Special);
    EXPECT_EQ(classSymbols(CharacterClass::Lower), 23u);
    EXPECT_EQ(classSymbols(CharacterClass::Upper), 23u);
}

TEST(EntropyEstimate, ExamplesInBytes)
{
    struct Case {
        std::string text;
        unsigned bytes;
    };
    const Case cases[] = {
        {"a", 0},                           // 23 texts of one letter
        {"a1", 1},                          // 33^2 - 10^2 - 23^2 = 460
        {"a a", 1},                         // one class, length 3: 23^3
        {"abcdefghij0123456789abcdef", 16}, // 26 characters of digits and a..z, like a generated key
        {"zzzzzzzzzzzzzzzzzzzzzzzzz1", 16}, // the estimate looks at classes, not at repetition
        {"    ", 0},                        // spaces only count for one symbol
        {std::string(155, 'q'), 64},        // 23^155 is far beyond 256^64: capped
        {"Tr0ub4dor&3", 8},                 // 88^11 - 10^11 - 2 x 23^11 - 32^11 ~ 2^71
    };
    for (const Case& c : cases)
        EXPECT_EQ(rawEntropyEstimate(c.text), c.bytes) << '"' << c.text << '"';

    std::string fourClasses;
    for (int i = 0; fourClasses.size() < 155; ++i)
        fourClasses += "aB3$"[i % 4];
    EXPECT_EQ(rawEntropyEstimate(fourClasses), 64u);
}

// The length is counted in characters, not in bytes of UTF-8, and each character beyond
// ASCII is one symbol of "other"; a byte that is not UTF-8 is a character of its own.
TEST(EntropyEstimate, CountsCharactersOfUtf8)
{
    struct Case {
        std::string text;
        unsigned bytes;
    };
    const Case cases[] = {
        // 21 bytes, 11 characters of other, special and lower: 65^11 less the texts of one
        // class is about 2^66.
        {"\u041a\u043b\u044e\u0447-\u00fc\u20ac-\U0001F600 x", 8},
        {"\u00e9\u00e9\u00e9\u00e9", 1}, // 10^4 of one class, as "\x01\x01\x01\x01"
        {"\x01\x01\x01\x01", 1},
        {"\U0001F600\U0001F600a", 1}, // 33^3 - 10^3 - 23^3 = 22,770 (as 9 bytes it was 5)
        {"\xff\xfe\xe9", 1},          // three bytes that are not UTF-8: three characters, 10^3
    };
    for (const Case& c : cases)
        EXPECT_EQ(rawEntropyEstimate(c.text), c.bytes) << c.text;
}

TEST(EntropyEstimate, ExactCountsAtTheByteBoundaries)
{
    // A digit and a control character: 20^2 - 10^2 - 10^2 = 200 < 256.
    EXPECT_EQ(rawEntropyEstimate("1\x01"), 0u);
    // Special characters alone: 32^n = 2^(5n), so 8 characters are exactly 5 bytes.
    EXPECT_EQ(rawEntropyEstimate("!!!!!!!!"), 5u);
    EXPECT_EQ(rawEntropyEstimate("!!!!!!!"), 4u);
}

TEST(EntropyEstimate, UpdatesTheLargestKeySize)
{
    std::uint8_t largest = 0;
    EXPECT_EQ(EntropyEstimate("a", largest), 1u); // first key of a set: raised to 1, shown as 8 bits
    EXPECT_EQ(largest, 1);

    largest = 16;
    EXPECT_EQ(EntropyEstimate("a", largest), 0u); // smaller than a key entered before: stays 0
    EXPECT_EQ(largest, 16);
    EXPECT_EQ(EntropyEstimate("abcdefghij0123456789abcdef", largest), 16u);
    EXPECT_EQ(largest, 16);
    EXPECT_EQ(EntropyEstimate(std::string(155, 'q'), largest), 64u);
    EXPECT_EQ(largest, 64);
}

} // namespace
} // namespace zorv::test
