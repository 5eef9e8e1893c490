/*
 * Checks how WipeRoundsFromBox turns typed text into a wipe round count, with each case pairing a
 * text with the count it should yield.
 */
#include <gtest/gtest.h>

#include "wipe/WipeRounds.h"

namespace zorv {
namespace {

TEST(WipeRoundsTest, TypedCountsFromOneToNinetyNineAreKeptAnythingElseRestoresThePrevious)
{
    struct Case {
        const char* text;
        std::uint16_t expected;
    };
    // kPrevious is the count in force before typing. Each rejected text must give it back
    // unchanged: zero, 100, empty, letters, a sign or a number too large.
    constexpr std::uint16_t kPrevious = 7;
    const Case cases[] = {
        {"1", 1},          {"35", 35},         {"99", 99},           {"05", 5},
        {"0", kPrevious},  {"100", kPrevious}, {"", kPrevious},      {"x", kPrevious},
        {"3a", kPrevious}, {"-1", kPrevious},  {"65537", kPrevious},
    };
    for (const Case& c : cases) {
        // The streamed text names the failing case in the output.
        EXPECT_EQ(WipeRoundsFromBox(c.text, kPrevious), c.expected) << '"' << c.text << '"';
    }
}

} // namespace
} // namespace zorv
