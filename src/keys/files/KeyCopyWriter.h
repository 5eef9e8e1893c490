#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "keys/files/KeyFileFormat.h"

namespace zorv {

// How far writing one copy of a key came.
enum class KeyCopyWrite {
    Written,        // complete and closed
    CreateFailed,   // the file could not be created; nothing was written
    FillFailed,     // placeholder, header or spacing could not be written: no key in the file
    KeyBlockFailed, // the key block was being written or the file closed: part of the key may be there
};

// The "*" bytes the spacing is written from, one block at a time.
inline constexpr std::size_t kSpacingBlockSize = 255000;

// Writes one copy: a placeholder of "*" for the key block, the header, the spacing, and
// only then, with the file at its full length, the key block over the placeholder. A full
// disk is thus found out before any key byte reaches it. A read-only file is made writable
// before it is emptied. spacingBlock holds kSpacingBlockSize "*" bytes.
KeyCopyWrite writeKeyCopy(const std::string& path, const KeyBlock& block, bool withHeader, int spacingKB,
                          std::span<const std::uint8_t> spacingBlock);

} // namespace zorv
