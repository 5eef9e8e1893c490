#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/Clock.h"

namespace zorv {

class ZorvCipher;

// What a vector is made from: the millisecond tick count, read first, and the local date
// and time read just after it.
struct ClockReading {
    std::uint32_t tick = 0;
    LocalDateTime time;
};

ClockReading readClock();

// What the key generation module shows of a vector.
struct VectorDisplay {
    std::string hex;       // "0A 1B ..." : 16 two-digit upper-case numbers, 47 characters
    std::string timeLabel; // "[Time: DD.MM.YYYY;  HH:NN:SS:MMM]"
};

// The 16 bytes before the transformation: three low bytes of the tick count, the
// millisecond, second, minute, hour, day, month and year of the local time, then the
// whole tick count; multi-byte values least significant byte first.
void buildRawVector(const ClockReading& reading, std::span<std::uint8_t, 16> raw);

// The millisecond shown beside a vector: the local millisecond plus the last decimal
// digit of the tick count, at most 999. Only for display.
int shownMillisecond(const ClockReading& reading);

std::string vectorHexText(std::span<const std::uint8_t, 16> vector);
std::string vectorTimeLabel(const LocalDateTime& time, int shownMillisecond);

// A fresh vector: the raw vector keys the cipher (a reset schedule run) and the vector is
// the first 16 keystream bytes that follow. The cipher context is left in that state.
VectorDisplay MakeVector(ZorvCipher& cipher, const ClockReading& reading, std::span<std::uint8_t, 16> vector);
VectorDisplay MakeVector(ZorvCipher& cipher, std::span<std::uint8_t, 16> vector);

// As MakeVector, without a display, and the finished vector is mixed into the cipher once
// more, so that callers drawing keystream afterwards get bytes that depend on it.
void MakeVectorSilent(ZorvCipher& cipher, const ClockReading& reading, std::span<std::uint8_t, 16> vector);
void MakeVectorSilent(ZorvCipher& cipher, std::span<std::uint8_t, 16> vector);

} // namespace zorv
