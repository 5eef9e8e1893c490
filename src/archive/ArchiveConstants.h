#pragma once

#include <cstddef>
#include <cstdint>

namespace zorv {

// Fixed sizes of the archive format. Every structure is little-endian; every unit has
// a plain 16-byte vector in front of it and a MAC behind it.

inline constexpr std::size_t kArchiveKeySize = 64;
inline constexpr std::size_t kVectorSize = 16;
inline constexpr std::size_t kMacSize = 20;
inline constexpr std::size_t kMac8Size = 8;

// The decrypting program in front of a self-decrypting archive.
inline constexpr std::int64_t kStubLength = 745'020;

// One header copy: vector, two flag bytes, volume size, volume count, name-block and
// comment positions, MAC. Two copies follow each other at the start of the archive.
inline constexpr std::size_t kHeaderCopySize = 66;
inline constexpr std::size_t kHeaderFieldsSize = 30;
inline constexpr std::size_t kHeaderSpace = 2 * kHeaderCopySize;

// Records.
inline constexpr std::size_t kFolderRecordSize = 32;
// Vector, attributes, date-time and MAC around the content of an uncompressed file.
inline constexpr std::size_t kUncompressedRecordOverhead = 44;
inline constexpr std::size_t kRecordHeadSize = 24; // vector, attributes, date-time
// The length unit that opens a compressed file record.
inline constexpr std::size_t kLengthUnitSize = 32;
// Length unit plus body vector, attributes and date-time.
inline constexpr std::size_t kCompressedRecordHeadSize = 56;
// Body bytes of a compressed record before its first block (vector, attributes, date-time).
inline constexpr std::int64_t kCompressedBodyHeadSize = 24;
// Offset of the first block inside a compressed record; the reader's running total starts here.
inline constexpr std::int64_t kFirstBlockOffset = 48;
// A compressed record of an empty file: length unit, body head, end marker, MAC.
inline constexpr std::int64_t kEmptyCompressedRecordSize = 80;

// Compression: files are cut into pieces, pieces into sub-chunks, one block per piece.
inline constexpr std::size_t kPieceSize = 256'000;
inline constexpr std::size_t kSubChunkSize = 32'768;
inline constexpr std::uint32_t kMaxBlockLength = 257'000;
// The smallest block a reader accepts: the length field and the terminator, nothing else.
inline constexpr std::uint32_t kMinBlockLength = 6;

// Buffer A and buffer B: one block, or one piece plus room, always fits.
inline constexpr std::size_t kWorkBufferSize = 257'112;

// Name records and the units around them.
inline constexpr std::size_t kNameRecordOverhead = 19; // length, kind, size, offset
inline constexpr std::size_t kMaxNamePathLength = 65'535;
inline constexpr std::int64_t kUnitOverhead = static_cast<std::int64_t>(kVectorSize + kMacSize); // comment, name block

} // namespace zorv
