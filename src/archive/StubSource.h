#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace zorv {

// Where the bytes of the self-decrypting stub come from: the program's own executable
// at the offset start-up found them at, or a copy in memory (used when not empty).
struct StubSource {
    std::string executablePath;
    std::int64_t offset = 0;
    std::span<const std::uint8_t> bytes;
};

} // namespace zorv
