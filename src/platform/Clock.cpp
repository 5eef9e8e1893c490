/*
 * Reads the system clocks: a monotonic millisecond tick and the local calendar time.
 */
#include "platform/Clock.h"

#include <time.h>

namespace zorv {

std::uint32_t tickCountMs()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    const auto milliseconds =
        static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // The cast keeps only the low 32 bits, so the count wraps to 0 after 4,294,967,295 ms.
    return static_cast<std::uint32_t>(milliseconds);
}

LocalDateTime localDateTimeNow()
{
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME, &now);
    struct tm local {};
    ::localtime_r(&now.tv_sec, &local);
    LocalDateTime result;
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    // The milliseconds come from the same realtime reading as the seconds, so they agree with the
    // other fields.
    result.millisecond = static_cast<int>(now.tv_nsec / 1000000);
    result.dayOfWeek = local.tm_wday;
    return result;
}

} // namespace zorv
