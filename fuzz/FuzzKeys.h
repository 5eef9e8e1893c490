#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace zorv::fuzz {

// The key the text fuzzer decrypts with; the seed messages are encrypted with it, so that
// the fuzzer starts from messages that authenticate.
inline constexpr std::array<std::uint8_t, 64> kTextKey = [] {
    std::array<std::uint8_t, 64> key{};
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(i * 37 + 11);
    return key;
}();

// The first byte of a key-file fuzz input steers the run; the rest is the file.
inline constexpr std::uint8_t kAcceptNextCopy = 1; // answer Yes when the loader offers the next copy
inline constexpr std::uint8_t kWriteNextCopy = 2;  // also write KEY_1.TXT, the file without its first byte

} // namespace zorv::fuzz
