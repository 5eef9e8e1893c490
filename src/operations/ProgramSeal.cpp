/*
 * Reads, checks and builds the trailer that locates the decrypting stub inside the program's own
 * file. ReadProgramSeal accepts the last kProgramSealSize bytes only when the magic matches and
 * the stub offset agrees with the file size. CheckProgramIntegrity recomputes the SealMac over
 * every byte before the seal and compares it with the stored one, and MakeProgramSeal writes the
 * same layout at build time, so both sides must agree on the magic at byte 0, the offset at byte 8
 * and the MAC at byte 16.
 */
#include "operations/ProgramSeal.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "archive/ArchiveConstants.h"
#include "cipher/ZorvCipher.h"
#include "interaction/Interaction.h"
#include "operations/SealMac.h"
#include "platform/File.h"

namespace zorv {

namespace {

constexpr char kSealMagic[8] = {'Z', 'O', 'R', 'V', 'S', 'E', 'A', 'L'};
// Reading in 64 KiB pieces keeps memory bounded however large the program file is.
constexpr std::size_t kSealPieceSize = 1 << 16;

std::int64_t readLittleEndian64(const std::uint8_t* bytes)
{
    std::uint64_t value = 0;
    // Builds from the highest byte down, so bytes[0] ends up in the low 8 bits: 01 00 00 00 00 00
    // 00 00 gives 1.
    for (int i = 7; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return static_cast<std::int64_t>(value);
}

} // namespace

std::optional<ProgramSeal> ReadProgramSeal(const std::string& executable)
{
    File file;
    if (file.open(executable, OpenMode::Read))
        return std::nullopt;
    const Result<std::int64_t> size = file.size();
    std::array<std::uint8_t, kProgramSealSize> bytes{};
    // A file shorter than a seal plus a stub cannot hold both and counts as having no seal; a
    // failed size, seek or read gives nothing as well.
    if (!size || *size < static_cast<std::int64_t>(kProgramSealSize) + kStubLength ||
        file.seek(*size - static_cast<std::int64_t>(kProgramSealSize)) || file.readFully(bytes.data(), bytes.size()))
        return std::nullopt;
    if (std::memcmp(bytes.data(), kSealMagic, sizeof kSealMagic) != 0)
        return std::nullopt;
    ProgramSeal seal;
    seal.stubOffset = readLittleEndian64(bytes.data() + 8);
    // Bytes 16 to 35 hold the MAC; the last 4 bytes of the seal are not read.
    std::copy_n(bytes.data() + 16, 20, seal.mac);
    // The stub must end exactly where the seal begins, so bytes appended after the seal fail here:
    // an offset of 1000 needs a file of exactly 1000 + kStubLength + 40 bytes.
    if (seal.stubOffset < 0 || seal.stubOffset + kStubLength + static_cast<std::int64_t>(kProgramSealSize) != *size)
        return std::nullopt;
    return seal;
}

StubSource StubOf(const std::string& executable, const ProgramSeal& seal)
{
    return StubSource{executable, seal.stubOffset, {}};
}

ProgramIntegrity CheckProgramIntegrity(const std::string& executable, const ProgramSeal& seal)
{
    File file;
    if (file.open(executable, OpenMode::Read))
        return ProgramIntegrity::Unreadable;
    SealMac mac;
    std::vector<std::uint8_t> piece(kSealPieceSize);
    // left starts at stubOffset + kStubLength, exactly the bytes before the seal, read from the
    // start of the file; a short read gives Unreadable rather than Damaged.
    for (std::int64_t left = seal.stubOffset + kStubLength; left > 0;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(left, kSealPieceSize));
        if (file.readFully(piece.data(), n))
            return ProgramIntegrity::Unreadable;
        mac.add(piece.data(), n);
        left -= static_cast<std::int64_t>(n);
    }
    const std::array<std::uint8_t, 20> computed = mac.finish();
    return ConstantTimeEqual(computed.data(), seal.mac, computed.size()) ? ProgramIntegrity::Intact
                                                                         : ProgramIntegrity::Damaged;
}

void ReportProgramIntegrity(Interaction& port, const std::string& executable, ProgramIntegrity integrity)
{
    // Intact gets no message.
    if (integrity == ProgramIntegrity::Unreadable)
        port.ShowMessageBox("No access in reading from file " + executable +
                                " to compute the MAC self-checksum of this copy of the application. The file could "
                                "have been corrupted. To be sure the application works correctly, reinstall it.",
                            kButtonOk, MessageKind::Error);
    else if (integrity == ProgramIntegrity::Damaged)
        port.ShowMessageBox("MAC: Error - This copy of the application " + executable +
                                " was corrupted. The file could have been changed e.g. by a virus. To be sure the "
                                "application works correctly, reinstall it.",
                            kButtonOk, MessageKind::Error);
}

std::vector<std::uint8_t> MakeProgramSeal(const std::vector<std::uint8_t>& programAndStub, std::int64_t stubOffset)
{
    SealMac mac;
    mac.add(programAndStub.data(), programAndStub.size());
    const std::array<std::uint8_t, 20> value = mac.finish();
    // Zero-filled, so bytes 36 to 39 stay zero.
    std::vector<std::uint8_t> seal(kProgramSealSize, 0);
    std::memcpy(seal.data(), kSealMagic, sizeof kSealMagic);
    // Writes the offset little-endian, the inverse of readLittleEndian64.
    for (int i = 0; i < 8; ++i)
        seal[8 + static_cast<std::size_t>(i)] =
            static_cast<std::uint8_t>(static_cast<std::uint64_t>(stubOffset) >> (8 * i));
    std::copy(value.begin(), value.end(), seal.begin() + 16);
    return seal;
}

} // namespace zorv
