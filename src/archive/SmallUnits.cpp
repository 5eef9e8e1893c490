/*
 * Encrypts and authenticates the format's small units, each laid out as a vector, a body and a
 * MAC. Every function starts the cipher with begin on the unit's own leading vector bytes, runs
 * the body through the MAC'ing cipher and finishes the MAC, then appends it or compares it.
 * Decryption works on a local copy of the body, fills the caller's outputs only when the MAC
 * matches, and then wipes the copy.
 */
#include "archive/SmallUnits.h"

#include <array>
#include <cstring>

#include "archive/LittleEndian.h"

namespace zorv {

void EncryptFolderRecord(const ArchiveCrypto& crypto, std::int32_t attributes, std::int32_t dosDateTime,
                         std::uint8_t* out)
{
    // The running vector becomes the record's first bytes, so begin below sees the same vector a
    // reader will find in the record.
    std::memcpy(out, crypto.vector.data(), kVectorSize);
    storeI32(out + 16, attributes);
    storeI32(out + 20, dosDateTime);
    crypto.begin(out);
    crypto.cipher.ZorvEncryptMac(out + 16, 8);
    crypto.cipher.ZorvMacFinal();
    std::memcpy(out + 24, crypto.cipher.MacValue(), kMac8Size);
    // Advanced only once the record is complete, so the next unit is encrypted under a different
    // vector.
    crypto.advanceVector();
}

bool DecryptFolderRecord(const ArchiveCrypto& crypto, const std::uint8_t* record, std::int32_t& attributes,
                         std::int32_t& dosDateTime)
{
    // The body is decrypted in a copy: the record itself stays untouched and nothing
    // unauthenticated reaches the outputs.
    std::array<std::uint8_t, 8> body{};
    std::memcpy(body.data(), record + 16, body.size());
    crypto.begin(record);
    crypto.cipher.ZorvDecryptMac(body.data(), body.size());
    crypto.cipher.ZorvMacFinal();
    const bool good = MacMatches(crypto.cipher.MacValue(), record + 24, kMac8Size);
    if (good) {
        attributes = loadI32(body.data());
        dosDateTime = loadI32(body.data() + 4);
    }
    SecureZero(body.data(), body.size());
    return good;
}

void EncryptLengthUnit(const ArchiveCrypto& crypto, const std::uint8_t* vector2, std::uint64_t bodyLength,
                       std::uint8_t* out)
{
    // memmove, since vector2 may lie inside out.
    std::memmove(out, vector2, kVectorSize);
    storeU64(out + 16, bodyLength);
    crypto.begin(out);
    crypto.cipher.ZorvEncryptMac(out + 16, 8);
    crypto.cipher.ZorvMacFinal();
    std::memcpy(out + 24, crypto.cipher.MacValue(), kMac8Size);
}

bool DecryptLengthUnit(const ArchiveCrypto& crypto, const std::uint8_t* unit, std::uint64_t& bodyLength)
{
    std::array<std::uint8_t, 8> body{};
    std::memcpy(body.data(), unit + 16, body.size());
    crypto.begin(unit);
    crypto.cipher.ZorvDecryptMac(body.data(), body.size());
    crypto.cipher.ZorvMacFinal();
    const bool good = MacMatches(crypto.cipher.MacValue(), unit + 24, kMac8Size);
    if (good)
        bodyLength = loadU64(body.data());
    SecureZero(body.data(), body.size());
    return good;
}

std::vector<std::uint8_t> EncryptCommentUnit(const ArchiveCrypto& crypto, std::string_view comment)
{
    std::vector<std::uint8_t> unit;
    if (comment.empty())
        return unit;
    // A 5-byte comment gives the vector, 5 bytes and the MAC; the comment is copied in, then
    // encrypted in place.
    unit.resize(kVectorSize + comment.size() + kMacSize);
    std::memcpy(unit.data(), crypto.vector.data(), kVectorSize);
    std::memcpy(unit.data() + kVectorSize, comment.data(), comment.size());
    crypto.begin(unit.data());
    crypto.cipher.ZorvEncryptMac(unit.data() + kVectorSize, comment.size());
    crypto.cipher.ZorvMacFinal();
    std::memcpy(unit.data() + kVectorSize + comment.size(), crypto.cipher.MacValue(), kMacSize);
    crypto.advanceVector();
    return unit;
}

bool DecryptCommentUnit(const ArchiveCrypto& crypto, std::span<const std::uint8_t> unit, std::string& comment)
{
    if (unit.size() < kVectorSize + kMacSize)
        return false;
    // A unit of exactly the overhead size passes the check and yields an empty comment.
    const std::size_t length = unit.size() - kVectorSize - kMacSize;
    std::string text(reinterpret_cast<const char*>(unit.data() + kVectorSize), length);
    crypto.begin(unit.data());
    crypto.cipher.ZorvDecryptMac(reinterpret_cast<std::uint8_t*>(text.data()), length);
    crypto.cipher.ZorvMacFinal();
    const bool good = MacMatches(crypto.cipher.MacValue(), unit.data() + kVectorSize + length, kMacSize);
    if (good)
        comment.swap(text);
    // After a swap text holds the comment's former contents, so in both outcomes the bytes left
    // here are wiped.
    SecureZero(text.data(), text.size());
    return good;
}

std::int64_t CommentLength(std::int64_t commentPosition, std::int64_t nameBlockPosition)
{
    // Positions come from the archive; far-off values must not overflow into a length.
    std::int64_t difference = 0;
    std::int64_t length = 0;
    // The builtins return true on overflow. Example: comment at 1000 and name block at 1041 give
    // 41 minus the 36-byte overhead, 5.
    if (__builtin_sub_overflow(nameBlockPosition, commentPosition, &difference) ||
        __builtin_sub_overflow(difference, kUnitOverhead, &length))
        return -1;
    return length;
}

} // namespace zorv
