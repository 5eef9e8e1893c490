#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// One entry of the file-name-block: where a folder or file came from and where its
// record lies in the archive.
struct NameRecord {
    std::string path;        // full path as the writer's system wrote it; folders end with a separator
    int kind = 0;            // 1 top-level folder, 2 top-level file, 3 folder below, 4 file below
    std::int64_t size = 0;   // file length, or total size of the files below a folder
    std::int64_t offset = 0; // archive offset of the entry's folder or file record
};

// Bytes the record takes: 19 plus the path length.
std::size_t NameRecordSize(const NameRecord& record);

// Writes the plain record at out, which must hold NameRecordSize bytes. Returns the
// number of bytes written, or 0 when the path is longer than 65,535 bytes.
std::size_t EncodeNameRecord(const NameRecord& record, std::uint8_t* out);
// The same from the record's fields, for writers that borrow the path.
std::size_t EncodeNameRecordFields(std::string_view path, int kind, std::int64_t size, std::int64_t offset,
                                   std::uint8_t* out);

enum class NameRecordParse {
    Ok,        // one record was taken
    Truncated, // the bytes end inside the record
    BadKind,   // the kind byte is none of 1 to 4
};

// Reads one plain record from the front of bytes; consumed tells how many bytes it took.
NameRecordParse ParseNameRecord(std::span<const std::uint8_t> bytes, NameRecord& record, std::size_t& consumed);

// Reads the plain records of a whole name block (everything between its vector and its
// MAC). Fails, with records holding those read so far, when the bytes do not divide
// into whole records.
NameRecordParse ParseNameRecords(std::span<const std::uint8_t> bytes, std::vector<NameRecord>& records);

// Where the two name-block copies lie, from the archive's total length and the header's
// name-block position.
struct NameBlockGeometry {
    bool valid = false;           // both copies fit and each has room for its vector and MAC
    std::int64_t copyLength = 0;  // C = (total - name-block position) / 2
    std::int64_t copy1 = 0;       // archive offset of copy 1
    std::int64_t copy2 = 0;       // archive offset of copy 2
    std::int64_t recordBytes = 0; // C - 36: the NameRecord bytes of one copy
};
NameBlockGeometry ComputeNameBlockGeometry(std::int64_t totalLength, std::int64_t nameBlockPosition);

} // namespace zorv
