/*
 * Tests the text that estimates how long trying every key of a given bit size takes. It is checked
 * both as a single line at a given trial rate and as the ten-line panel for the fast and slow
 * computer. A line picks a unit from seconds up to years, then powers of ten of years.
 */
#include <gtest/gtest.h>

#include "keys/generation/TimeToBreak.h"

namespace zorv::test {
namespace {

TEST(TimeToBreak, PanelLinesForTheExampleSizes)
{
    struct Case {
        std::uint16_t bits;
        const char* fast;
        const char* slow;
    };
    const Case cases[] = {
        {40, "under 1 second", "about 5 seconds"},
        {64, "under 1 second", "about 3 years"},
        {80, "about 10 minutes", "about 10^5 years"},
        {128, "about 10^10 years", "about 10^20 years"},
    };
    for (const Case& c : cases) {
        TimeToBreakPanel panel = initialTimeToBreakPanel();
        TimeToBreak(panel, c.bits);
        // Only the sixth and tenth lines hold estimates that depend on the rates; the second line
        // carries the bit count.
        const TimeToBreakPanel expected = {"Time to break a key",
                                           "of size " + std::to_string(c.bits) + " bits",
                                           "by a computer",
                                           "1 bln processors",
                                           "1000 GHz is",
                                           c.fast,
                                           "",
                                           "by a computer",
                                           "10 processors 10 GHz:",
                                           c.slow};
        EXPECT_EQ(panel, expected);
    }
}

TEST(TimeToBreak, EveryUnitOfTheScale)
{
    struct Case {
        unsigned bits;
        long double rate;
        const char* line;
    };
    // The time is 2^bits trials over the rate, shown as a whole number in the chosen unit. 1 bit
    // at 1 per second is 2 s; 6 bits is 64 s, shown as 1 minutes. 1407 s gives 23 minutes, 22518 s
    // gives 6 hours and 360288 s gives 4 days.
    const Case cases[] = {
        {0, kSlowComputerTrialsPerSecond, "under 1 second"},
        {48, kSlowComputerTrialsPerSecond, "about 23 minutes"}, // 1407 s
        {52, kSlowComputerTrialsPerSecond, "about 6 hours"},    // 22518 s
        {56, kSlowComputerTrialsPerSecond, "about 4 days"},     // 360288 s
        {96, kFastComputerTrialsPerSecond, "about 1 year"},     // 1.26 years: singular below 1.5
        {72, kSlowComputerTrialsPerSecond, "about 749 years"},
        {512, kFastComputerTrialsPerSecond, "about 10^125 years"},
        {1, 1.0L, "about 2 seconds"},
        {6, 1.0L, "about 1 minutes"}, // 64 s
    };
    for (const Case& c : cases)
        EXPECT_EQ(timeToBreakLine(c.bits, c.rate), c.line) << c.bits << " bits";
}

TEST(TimeToBreak, SizesBeyondTheFloatingRangeStillGiveAPowerOfTen)
{
    // 2^65535, about 10^19728, lies past the largest long double value.
    EXPECT_EQ(timeToBreakLine(65535, kSlowComputerTrialsPerSecond), "about 10^19709 years");
}

} // namespace
} // namespace zorv::test
