#pragma once

#include <optional>
#include <string_view>

namespace zorv {

// The arrows and typed values of the key saving options. A typed value that is not a
// plain number in range is refused (nullopt), and the field shows the previous value again.

// One copy more or less, within 1..999.
int stepKeyFileCopies(int copies, bool up);
std::optional<int> parseKeyFileCopies(std::string_view typed);

// 25 KB more or less: the top is 99,999 and anything from 25 down becomes 0.
int stepCopySpacing(int spacingKB, bool up);
std::optional<int> parseCopySpacing(std::string_view typed);

inline constexpr int kCopySpacingStepKB = 25;

} // namespace zorv
