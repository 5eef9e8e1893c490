#pragma once

#include <cstdint>

#include "archive/ArchiveCrypto.h"

namespace zorv {

// The values one header copy carries.
struct ArchiveHeaderFields {
    bool compressed = false;            // entries are compressed (both flag bytes are 1)
    std::int64_t volumeSize = 0;        // maximum volume size chosen when the archive was written
    std::uint32_t volumeCount = 0;      // number of volume files
    std::int64_t nameBlockPosition = 0; // archive offset of file-name-block copy 1
    std::int64_t commentPosition = 0;   // archive offset of the comment unit (= nameBlockPosition without one)
};

// A header copy whose MAC holds but whose values no archive can have: the key was right
// and the archive is damaged.
enum class ImpossibleHeaderField { None, VolumeSize, VolumeCount };
struct HeaderDamage {
    ImpossibleHeaderField field = ImpossibleHeaderField::None;
    std::int64_t value = 0; // what the copy gives for that field
};
// The first field of the copy that no archive can have (None when all can be).
HeaderDamage FindHeaderDamage(const ArchiveHeaderFields& fields);

// Encrypts one 66-byte header copy under vector into out: vector, the 30 encrypted
// field bytes, MAC. The caller advances its vector afterwards (the next copy's vector
// is the keystream that follows this copy's MAC).
void EncryptHeaderCopy(const ArchiveCrypto& crypto, const std::uint8_t* vector, const ArchiveHeaderFields& fields,
                       std::uint8_t* out);

// Decrypts and authenticates one 66-byte header copy. True when the MAC matches; the
// fields are filled only then. The copy's bytes are left as they were.
bool DecryptHeaderCopy(const ArchiveCrypto& crypto, const std::uint8_t* copy, ArchiveHeaderFields& fields);

} // namespace zorv
