/*
 * Builds and reads the encrypted header copies of an archive, and checks decoded values for ones
 * no archive can have. Encryption writes the vector, then the field bytes encrypted in place, then
 * the MAC. Decryption works on a private copy of the field bytes and fills the fields only when
 * the MAC matches.
 */
#include "archive/ArchiveHeader.h"

#include <array>
#include <cstring>
#include <limits>

#include "archive/LittleEndian.h"

namespace zorv {

HeaderDamage FindHeaderDamage(const ArchiveHeaderFields& fields)
{
    // Volume size is checked before count, so only the first bad field is reported; for example, a
    // size of 0 gives {VolumeSize, 0}.
    if (fields.volumeSize <= 0)
        return {ImpossibleHeaderField::VolumeSize, fields.volumeSize};
    // The count must be 1 or more and fit a signed 32-bit value; 2147483648 is reported as
    // VolumeCount with that value.
    if (fields.volumeCount < 1 ||
        fields.volumeCount > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        return {ImpossibleHeaderField::VolumeCount, static_cast<std::int64_t>(fields.volumeCount)};
    return {};
}

void EncryptHeaderCopy(const ArchiveCrypto& crypto, const std::uint8_t* vector, const ArchiveHeaderFields& fields,
                       std::uint8_t* out)
{
    // memmove stays correct even when vector points into out; the cipher is then started from the
    // vector as stored in out.
    std::memmove(out, vector, kVectorSize);
    std::uint8_t* body = out + kVectorSize;
    // Field layout: flag bytes at 0 and 1, volume size at 2 (8 bytes), count at 10 (4), name-block
    // position at 14 (8), comment position at 22 (8), 30 bytes in all.
    body[0] = fields.compressed ? 1 : 0;
    body[1] = body[0];
    storeI64(body + 2, fields.volumeSize);
    storeU32(body + 10, fields.volumeCount);
    storeI64(body + 14, fields.nameBlockPosition);
    storeI64(body + 22, fields.commentPosition);
    crypto.begin(out);
    crypto.cipher.ZorvEncryptMac(body, kHeaderFieldsSize);
    crypto.cipher.ZorvMacFinal();
    std::memcpy(body + kHeaderFieldsSize, crypto.cipher.MacValue(), kMacSize);
}

bool DecryptHeaderCopy(const ArchiveCrypto& crypto, const std::uint8_t* copy, ArchiveHeaderFields& fields)
{
    // The fields are decrypted in a local buffer so the caller's copy stays unchanged and the
    // plaintext can be wiped below on either outcome.
    std::array<std::uint8_t, kHeaderFieldsSize> body{};
    std::memcpy(body.data(), copy + kVectorSize, body.size());
    crypto.begin(copy);
    crypto.cipher.ZorvDecryptMac(body.data(), body.size());
    crypto.cipher.ZorvMacFinal();
    const bool good = MacMatches(crypto.cipher.MacValue(), copy + kVectorSize + kHeaderFieldsSize, kMacSize);
    if (good) {
        // Any flag pair other than 1,1 reads as uncompressed.
        fields.compressed = body[0] == 1 && body[1] == 1;
        fields.volumeSize = loadI64(body.data() + 2);
        fields.volumeCount = loadU32(body.data() + 10);
        fields.nameBlockPosition = loadI64(body.data() + 14);
        fields.commentPosition = loadI64(body.data() + 22);
    }
    SecureZero(body.data(), body.size());
    return good;
}

} // namespace zorv
