/*
 * Reads, writes and positions an archive spread over numbered volume files of one fixed size, with
 * one open file per slot. Each slot keeps the base name, the volume count and size, and the number
 * of the volume whose file is open, or -1 when none is. An absolute offset is the volume number
 * times the volume size plus the position in that file. VolumeOpen decrypts the two header copies
 * of the main file to learn this geometry and the shared header fields. Reads cross into the next
 * volume as each one ends, and seeks reopen whichever volume holds the target.
 */
#include "archive/VolumeSet.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "archive/ArchiveHeader.h"
#include "archive/VolumeNames.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"

namespace zorv {

void VolumeSet::clearProtection(const std::string& path)
{
    // Missing files are skipped and a failure to clear is ignored; the open or delete that follows
    // reports its own failure.
    if (pathExists(path))
        (void)clearProtectiveAttributes(path);
}

namespace {

bool multiplyFits(std::int64_t a, std::int64_t b, std::int64_t& product)
{
    return !__builtin_mul_overflow(a, b, &product);
}

} // namespace

VolumeSet::VolumeSet(ArchiveCrypto crypto, WorkBuffers& buffers) : m_crypto(crypto), m_buffers(buffers) {}

VolumeSet::~VolumeSet() = default;

void VolumeSet::assignSlot(int slot, const std::string& baseName, std::int32_t volumeCount, std::int64_t volumeSize)
{
    Slot& s = m_slots[slot];
    (void)land(slot);
    if (s.file.isOpen())
        (void)s.file.close();
    s.baseName = baseName;
    s.volumeCount = volumeCount;
    s.volumeSize = volumeSize;
    // -1 marks that no volume of the slot is open; VolumeSeek then fails and VolumeTell returns
    // -1.
    s.currentVolume = -1;
}

bool VolumeSet::openVolume(Slot& slot, std::int64_t index, OpenMode mode)
{
    const std::string name = VolumeName(slot.baseName, index);
    // Protective attributes are cleared only before a create-and-truncate open; File::open reports
    // failure with a true result, so this returns true on success.
    if (mode == OpenMode::CreateTruncate)
        clearProtection(name);
    return !slot.file.open(name, mode);
}

VolumeOpenResult VolumeSet::VolumeOpen(int slot, const std::string& name)
{
    WorkBufferWipe wipe(m_buffers);
    Slot& s = m_slots[slot];
    (void)land(slot);
    if (s.file.isOpen())
        (void)s.file.close();
    s.currentVolume = -1;
    s.baseName = name;
    if (s.file.open(name, OpenMode::Read))
        return VolumeOpenResult::OpenFailed;

    enum class CopyStatus { Good, ReadError, MacError, Impossible };
    std::array<CopyStatus, 2> status{};
    m_shared.headerDamage = {};
    std::uint8_t* copy = m_buffers.a();
    // The header copies lie one after the other from headerStart, which depends on whether a
    // self-decrypting archive is being opened.
    const std::int64_t start = headerStart(m_shared.openingSelfDecrypting);
    for (int i = 0; i < 2; ++i) {
        const std::int64_t position = start + static_cast<std::int64_t>(kHeaderCopySize) * i;
        // A fresh handle stands at 0, where copy 0 of a standard archive begins.
        const bool positioned = (i == 0 && position == 0) || !s.file.seek(position);
        if (!positioned || s.file.readFully(copy, kHeaderCopySize)) {
            status[i] = CopyStatus::ReadError;
            continue;
        }
        if (i == 0) {
            // Only copy 0 adds its bytes after the first vector-sized block into the running
            // vector, byte by byte modulo 256, before it is decrypted; copy 1 is then decrypted
            // under the vector as changed.
            for (std::size_t k = 0; k < kVectorSize; ++k)
                m_crypto.vector[k] = static_cast<std::uint8_t>(m_crypto.vector[k] + copy[kVectorSize + k]);
        }
        ArchiveHeaderFields fields;
        if (!DecryptHeaderCopy(m_crypto, copy, fields)) {
            status[i] = CopyStatus::MacError;
            continue;
        }
        if (const HeaderDamage damage = FindHeaderDamage(fields); damage.field != ImpossibleHeaderField::None) {
            status[i] = CopyStatus::Impossible;
            m_shared.headerDamage = damage;
            continue;
        }
        // When both copies are good, the fields of copy 1 are the ones kept because it is read
        // last.
        status[i] = CopyStatus::Good;
        m_shared.compressed = fields.compressed;
        m_shared.nameBlockPosition = fields.nameBlockPosition;
        m_shared.commentPosition = fields.commentPosition;
        s.volumeSize = fields.volumeSize;
        s.volumeCount = static_cast<std::int32_t>(fields.volumeCount);
        s.currentVolume = 0;
    }

    const int good = static_cast<int>(std::count(status.begin(), status.end(), CopyStatus::Good));
    const int readErrors = static_cast<int>(std::count(status.begin(), status.end(), CopyStatus::ReadError));
    if (good == 2)
        return VolumeOpenResult::Ok;
    if (good == 1)
        return VolumeOpenResult::OneCopyGood;
    (void)s.file.close();
    s.currentVolume = -1;
    if (std::count(status.begin(), status.end(), CopyStatus::Impossible) > 0)
        return VolumeOpenResult::Damaged;
    if (readErrors == 2)
        return VolumeOpenResult::BothReadErrors;
    // No good copy, no impossible copy and no read error leaves two MAC errors.
    if (readErrors == 0)
        return VolumeOpenResult::BothMacErrors;
    return VolumeOpenResult::ReadAndMacError;
}

bool VolumeSet::standing(Slot& s, std::int64_t& position, std::int64_t& room)
{
    if (!s.file.isOpen())
        return false;
    const Result<std::int64_t> at = s.file.tell();
    // A handle standing past the volume size counts as a failure rather than giving negative room.
    if (!at || *at > s.volumeSize)
        return false;
    position = *at;
    room = s.volumeSize - position;
    return true;
}

VolumeCloseResult VolumeSet::VolumeClose(int slot)
{
    Slot& s = m_slots[slot];
    const bool settled = settle(slot);
    // The file is closed even when settle failed; the result is Ok only when both succeed,
    // File::close reporting failure with a true result.
    const bool closed = (!s.file.isOpen() || !s.file.close()) && settled;
    s.currentVolume = -1;
    return closed ? VolumeCloseResult::Ok : VolumeCloseResult::CloseFailed;
}

VolumeIoResult VolumeSet::VolumeRead(int slot, void* data, std::size_t length)
{
    Slot& s = m_slots[slot];
    if (!settle(slot))
        return VolumeIoResult::Failed;
    auto* bytes = static_cast<std::uint8_t*>(data);
    // Example: with volume size 1000, standing at 900 and reading 250 reads 100 bytes, closes that
    // volume, opens the next at its start and reads the other 150 there.
    while (length > 0) {
        std::int64_t position = 0;
        std::int64_t room = 0;
        if (!standing(s, position, room))
            return VolumeIoResult::Failed;
        if (static_cast<std::uint64_t>(room) >= length)
            return s.file.readFully(bytes, length) ? VolumeIoResult::Failed : VolumeIoResult::Ok;
        // With room 0 the handle is at the very end of the volume; nothing is read and the loop
        // moves on to the next volume.
        if (room > 0 && s.file.readFully(bytes, static_cast<std::size_t>(room)))
            return VolumeIoResult::Failed;
        bytes += room;
        length -= static_cast<std::size_t>(room);
        (void)s.file.close();
        // Only the volumes this archive has; a stray file further on is not part of it.
        if (s.currentVolume + 1 >= s.volumeCount)
            return VolumeIoResult::Failed;
        ++s.currentVolume;
        if (!openVolume(s, s.currentVolume, OpenMode::Read))
            return VolumeIoResult::Failed;
    }
    return VolumeIoResult::Ok;
}

std::int64_t VolumeSet::writtenEnd(Slot& s)
{
    if (s.currentVolume < 0 || !s.file.isOpen())
        return -1;
    const Result<std::int64_t> position = s.file.tell();
    std::int64_t base = 0;
    // -1 when no volume is open or the absolute offset would not fit in 64 bits.
    if (!position || !multiplyFits(s.currentVolume, s.volumeSize, base) ||
        *position > std::numeric_limits<std::int64_t>::max() - base)
        return -1;
    return base + *position;
}

std::int64_t VolumeSet::VolumeTell(int slot)
{
    return writtenEnd(m_slots[slot]);
}

VolumeSeekResult VolumeSet::VolumeSeek(int slot, bool forWriting, std::int64_t offset)
{
    Slot& s = m_slots[slot];
    if (!land(slot) || s.currentVolume < 0 || offset < 0 || s.volumeSize <= 0 || !settle(slot))
        return VolumeSeekResult::Failed;
    // A slot whose volume could not be opened (a failed crossing) still knows where it
    // stands; it reopens below instead of failing for good.
    if (s.file.isOpen() && VolumeTell(slot) == offset)
        return VolumeSeekResult::Ok;
    VolumePosition target = LocateOffset(offset, s.volumeSize);
    // The end of a full last volume is the end of what was written; the volume after
    // it does not exist yet, since writing never creates an empty volume.
    const bool endOfFullVolume = target.volume == s.volumeCount && target.position == 0 && target.volume > 0;
    // Example: three volumes of 1000 bytes and offset 3000 give volume 3, position 0, which
    // becomes volume 2, position 1000.
    if (endOfFullVolume) {
        target.volume -= 1;
        target.position = s.volumeSize;
    }
    if (target.volume >= s.volumeCount)
        return VolumeSeekResult::Failed;
    if (target.volume != s.currentVolume || !s.file.isOpen()) {
        if (s.file.isOpen() && s.file.close())
            return VolumeSeekResult::Failed;
        // Recorded before the open, so a failed open leaves the slot at the target volume with its
        // file closed.
        s.currentVolume = static_cast<std::int32_t>(target.volume);
        if (!openVolume(s, target.volume, forWriting ? OpenMode::ReadWrite : OpenMode::Read))
            return VolumeSeekResult::Failed;
    }
    if (endOfFullVolume) {
        // Only the end of a volume that really is full; past a shorter one lies nothing.
        const Result<std::int64_t> length = s.file.size();
        // So offset 3000 in the example is accepted only when volume 2 holds exactly 1000 bytes.
        if (!length || *length != s.volumeSize)
            return VolumeSeekResult::Failed;
    }
    return s.file.seek(target.position) ? VolumeSeekResult::Failed : VolumeSeekResult::Ok;
}

std::int64_t VolumeSet::VolumeTotalLength(int slot)
{
    Slot& s = m_slots[slot];
    if (!land(slot) || s.volumeCount < 1 || !settle(slot))
        return -1;
    std::int64_t base = 0;
    // Every volume before the last is taken to be full: three volumes of 1000 with a last one of
    // 420 bytes give 2420.
    if (!multiplyFits(s.volumeCount - 1, s.volumeSize, base))
        return -1;
    Result<std::int64_t> lastLength = std::int64_t{0};
    // The open handle is used when it is the last volume; otherwise the last volume is opened only
    // to read its size.
    if (s.currentVolume == s.volumeCount - 1 && s.file.isOpen()) {
        lastLength = s.file.size();
    } else {
        File last;
        if (last.open(VolumeName(s.baseName, s.volumeCount - 1), OpenMode::Read))
            return -1;
        lastLength = last.size();
        (void)last.close();
    }
    if (!lastLength || *lastLength > std::numeric_limits<std::int64_t>::max() - base)
        return -1;
    return base + *lastLength;
}

VolumeDeleteResult VolumeSet::VolumeDeleteAll(int slot)
{
    Slot& s = m_slots[slot];
    (void)land(slot);
    if (s.file.isOpen())
        (void)s.file.close();
    s.currentVolume = -1;
    VolumeDeleteResult result = VolumeDeleteResult::Ok;
    for (std::int32_t n = 0; n < s.volumeCount; ++n) {
        const std::string name = VolumeName(s.baseName, n);
        clearProtection(name);
        // Deletion goes on past a failure so that every volume is tried; deleteFile reports
        // failure with a true result.
        if (deleteFile(name))
            result = VolumeDeleteResult::SomeNotDeleted;
    }
    return result;
}

} // namespace zorv
