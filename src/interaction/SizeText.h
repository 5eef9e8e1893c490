#pragma once

#include <cstdint>
#include <string>

namespace zorv {

// A byte count as the list, the counters and the messages show it: "--" below zero, bytes
// up to 999, then KB, MB, GB or TB (1 KB = 1,000 bytes) with 2, 1 or 0 decimals. The unit
// is chosen on the exact count and the quotient is rounded half up, so 9,999 bytes read
// "10.00 KB".
std::string SizeText(std::int64_t bytes);

} // namespace zorv
