/*
 * Turns a clock reading into a 16-byte vector. buildRawVector packs the tick count and local time
 * into raw bytes, those bytes key the cipher, and the vector is the keystream drawn right after.
 * MakeVector also formats the vector and the time for display, while MakeVectorSilent feeds the
 * vector back into the cipher instead. Either way the cipher is left in the state this vector
 * produced.
 */
#include "keys/InitializationVector.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "cipher/ZorvCipher.h"

namespace zorv {

namespace {

std::uint8_t byteOf(std::uint32_t value, unsigned index)
{
    return static_cast<std::uint8_t>(value >> (8 * index));
}

std::uint8_t lowByte(int value)
{
    return static_cast<std::uint8_t>(static_cast<unsigned>(value) & 0xFFu);
}

// The schedule run and keystream shared by both ways of making a vector.
void transformVector(ZorvCipher& cipher, const ClockReading& reading, std::span<std::uint8_t, 16> vector)
{
    std::array<std::uint8_t, 16> raw{};
    buildRawVector(reading, raw);
    cipher.ZorvKsa(raw.data(), static_cast<unsigned>(raw.size()), false);
    // raw goes to SecureZero only after the schedule run has read it.
    SecureZero(raw.data(), raw.size());
    cipher.ZorvKeystream(vector.data(), vector.size());
}

} // namespace

ClockReading readClock()
{
    ClockReading reading;
    reading.tick = tickCountMs();
    reading.time = localDateTimeNow();
    return reading;
}

void buildRawVector(const ClockReading& reading, std::span<std::uint8_t, 16> raw)
{
    const LocalDateTime& time = reading.time;
    // E.g. tick 0x12345678 puts 78 56 34 here and 78 56 34 12 in bytes 12 to 15. The millisecond
    // takes two bytes because it can exceed 255.
    raw[0] = byteOf(reading.tick, 0);
    raw[1] = byteOf(reading.tick, 1);
    raw[2] = byteOf(reading.tick, 2);
    raw[3] = lowByte(time.millisecond);
    raw[4] = lowByte(time.millisecond >> 8);
    raw[5] = lowByte(time.second);
    raw[6] = lowByte(time.minute);
    raw[7] = lowByte(time.hour);
    raw[8] = lowByte(time.day);
    raw[9] = lowByte(time.month);
    raw[10] = lowByte(time.year);
    raw[11] = lowByte(time.year >> 8);
    for (unsigned i = 0; i < 4; ++i)
        raw[12 + i] = byteOf(reading.tick, i);
}

int shownMillisecond(const ClockReading& reading)
{
    // E.g. tick 1237 and millisecond 995 give 7 + 995 = 1002, which is held to 999.
    return std::min(999, static_cast<int>(reading.tick % 10u) + reading.time.millisecond);
}

std::string vectorHexText(std::span<const std::uint8_t, 16> vector)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(vector.size() * 3);
    for (const std::uint8_t byte : vector) {
        // A space goes before every byte but the first, so 16 bytes make 47 characters within the
        // 48 reserved.
        if (!text.empty())
            text += ' ';
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::string vectorTimeLabel(const LocalDateTime& time, int shownMillisecond)
{
    const auto u = [](int value) { return static_cast<unsigned>(value); };
    char text[96];
    // The precision in %.2u, %.3u and %.4u pads with leading zeros, so day 5 prints 05 and
    // millisecond 7 prints 007.
    std::snprintf(text, sizeof text, "[Time: %.2u.%.2u.%.4u;  %.2u:%.2u:%.2u:%.3u]", u(time.day), u(time.month),
                  u(time.year), u(time.hour), u(time.minute), u(time.second), u(shownMillisecond));
    return text;
}

VectorDisplay MakeVector(ZorvCipher& cipher, const ClockReading& reading, std::span<std::uint8_t, 16> vector)
{
    transformVector(cipher, reading, vector);
    return {vectorHexText(vector), vectorTimeLabel(reading.time, shownMillisecond(reading))};
}

VectorDisplay MakeVector(ZorvCipher& cipher, std::span<std::uint8_t, 16> vector)
{
    return MakeVector(cipher, readClock(), vector);
}

void MakeVectorSilent(ZorvCipher& cipher, const ClockReading& reading, std::span<std::uint8_t, 16> vector)
{
    transformVector(cipher, reading, vector);
    cipher.ZorvKsa(vector.data(), static_cast<unsigned>(vector.size()), true);
}

void MakeVectorSilent(ZorvCipher& cipher, std::span<std::uint8_t, 16> vector)
{
    MakeVectorSilent(cipher, readClock(), vector);
}

} // namespace zorv
