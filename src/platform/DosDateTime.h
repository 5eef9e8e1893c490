#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <system_error>

#include "platform/Result.h"

namespace zorv {

// The packed DOS date-time: date in the high 16 bits (bits 9..15 year - 1980,
// 5..8 month, 0..4 day), time in the low 16 bits (bits 11..15 hour, 5..10 minute,
// 0..4 second / 2). Stored as a signed 32-bit value; years from 2044 on make it
// negative. -1 (an impossible month) means "no date-time".
inline constexpr std::int32_t kNoDosDateTime = -1;
inline constexpr int kDosFirstYear = 1980;
inline constexpr int kDosLastYear = 2107;

struct DosDateTimeFields {
    int year = kDosFirstYear; // 1980..2107
    int month = 1;            // 1..12
    int day = 1;              // 1..31, within the month
    int hour = 0;             // 0..23
    int minute = 0;           // 0..59
    int second = 0;           // 0..59; odd seconds are stored as the even second before
    bool operator==(const DosDateTimeFields&) const = default;
};

// kNoDosDateTime for a year outside 1980..2107 or an impossible date or time.
std::int32_t packDosDateTime(const DosDateTimeFields& fields);
// Nothing for kNoDosDateTime or a value whose fields are out of range.
std::optional<DosDateTimeFields> unpackDosDateTime(std::int32_t packed);

// The packed local time of a moment; kNoDosDateTime when its year is outside the range.
std::int32_t dosDateTimeFromTime(std::time_t time);
// The moment a packed local time stands for; EINVAL for kNoDosDateTime and bad fields.
Result<std::time_t> timeFromDosDateTime(std::int32_t packed);

// Reads the time zone again (TZ, /etc/localtime): conversions use the zone read last, so a
// long run asks the system once at its start rather than once per file.
void refreshTimeZone();

// The modification time of a file or folder (a link is followed), packed; the value
// is kNoDosDateTime when the time lies outside the packable years.
Result<std::int32_t> readDosDateTime(const std::string& path);
// Sets the modification time of a file or folder from a packed local time; the
// access time is left as it is.
std::error_code setDosDateTime(const std::string& path, std::int32_t packed);

} // namespace zorv
