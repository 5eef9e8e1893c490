#pragma once

#include <array>
#include <cstdint>

namespace zorv {

using ConstantKeyBytes = std::array<std::uint8_t, 64>;

// The key that an empty key text stands for, and whose leading bytes fill up every chunk
// of a key text when it is folded into the key accumulator. It is not a secret: data
// encrypted with it alone can be decrypted by anyone who has this program. This is the
// one place that holds its value; a KeySet may be given another value by a setting
// (KeySet::setConstantKey).
//
// The value is the SHA-512 digest of "ZORV Data Security: the key of an empty key text".
// Archives, key folds and messages made with one value cannot be read with another.
extern const ConstantKeyBytes kConstantKey;

} // namespace zorv
