#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorv {

// The text of the size field for "no limit", and the other spelling it understands.
inline constexpr std::string_view kNoLimitText = "No Limit";
inline constexpr std::string_view kNoLimitOtherText = "Bez Limitu";

// The maximum volume size a size-field text names, in bytes (1 MB = 1,000,000 bytes, the
// value rounded to the nearest byte): "No Limit" and "Bez Limitu" name no limit; otherwise
// the first ',' reads as the decimal point. Nothing for a text that is not a number, or a
// number below 0.01 or above 9,000,000,000,000 MB.
std::optional<std::int64_t> ParseVolumeSizeText(std::string_view text);

// The text the size field shows for a size: megabytes with two decimals, or "No Limit".
std::string VolumeSizeText(std::int64_t bytes);

} // namespace zorv
