#pragma once

#include <cstdint>
#include <string>

namespace zorv {

// A byte count as the program shows sizes everywhere: "--" when unknown, "999 B",
// "12.34 KB", "123.4 MB", "1234 GB"... with 1 KB = 1,000 bytes and the unit chosen on the
// exact count. The free-space message of the key save needs it; the entry list, which has
// the same rendering, sits above this library.
std::string keyFileSizeText(std::int64_t bytes);

} // namespace zorv
