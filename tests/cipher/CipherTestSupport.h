/*
 * Shared helpers for the cipher tests: they build byte vectors of known content, render bytes and
 * the finished MAC as lowercase hex so results can be compared with reference strings, and set a
 * cipher up from a key and vector held in byte vectors.
 */
#pragma once

#include <cstdint>
#include <numeric>
#include <string>
#include <vector>

#include "cipher/ZorvCipher.h"

namespace zorv::test {

using Bytes = std::vector<std::uint8_t>;

// Byte i is (first + i) mod 256, so Sequence(3, 254) gives fe ff 00 and Sequence(256) holds every
// byte value once, in order.
inline Bytes Sequence(std::size_t length, unsigned first = 0)
{
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(first + i);
    return bytes;
}

inline Bytes Filled(std::size_t length, std::uint8_t value)
{
    return Bytes(length, value);
}

// Two lowercase digits per byte, high nibble first: 0xA5 becomes "a5", so the output is twice the
// input length.
inline std::string Hex(const std::uint8_t* data, std::size_t length)
{
    static const char* digits = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

inline std::string Hex(const Bytes& bytes)
{
    return Hex(bytes.data(), bytes.size());
}
inline std::string MacHex(const ZorvCipher& cipher)
{
    return Hex(cipher.MacValue(), ZorvCipher::kMacSize);
}

// Both lengths are narrowed to uint8_t, so key and vector must stay at or below 255 bytes; the
// 64-byte keys and 16-byte vectors used here fit.
inline void Init(ZorvCipher& cipher, const Bytes& key, const Bytes& vector)
{
    cipher.ZorvInitKeyIv(key.data(), static_cast<std::uint8_t>(key.size()), vector.data(),
                         static_cast<std::uint8_t>(vector.size()));
}

} // namespace zorv::test
