/*
 * Packs local calendar fields into the 32-bit DOS date-time and back, and ties that value to
 * moments and to file modification times. Packing and unpacking both pass through isValid, so
 * out-of-range fields never produce a packed value and are never returned from one. Turning a
 * packed value into a moment first tries a direct offset computation, and falls back to mktime
 * only near a change of offset. readDosDateTime and setDosDateTime connect these conversions to
 * stat and utimensat, and a planned fault can make either of them fail before it touches the
 * system.
 */
#include "platform/DosDateTime.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/detail/SystemError.h"

namespace zorv {

using detail::errorFromErrno;
using detail::lastSystemError;

namespace {

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // isValid checks the month before the day, and && short-circuits, so kDays is only indexed
    // with months 1..12; February of a leap year gets 29 days.
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

bool isValid(const DosDateTimeFields& f)
{
    return f.year >= kDosFirstYear && f.year <= kDosLastYear && f.month >= 1 && f.month <= 12 && f.day >= 1 &&
           f.day <= daysInMonth(f.year, f.month) && f.hour >= 0 && f.hour <= 23 && f.minute >= 0 && f.minute <= 59 &&
           f.second >= 0 && f.second <= 59;
}

// Days from 1970-01-01 to the date, in the proleptic Gregorian calendar.
std::int64_t daysFromCivil(int year, int month, int day)
{
    // January and February count as the end of the previous year, so the leap day falls last. For
    // 1970-01-01 the year becomes 1969, era 4, yearOfEra 369, dayOfYear 306 and dayOfEra 135080,
    // and 4 * 146097 + 135080 - 719468 gives 0.
    year -= month <= 2 ? 1 : 0;
    const int era = (year >= 0 ? year : year - 399) / 400;
    const int yearOfEra = year - era * 400;
    const int dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return static_cast<std::int64_t>(era) * 146097 + dayOfEra - 719468;
}

std::optional<long> utcOffsetAt(std::time_t time)
{
    struct tm local {};
    if (::localtime_r(&time, &local) == nullptr) {
        return std::nullopt;
    }
    return local.tm_gmtoff;
}

bool showsFields(std::time_t time, const DosDateTimeFields& f)
{
    struct tm local {};
    return ::localtime_r(&time, &local) != nullptr && local.tm_year + 1900 == f.year && local.tm_mon + 1 == f.month &&
           local.tm_mday == f.day && local.tm_hour == f.hour && local.tm_min == f.minute && local.tm_sec == f.second;
}

// The moment of local fields when the zone keeps one offset for a day on either side, so
// that the fields name exactly one moment; nothing near a change of offset, where a
// skipped or repeated hour is left to mktime's own rules.
std::optional<std::time_t> timeFromSteadyOffset(const DosDateTimeFields& f)
{
    constexpr std::int64_t kMargin = 26 * 3600; // wider than any offset, so the window holds the moment
    // The fields are read as if they were UTC; the real moment is this value minus the zone's
    // offset.
    const std::int64_t asUtc = daysFromCivil(f.year, f.month, f.day) * 86400 + f.hour * 3600 + f.minute * 60 + f.second;
    const std::optional<long> before = utcOffsetAt(static_cast<std::time_t>(asUtc - kMargin));
    const std::optional<long> after = utcOffsetAt(static_cast<std::time_t>(asUtc + kMargin));
    // Different offsets a margin either side mean an offset change may lie in between, so the
    // mktime path takes over.
    if (!before || !after || *before != *after) {
        return std::nullopt;
    }
    const auto time = static_cast<std::time_t>(asUtc - *before);
    const std::optional<long> at = utcOffsetAt(time);
    if (!at || *at != *before || !showsFields(time, f)) {
        return std::nullopt;
    }
    return time;
}

Result<std::time_t> timeFromMktime(const DosDateTimeFields& f)
{
    struct tm local {};
    local.tm_year = f.year - 1900;
    local.tm_mon = f.month - 1;
    local.tm_mday = f.day;
    local.tm_hour = f.hour;
    local.tm_min = f.minute;
    local.tm_sec = f.second;
    local.tm_isdst = -1; // let the time zone rules decide
    // errno is cleared because -1 is also a real moment, one second before the epoch; only -1 with
    // errno set counts as a failure.
    errno = 0;
    const std::time_t time = ::mktime(&local);
    if (time == static_cast<std::time_t>(-1) && errno != 0) {
        return lastSystemError();
    }
    return time;
}

} // namespace

std::int32_t packDosDateTime(const DosDateTimeFields& f)
{
    if (!isValid(f)) {
        return kNoDosDateTime;
    }
    const auto date = static_cast<std::uint32_t>(((f.year - kDosFirstYear) << 9) | (f.month << 5) | f.day);
    // Seconds are halved, so 13:45:31 stores 15 in the seconds bits and reads back as 13:45:30.
    const auto time = static_cast<std::uint32_t>((f.hour << 11) | (f.minute << 5) | (f.second / 2));
    return static_cast<std::int32_t>((date << 16) | time);
}

std::optional<DosDateTimeFields> unpackDosDateTime(std::int32_t packed)
{
    // Reading the value as unsigned makes the shifts logical, so values with the sign bit set
    // (years from 2044 on) still decode.
    const auto bits = static_cast<std::uint32_t>(packed);
    DosDateTimeFields f;
    f.year = kDosFirstYear + static_cast<int>(bits >> 25);
    f.month = static_cast<int>((bits >> 21) & 0x0F);
    f.day = static_cast<int>((bits >> 16) & 0x1F);
    f.hour = static_cast<int>((bits >> 11) & 0x1F);
    f.minute = static_cast<int>((bits >> 5) & 0x3F);
    f.second = static_cast<int>(bits & 0x1F) * 2;
    if (!isValid(f)) {
        return std::nullopt;
    }
    return f;
}

std::int32_t dosDateTimeFromTime(std::time_t time)
{
    struct tm local {};
    if (::localtime_r(&time, &local) == nullptr) {
        return kNoDosDateTime;
    }
    DosDateTimeFields f;
    f.year = local.tm_year + 1900;
    f.month = local.tm_mon + 1;
    f.day = local.tm_mday;
    f.hour = local.tm_hour;
    f.minute = local.tm_min;
    f.second = local.tm_sec > 59 ? 59 : local.tm_sec; // a leap second, should one appear
    return packDosDateTime(f);
}

Result<std::time_t> timeFromDosDateTime(std::int32_t packed)
{
    const std::optional<DosDateTimeFields> f = unpackDosDateTime(packed);
    if (!f) {
        return errorFromErrno(EINVAL);
    }
    // mktime asks the time zone file for changes on every call (a stat per extracted file);
    // localtime_r does not, so it answers wherever the offset is unambiguous.
    if (const std::optional<std::time_t> time = timeFromSteadyOffset(*f)) {
        return *time;
    }
    return timeFromMktime(*f);
}

Result<std::int32_t> readDosDateTime(const std::string& path)
{
    if (auto fault = detail::plannedFault(FileOperation::Query)) {
        return fault;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return lastSystemError();
    }
    // Only the whole seconds of st_mtim are used, and packing then drops an odd second as well.
    return dosDateTimeFromTime(status.st_mtim.tv_sec);
}

void refreshTimeZone()
{
    ::tzset();
}

std::error_code setDosDateTime(const std::string& path, std::int32_t packed)
{
    if (auto fault = detail::plannedFault(FileOperation::SetTime)) {
        return fault;
    }
    const Result<std::time_t> time = timeFromDosDateTime(packed);
    if (!time) {
        return time.error();
    }
    struct timespec times[2]{};
    // times[0] is the access time, which UTIME_OMIT leaves alone; times[1] sets the modification
    // time with zero nanoseconds, and flag 0 follows a symbolic link at the end of path.
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = *time;
    return ::utimensat(AT_FDCWD, path.c_str(), times, 0) == 0 ? std::error_code{} : lastSystemError();
}

} // namespace zorv
