/*
 * Encodes, parses and locates plain file-name-block records. A record is a two-byte path length,
 * the path bytes, a kind byte, and two eight-byte integers (size, then offset), all little-endian.
 * ParseNameRecords walks a block by repeated ParseNameRecord calls, and ComputeNameBlockGeometry
 * splits the bytes after the name-block position into two equal copies.
 */
#include "archive/NameRecord.h"

#include <cstring>

#include "archive/ArchiveConstants.h"
#include "archive/LittleEndian.h"

namespace zorv {

std::size_t NameRecordSize(const NameRecord& record)
{
    return record.path.size() + kNameRecordOverhead;
}

std::size_t EncodeNameRecord(const NameRecord& record, std::uint8_t* out)
{
    return EncodeNameRecordFields(record.path, record.kind, record.size, record.offset, out);
}

std::size_t EncodeNameRecordFields(std::string_view path, int kind, std::int64_t size, std::int64_t offset,
                                   std::uint8_t* out)
{
    const std::size_t p = path.size();
    // The length field is two bytes, so a longer path cannot be encoded.
    if (p > kMaxNamePathLength)
        return 0;
    // Example: path "a/b" gives length 3, the kind at byte 5, size at bytes 6 to 13 and offset at
    // 14 to 21, 22 bytes in all.
    storeU16(out, static_cast<std::uint16_t>(p));
    std::memcpy(out + 2, path.data(), p);
    out[2 + p] = static_cast<std::uint8_t>(kind);
    storeI64(out + 3 + p, size);
    storeI64(out + 11 + p, offset);
    return p + kNameRecordOverhead;
}

NameRecordParse ParseNameRecord(std::span<const std::uint8_t> bytes, NameRecord& record, std::size_t& consumed)
{
    consumed = 0;
    if (bytes.size() < 2)
        return NameRecordParse::Truncated;
    const std::size_t p = loadU16(bytes.data());
    // bytes.size() is at least 2 here, so the subtraction cannot wrap.
    if (bytes.size() - 2 < p + (kNameRecordOverhead - 2))
        return NameRecordParse::Truncated;
    const std::uint8_t* tail = bytes.data() + 2 + p;
    // A bad kind returns before record is touched, and consumed stays 0.
    if (tail[0] < 1 || tail[0] > 4)
        return NameRecordParse::BadKind;
    record.path.assign(reinterpret_cast<const char*>(bytes.data() + 2), p);
    record.kind = tail[0];
    record.size = loadI64(tail + 1);
    record.offset = loadI64(tail + 9);
    consumed = p + kNameRecordOverhead;
    return NameRecordParse::Ok;
}

NameRecordParse ParseNameRecords(std::span<const std::uint8_t> bytes, std::vector<NameRecord>& records)
{
    // An empty span parses as Ok with no records.
    while (!bytes.empty()) {
        NameRecord record;
        std::size_t consumed = 0;
        const NameRecordParse result = ParseNameRecord(bytes, record, consumed);
        if (result != NameRecordParse::Ok)
            return result;
        records.push_back(std::move(record));
        bytes = bytes.subspan(consumed);
    }
    return NameRecordParse::Ok;
}

NameBlockGeometry ComputeNameBlockGeometry(std::int64_t totalLength, std::int64_t nameBlockPosition)
{
    NameBlockGeometry geometry;
    if (totalLength < 0 || nameBlockPosition < static_cast<std::int64_t>(kHeaderSpace) ||
        nameBlockPosition > totalLength)
        return geometry;
    // An odd remainder loses its last byte: total 1001 and position 200 give copyLength 400,
    // copies at 200 and 600, and 364 record bytes.
    geometry.copyLength = (totalLength - nameBlockPosition) / 2;
    geometry.copy1 = nameBlockPosition;
    geometry.copy2 = nameBlockPosition + geometry.copyLength;
    geometry.recordBytes = geometry.copyLength - kUnitOverhead;
    geometry.valid = geometry.recordBytes >= 0;
    return geometry;
}

} // namespace zorv
