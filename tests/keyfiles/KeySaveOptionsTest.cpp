/*
 * Checks the limits of the key-file save options: how arrow keys step the number of key-file
 * copies and the copy spacing, and which typed texts are accepted for each. Cases are
 * table-driven, and SCOPED_TRACE names the starting value or text of any case that fails, so a
 * maintainer can change a range by editing one table.
 */
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "keys/files/KeySaveOptions.h"

namespace zorv {
namespace {

TEST(KeySaveOptionsTest, ArrowsStayWithinTheirRanges)
{
    struct Step {
        int from;
        bool up;
        int to;
    };
    // Copies move by one and stay within 1..999, so an arrow past either end leaves the value
    // unchanged.
    for (const Step& step : std::vector<Step>{{5, true, 6}, {999, true, 999}, {2, false, 1}, {1, false, 1}}) {
        SCOPED_TRACE(step.from);
        EXPECT_EQ(stepKeyFileCopies(step.from, step.up), step.to);
    }
    // Spacing moves by 25 within 0..99999 and clamps at the ends rather than refusing: 99974 up
    // lands exactly on 99999, 99973 up gives 99998, and 26 down gives 1 while 25 or 10 down give
    // 0.
    for (const Step& step : std::vector<Step>{{50, true, 75},
                                              {99974, true, 99999},
                                              {99973, true, 99998},
                                              {99999, true, 99999},
                                              {50, false, 25},
                                              {26, false, 1},
                                              {25, false, 0},
                                              {10, false, 0},
                                              {0, false, 0}}) {
        SCOPED_TRACE(step.from);
        EXPECT_EQ(stepCopySpacing(step.from, step.up), step.to);
    }
}

TEST(KeySaveOptionsTest, TypedValuesOutsideTheRangeOrNotNumbersAreRefused)
{
    struct Typed {
        const char* text;
        std::optional<int> copies;
        std::optional<int> spacing;
    };
    // Only plain decimal digits are accepted, with no sign, blank or trailing text; copies take
    // 1..999 and spacing 0..99999, so 0 and 1000 split the two parsers.
    const std::vector<Typed> cases = {
        {"1", 1, 1},
        {"999", 999, 999},
        {"0", std::nullopt, 0},
        {"1000", std::nullopt, 1000},
        {"99999", std::nullopt, 99999},
        {"100000", std::nullopt, std::nullopt},
        {"-1", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"5x", std::nullopt, std::nullopt},
        {" 5", std::nullopt, std::nullopt},
    };
    for (const Typed& typed : cases) {
        SCOPED_TRACE(typed.text);
        EXPECT_EQ(parseKeyFileCopies(typed.text), typed.copies);
        EXPECT_EQ(parseCopySpacing(typed.text), typed.spacing);
    }
}

} // namespace
} // namespace zorv
