#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "archive/ArchiveCrypto.h"

namespace zorv {

// The short fixed-size units of the format and the comment unit.

// A folder record (32 bytes): vector, attributes, packed DOS date-time, MAC8. Encrypted
// under the current vector, which is advanced afterwards.
void EncryptFolderRecord(const ArchiveCrypto& crypto, std::int32_t attributes, std::int32_t dosDateTime,
                         std::uint8_t* out);
// True when the MAC8 matches; attributes and date-time are filled only then.
bool DecryptFolderRecord(const ArchiveCrypto& crypto, const std::uint8_t* record, std::int32_t& attributes,
                         std::int32_t& dosDateTime);

// The length unit of a compressed file record (32 bytes): vector IV2, body length L,
// MAC8. IV2 is given by the caller (keystream drawn after the body's MAC); the running
// vector is not touched.
void EncryptLengthUnit(const ArchiveCrypto& crypto, const std::uint8_t* vector2, std::uint64_t bodyLength,
                       std::uint8_t* out);
// True when the MAC8 matches; bodyLength is filled only then.
bool DecryptLengthUnit(const ArchiveCrypto& crypto, const std::uint8_t* unit, std::uint64_t& bodyLength);

// The comment unit: vector, the comment's bytes encrypted, MAC; empty for an empty
// comment (no unit is written then). The vector is advanced when a unit is made.
std::vector<std::uint8_t> EncryptCommentUnit(const ArchiveCrypto& crypto, std::string_view comment);
// Decrypts a whole comment unit (at least 36 bytes). True when the MAC matches; the
// comment is filled only then.
bool DecryptCommentUnit(const ArchiveCrypto& crypto, std::span<const std::uint8_t> unit, std::string& comment);

// Length of the comment as the header's positions give it: name-block position minus
// comment position minus 36. Zero or less means there is no comment.
std::int64_t CommentLength(std::int64_t commentPosition, std::int64_t nameBlockPosition);

} // namespace zorv
