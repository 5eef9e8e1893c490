#pragma once

#include <cstdint>

namespace zorv {

// Milliseconds since an arbitrary fixed point (the system's start), wrapping at 2^32
// after about 49.7 days; it never jumps when the wall clock is set.
std::uint32_t tickCountMs();

// The local date and time, to the millisecond.
struct LocalDateTime {
    int year = 0;        // e.g. 2024
    int month = 0;       // 1..12
    int day = 0;         // 1..31
    int hour = 0;        // 0..23
    int minute = 0;      // 0..59
    int second = 0;      // 0..60
    int millisecond = 0; // 0..999
    int dayOfWeek = 0;   // 0 Sunday .. 6 Saturday
};

LocalDateTime localDateTimeNow();

} // namespace zorv
