/*
 * Converts integers to and from the archive's byte order one byte at a time with shifts, so the
 * result does not depend on the machine's own byte order or on how out and in are aligned.
 */
#pragma once

#include <cstdint>

namespace zorv {

// The archive stores every integer least significant byte first, whatever the machine.

inline void storeU16(std::uint8_t* out, std::uint16_t value)
{
    // For example, 0x1234 is stored as 0x34 and then 0x12.
    out[0] = static_cast<std::uint8_t>(value);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

inline void storeU32(std::uint8_t* out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void storeU64(std::uint8_t* out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint16_t loadU16(const std::uint8_t* in)
{
    return static_cast<std::uint16_t>(in[0] | (in[1] << 8));
}

inline std::uint32_t loadU32(const std::uint8_t* in)
{
    std::uint32_t value = 0;
    // Starting from the most significant byte and shifting left leaves in[0] in the lowest eight
    // bits.
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

inline std::uint64_t loadU64(const std::uint8_t* in)
{
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | in[i];
    return value;
}

// The signed forms go through the unsigned ones, which keeps the two's-complement bits: -1 is
// stored as bytes that are all 0xFF and loads back as -1.
inline void storeI32(std::uint8_t* out, std::int32_t value)
{
    storeU32(out, static_cast<std::uint32_t>(value));
}
inline void storeI64(std::uint8_t* out, std::int64_t value)
{
    storeU64(out, static_cast<std::uint64_t>(value));
}
inline std::int32_t loadI32(const std::uint8_t* in)
{
    return static_cast<std::int32_t>(loadU32(in));
}
inline std::int64_t loadI64(const std::uint8_t* in)
{
    return static_cast<std::int64_t>(loadU64(in));
}

} // namespace zorv
