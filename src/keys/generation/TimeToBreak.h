#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zorv {

// The ten lines of the time-to-break panel: how long an exhaustive search of a key of a
// given size takes on two reference computers.
using TimeToBreakPanel = std::array<std::string, 10>;

inline constexpr long double kFastComputerTrialsPerSecond = 2e21L; // line 5
inline constexpr long double kSlowComputerTrialsPerSecond = 2e11L; // line 9

// The panel's fixed lines, with lines 1, 5 and 9 empty.
TimeToBreakPanel initialTimeToBreakPanel();

// The time 2^bits / trialsPerSecond in words: "under 1 second", "about N seconds",
// minutes, hours, days, "about N year" (below a year and a half), "about N years", and
// from a thousand years on "about 10^N years"; N is rounded to the nearest integer,
// halves to the even one.
std::string timeToBreakLine(unsigned bits, long double trialsPerSecond);

// Rewrites lines 1, 5 and 9 of the panel for a key of the given size in bits.
void TimeToBreak(TimeToBreakPanel& panel, std::uint16_t bits);

} // namespace zorv
