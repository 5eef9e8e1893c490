/*
 * Checks Base64_Unit in three ways. encode must produce standard groups with padding and a CRLF
 * after every full 40-character line. decode must undo encode for every length up to 200 bytes.
 * decode must also accept loose input by the rules in its table. randomBytes seeds its generator,
 * so every run sees the same data.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "text/Base64.h"

namespace zorv {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text)
{
    return Bytes(text.begin(), text.end());
}

Bytes randomBytes(std::size_t length, unsigned seed)
{
    std::mt19937 generator(seed);
    Bytes bytes(length);
    for (auto& byte : bytes)
        byte = static_cast<std::uint8_t>(generator());
    return bytes;
}

TEST(Base64Encode, KnownGroupsAndPadding)
{
    EXPECT_EQ(Base64_Unit::encode(bytesOf("")), "");
    EXPECT_EQ(Base64_Unit::encode(bytesOf("M")), "TQ==");
    EXPECT_EQ(Base64_Unit::encode(bytesOf("Ma")), "TWE=");
    EXPECT_EQ(Base64_Unit::encode(bytesOf("Man")), "TWFu");
    EXPECT_EQ(Base64_Unit::encode(Bytes{0xFB, 0xFF, 0xBF}), "+/+/");
}

// Line breaks follow full lines of 40 characters only: a padded last group that happens
// to fill a line gets none, a text that ends on a full line gets one.
TEST(Base64Encode, LineBreaksFollowFullLinesOnly)
{
    struct Case {
        std::size_t length;
        std::size_t expectedSize;
        bool endsWithLineBreak;
    };
    // 29 bytes make 10 groups, exactly 40 characters with no break. 30 bytes add a closing CRLF,
    // making 42. 31 bytes make 44 characters plus one CRLF, 46. 59 bytes fill 80 characters but
    // end on a padded group, so 82. 60 bytes end on two full lines, 84.
    for (const Case& c : {Case{29, 40, false}, Case{30, 42, true}, Case{31, 46, false}, Case{59, 82, false},
                          Case{60, 84, true}, Case{1, 4, false}}) {
        SCOPED_TRACE(c.length);
        const std::string text = Base64_Unit::encode(randomBytes(c.length, 1));
        EXPECT_EQ(text.size(), c.expectedSize);
        EXPECT_EQ(text.ends_with("\r\n"), c.endsWithLineBreak);
        // Breaks sit at 40, 82, 124 and so on, since each full line takes 42 characters with its
        // CRLF.
        for (std::size_t line = 40; line < text.size(); line += 42)
            EXPECT_EQ(text.substr(line, 2), "\r\n");
    }
}

TEST(Base64, RoundTripsEveryLengthUpTo200)
{
    for (std::size_t length = 0; length <= 200; ++length) {
        // Seeding with the length gives each length different data.
        const Bytes data = randomBytes(length, static_cast<unsigned>(length));
        EXPECT_EQ(Base64_Unit::decode(Base64_Unit::encode(data)), data) << "length " << length;
    }
}

TEST(Base64Decode, LenientRules)
{
    struct Case {
        const char* rule;
        std::string text;
        std::string expected;
    };
    // In "TW-u", T, W and u are 19, 22 and 46 and '-' counts as 0. The bits 010011 010110 000000
    // 101110 regroup into 0x4D, 0x60, 0x2E. A single trailing character carries fewer than 8 bits,
    // so it adds no byte.
    const std::vector<Case> cases = {
        {"empty", "", ""},
        {"fewer than four characters", "TWE", ""},
        {"fewer than four characters, padded", "TQ=", ""},
        {"plain group", "TWFu", "Man"},
        {"two padding characters", "TQ==", "M"},
        {"one padding character", "TWE=", "Ma"},
        {"layout characters anywhere", " T\tW\r\nF  u\n", "Man"},
        {"padding across a line break", "TQ=\r\n=\r\n", "M"},
        {"padding followed by spaces", "TWE= \t ", "Ma"},
        {"a single trailing character is ignored", "TWFuT", "Man"},
        {"two trailing characters give one byte", "TWFuTQ", "ManM"},
        {"three trailing characters give two bytes", "TWFuTWE", "ManMa"},
        {"characters outside the alphabet count as 0", "TW-u", std::string("M\x60\x2e", 3)},
        {"= inside the text counts as 0", "T=Fu", std::string("\x4c\x01\x6e", 3)},
        {"bytes above 127 count as 0", "TW\xc3\xa9", std::string("M\x60\x00", 3)},
        {"padding only", "====", std::string(1, '\0')},
        {"padding never makes the count negative", "   =", ""},
        {"only layout", "\r\n\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_EQ(Base64_Unit::decode(c.text), bytesOf(c.expected));
    }
}

} // namespace
} // namespace zorv
