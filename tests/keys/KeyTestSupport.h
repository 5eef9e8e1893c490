/*
 * Small helpers for key tests: lowercase hexadecimal text of a byte span, a check that a span
 * holds only zero bytes, and a clock reading with fixed calendar fields whose tick and millisecond
 * can be overridden.
 */
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "keys/InitializationVector.h"

namespace zorv::test {

// Two digits per byte, high nibble first: {0x1F, 0xA0} gives "1fa0", and an empty span gives an
// empty string.
inline std::string Hex(std::span<const std::uint8_t> bytes)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// An empty span counts as all zero.
inline bool AllZero(std::span<const std::uint8_t> bytes)
{
    for (const std::uint8_t byte : bytes) {
        if (byte != 0)
            return false;
    }
    return true;
}

// 5 March 2026, 09:04:07.035, at tick count 305419897 (0x12345679).
inline ClockReading FixedClock(std::uint32_t tick = 305419897u, int millisecond = 35)
{
    ClockReading reading;
    reading.tick = tick;
    reading.time.year = 2026;
    reading.time.month = 3;
    reading.time.day = 5;
    reading.time.hour = 9;
    reading.time.minute = 4;
    reading.time.second = 7;
    reading.time.millisecond = millisecond;
    return reading;
}

} // namespace zorv::test
