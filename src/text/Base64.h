#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorv::Base64_Unit {

// Characters per line of an armoured message; a line break (CR LF) follows every full line.
inline constexpr std::size_t kLineLength = 40;
// Input bytes that fill one line.
inline constexpr std::size_t kBytesPerLine = kLineLength / 4 * 3;

// The Base64 armour of data: lines of 40 characters ended by CR LF, the last group padded
// with "=" and not followed by a line break; a text whose input length is a multiple of 30
// therefore ends with CR LF.
std::string encode(std::span<const std::uint8_t> data);

// Reads a Base64 text leniently, so that a message re-wrapped or indented by a mail client
// still decodes: characters below "+" (spaces, tabs, line breaks) are skipped, any other
// character outside the alphabet counts as the value 0, a trailing single character is
// ignored, and one or two trailing "=" shorten the result. A text of fewer than four
// characters decodes to nothing.
std::vector<std::uint8_t> decode(std::string_view text);

} // namespace zorv::Base64_Unit
