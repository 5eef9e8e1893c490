#include "platform/Clock.h"

#include <chrono>
#include <ctime>
#include <thread>

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(Clock, TickCountAdvancesInMilliseconds)
{
    const std::uint32_t before = tickCountMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    const std::uint32_t after = tickCountMs();
    // Unsigned difference: correct across the 2^32 wrap as well.
    EXPECT_GE(static_cast<std::uint32_t>(after - before), 30u);
}

TEST(Clock, LocalDateTimeIsTheLocalTimeOfNow)
{
    // The same clock as the one read: time() is the coarse clock, which can still show the
    // previous second when the fine one has passed into the next.
    const auto secondsNow = [] { return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()); };
    const std::time_t before = secondsNow();
    const LocalDateTime now = localDateTimeNow();
    const std::time_t after = secondsNow();

    EXPECT_GE(now.millisecond, 0);
    EXPECT_LE(now.millisecond, 999);
    std::tm fields{};
    fields.tm_year = now.year - 1900;
    fields.tm_mon = now.month - 1;
    fields.tm_mday = now.day;
    fields.tm_hour = now.hour;
    fields.tm_min = now.minute;
    fields.tm_sec = now.second;
    fields.tm_isdst = -1;
    const std::time_t moment = std::mktime(&fields);
    EXPECT_GE(moment, before - 1); // an hour can repeat when summer time ends; allow the second
    EXPECT_LE(moment, after);
    EXPECT_EQ(now.dayOfWeek, fields.tm_wday);
}

} // namespace
} // namespace zorv
