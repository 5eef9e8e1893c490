/*
 * Checks SizeText, which writes a byte count with decimal units (1000 bytes to a KB) and "--" for
 * -1. It uses two decimals below 10 units, one below 100 and none from 100 up. The precision and
 * the unit are picked from the exact count before rounding half up, so 9995 shows "10.00 KB" and
 * 999500 shows "1000 KB" rather than moving to the next unit. TB is the largest unit.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "interaction/SizeText.h"

namespace zorv {
namespace {

TEST(SizeTextTest, ChoosesUnitOnExactCountAndRoundsHalfUp)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {-1, "--"},
        {0, "0 B"},
        {999, "999 B"},
        {1000, "1.00 KB"},
        {1004, "1.00 KB"},
        {1005, "1.01 KB"},
        {1015, "1.02 KB"}, // 1.015 is just below that in binary
        {2675, "2.68 KB"}, // likewise 2.675
        {9994, "9.99 KB"},
        {9995, "10.00 KB"},
        {9999, "10.00 KB"},
        {10000, "10.0 KB"},
        {10050, "10.1 KB"},
        {99950, "100.0 KB"},
        {100000, "100 KB"},
        {100500, "101 KB"},
        {999500, "1000 KB"},
        {1000000, "1.00 MB"},
        {1005000, "1.01 MB"},
        {12345678, "12.3 MB"},
        {999999999, "1000 MB"},
        {4294967296, "4.29 GB"},
        {10050000000, "10.1 GB"},
        {1005000000000, "1.01 TB"},
        {99950000000000, "100.0 TB"},
        {100000000000000, "100 TB"},
        {INT64_MAX, "9223372 TB"},
        {250880, "251 KB"}, // five key-file copies of 50,176 bytes
        {5000000000, "5.00 GB"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(SizeText(bytes), text) << bytes;
    }
}

} // namespace
} // namespace zorv
