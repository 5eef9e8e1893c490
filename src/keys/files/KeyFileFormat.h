#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace zorv {

// A key file is the key block (the key text, "<", "-" up to 156 bytes), optionally the
// 20-byte header, then the spacing of "*" bytes; no line end, length or checksum. A reader
// needs only the key block. The header and the spacing let the copies of a key on a
// damaged disk be told apart and found.
inline constexpr std::size_t kKeyBlockSize = 156;
inline constexpr std::size_t kKeyTextMaximum = kKeyBlockSize - 1;
inline constexpr char kKeyTextEnd = '<';
inline constexpr char kKeyBlockFiller = '-';
inline constexpr char kSpacingFiller = '*';

// Written after the key block so that a copy is recognisable in a raw disk image.
inline constexpr std::string_view kKeyFileHeader = "sxa58dvb3k2z74gp9eck";
inline constexpr std::size_t kKeyFileHeaderSize = 20;
static_assert(kKeyFileHeader.size() == kKeyFileHeaderSize);

// The save options: copies 1..999 (5 at start), spacing 0..99,999 units of 1,000 bytes (50).
inline constexpr int kDefaultKeyFileCopies = 5;
inline constexpr int kMaximumKeyFileCopies = 999;
inline constexpr int kDefaultCopySpacingKB = 50;
inline constexpr int kMaximumCopySpacingKB = 99999;
inline constexpr std::int64_t kSpacingUnit = 1000;

using KeyBlock = std::array<char, kKeyBlockSize>;

// Fills block from a key text of 1..155 characters; false (block untouched) otherwise.
bool buildKeyBlock(std::string_view keyText, KeyBlock& block);

// The length of the key text in the first 156 bytes of a key file: everything before the
// last "<". Nothing after it is looked at, so a key text may itself hold "<". Zero when
// there is no "<" or it is the first byte: the file does not hold a key.
std::size_t keyTextLengthInBlock(std::span<const char, kKeyBlockSize> block);

// The length of one copy on disk.
std::int64_t keyFileLength(bool withHeader, int spacingKB);

} // namespace zorv
