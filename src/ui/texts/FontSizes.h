#pragma once

#include <array>
#include <string_view>

namespace zorv {

// The sizes of the pane's font, in points.
inline constexpr std::array<int, 6> kFontSizes = {8, 10, 12, 14, 18, 24};
inline constexpr int kStartFontSize = 10;
// What the size field takes when typed into.
inline constexpr int kFontSizeDigits = 2;

// The size a typed number selects: the number taken as an unsigned byte (anything that is
// not a number counts as 255) chooses the nearest size at or above it up to 99, and the
// start size above that.
int FontSizeForTyped(std::string_view typed);

// The size steps away from size along the list, stopping at either end.
int SteppedFontSize(int size, int steps);

} // namespace zorv
