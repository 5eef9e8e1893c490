/*
 * Writes and checks the 64-byte seal at the end of the decrypting stub. SealStub puts the magic
 * and the part table into the zeroed tail, then takes the SealMac over everything before the MAC
 * field and stores it there. StubSealIntact recomputes that MAC and compares it. LoadCheckedStub
 * gets the stub from memory or from a file and keeps the bytes only when the seal holds.
 */
#include "operations/StubSeal.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "archive/ArchiveConstants.h"
#include "cipher/ZorvCipher.h"
#include "operations/SealMac.h"
#include "platform/File.h"

namespace zorv {

namespace {

// The seal starts 64 bytes before the end. Its MAC field lies 40 bytes in, after the 8-byte magic
// and the 32-byte table.
constexpr std::size_t kSealAt = static_cast<std::size_t>(kStubLength) - kStubSealSize;
// The MAC covers everything before it, the magic and the part table included.
constexpr std::size_t kMacCovers = kSealAt + kStubSealMacAt;

std::array<std::uint8_t, 20> macOf(std::span<const std::uint8_t> stub)
{
    SealMac mac;
    mac.add(stub.data(), kMacCovers);
    return mac.finish();
}

// Little-endian: 0x01020304 is stored as 04 03 02 01.
void putU32(std::uint8_t* at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void putPart(std::uint8_t* at, const StubPart& part)
{
    putU32(at, part.offset);
    putU32(at + 4, part.packedLength);
    putU32(at + 8, part.length);
    putU32(at + 12, part.crc);
}

} // namespace

bool SealStub(std::vector<std::uint8_t>& stub, const StubParts& parts)
{
    // A stub that is already sealed, or whose code reaches into the tail, has nonzero bytes there
    // and is refused.
    if (stub.size() != static_cast<std::size_t>(kStubLength) ||
        std::any_of(stub.begin() + static_cast<std::ptrdiff_t>(kSealAt), stub.end(),
                    [](std::uint8_t byte) { return byte != 0; }))
        return false;
    std::uint8_t* seal = stub.data() + kSealAt;
    std::memcpy(seal, kStubSealMagic, kStubSealMagicSize);
    putPart(seal + kStubSealMagicSize, parts.terminal);
    putPart(seal + kStubSealMagicSize + 16, parts.window);
    // The MAC is taken only after the magic and table are written, because it covers them.
    const std::array<std::uint8_t, 20> mac = macOf(stub);
    std::copy(mac.begin(), mac.end(), seal + kStubSealMacAt);
    return true;
}

bool StubSealIntact(std::span<const std::uint8_t> stub)
{
    if (stub.size() != static_cast<std::size_t>(kStubLength))
        return false;
    const std::uint8_t* seal = stub.data() + kSealAt;
    if (std::memcmp(seal, kStubSealMagic, kStubSealMagicSize) != 0)
        return false;
    const std::array<std::uint8_t, 20> mac = macOf(stub);
    // Beyond the MAC, the last 4 bytes must still be zero.
    return ConstantTimeEqual(mac.data(), seal + kStubSealMacAt, mac.size()) &&
           std::all_of(seal + kStubSealMacAt + mac.size(), seal + kStubSealSize,
                       [](std::uint8_t byte) { return byte == 0; });
}

StubLoad LoadCheckedStub(const StubSource& source, std::vector<std::uint8_t>& bytes)
{
    bytes.assign(static_cast<std::size_t>(kStubLength), 0);
    // Bytes held in memory take precedence over the file. Of a longer buffer only the first
    // kStubLength bytes are used.
    if (!source.bytes.empty()) {
        if (source.bytes.size() < bytes.size())
            return StubLoad::Damaged;
        std::copy_n(source.bytes.begin(), bytes.size(), bytes.begin());
    } else {
        File file;
        if (file.open(source.executablePath, OpenMode::Read) || file.seek(source.offset) ||
            file.readFully(bytes.data(), bytes.size())) {
            bytes.clear();
            return StubLoad::Unreadable;
        }
    }
    if (StubSealIntact(bytes))
        return StubLoad::Intact;
    // On any failure bytes is left empty, so a partial or damaged stub is never handed on.
    bytes.clear();
    return StubLoad::Damaged;
}

std::string StubProblemText(StubLoad problem, const std::string& file)
{
    // Any result other than Unreadable gets the damaged text.
    if (problem == StubLoad::Unreadable)
        return "The decrypting program for self-decrypting archives cannot be read from file " + file +
               ". Self-decrypting archive was not created";
    return "MAC: Error - The decrypting program for self-decrypting archives in file " + file +
           " was corrupted. Self-decrypting archive was not created. To be sure the application works correctly, "
           "reinstall it.";
}

} // namespace zorv
