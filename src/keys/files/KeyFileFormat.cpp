/*
 * Builds and reads the fixed 156-byte key block and computes the length of one key file copy.
 */
#include "keys/files/KeyFileFormat.h"

#include <algorithm>

namespace zorv {

bool buildKeyBlock(std::string_view keyText, KeyBlock& block)
{
    if (keyText.empty() || keyText.size() > kKeyTextMaximum)
        return false;
    // "abc" gives "abc<" followed by 152 "-" bytes; a 155-character text puts "<" in the last
    // byte, and the fill then writes nothing.
    const auto end = std::copy(keyText.begin(), keyText.end(), block.begin());
    *end = kKeyTextEnd;
    std::fill(end + 1, block.end(), kKeyBlockFiller);
    return true;
}

std::size_t keyTextLengthInBlock(std::span<const char, kKeyBlockSize> block)
{
    for (std::size_t i = block.size(); i > 0; --i) {
        if (block[i - 1] == kKeyTextEnd)
            return i - 1;
    }
    return 0;
}

std::int64_t keyFileLength(bool withHeader, int spacingKB)
{
    // With the header and the default 50 units: 156 + 20 + 50000 = 50176 bytes.
    return static_cast<std::int64_t>(kKeyBlockSize) + (withHeader ? static_cast<std::int64_t>(kKeyFileHeaderSize) : 0) +
           spacingKB * kSpacingUnit;
}

} // namespace zorv
