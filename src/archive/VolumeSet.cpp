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
namespace {

// Before a volume is overwritten, renamed or deleted; failures only mean the next step
// may fail, which that step reports.
void clearProtection(const std::string& path)
{
    if (pathExists(path))
        (void)clearProtectiveAttributes(path);
}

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
    if (s.file.isOpen())
        (void)s.file.close();
    s.baseName = baseName;
    s.volumeCount = volumeCount;
    s.volumeSize = volumeSize;
    s.currentVolume = -1;
}

bool VolumeSet::openVolume(Slot& slot, std::int64_t index, OpenMode mode)
{
    const std::string name = VolumeName(slot.baseName, index);
    if (mode == OpenMode::CreateTruncate)
        clearProtection(name);
    return !slot.file.open(name, mode);
}

bool VolumeSet::copyStub(File& target)
{
    std::uint8_t* a = m_buffers.a();
    if (!m_stub.bytes.empty()) {
        if (m_stub.bytes.size() < static_cast<std::size_t>(kStubLength))
            return false;
        for (std::int64_t done = 0; done < kStubLength;) {
            const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(kStubLength - done, kPieceSize));
            std::memcpy(a, m_stub.bytes.data() + done, n);
            if (target.write(a, n))
                return false;
            done += static_cast<std::int64_t>(n);
        }
        return true;
    }
    File executable;
    if (executable.open(m_stub.executablePath, OpenMode::Read) || executable.seek(m_stub.offset))
        return false;
    for (std::int64_t done = 0; done < kStubLength;) {
        const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(kStubLength - done, kPieceSize));
        if (executable.readFully(a, n) || target.write(a, n))
            return false;
        done += static_cast<std::int64_t>(n);
    }
    (void)executable.close();
    return true;
}

VolumeCreateResult VolumeSet::VolumeCreate(int slot, const std::string& name, std::int64_t volumeSize)
{
    WorkBufferWipe wipe(m_buffers);
    Slot& s = m_slots[slot];
    if (s.file.isOpen())
        (void)s.file.close();
    s.currentVolume = -1;
    s.baseName = name;
    // The stub and both header copies always lie in the main file.
    if (volumeSize < headerStart(m_shared.writingSelfDecrypting) + static_cast<std::int64_t>(kHeaderSpace))
        return VolumeCreateResult::Failed;
    if (pathExists(name)) {
        clearProtection(name);
        (void)deleteFile(name);
    }
    if (s.file.open(name, OpenMode::CreateTruncate))
        return VolumeCreateResult::Failed;
    s.volumeSize = volumeSize;
    s.volumeCount = 1;
    s.currentVolume = 0;
    // The header space is written as zeros; VolumeClose fills it in.
    std::memset(m_buffers.a(), 0, kHeaderSpace);
    bool written = !m_shared.writingSelfDecrypting || copyStub(s.file);
    if (written) {
        std::memset(m_buffers.a(), 0, kHeaderSpace);
        written = !s.file.write(m_buffers.a(), kHeaderSpace);
    }
    if (!written) {
        (void)s.file.close();
        s.currentVolume = -1;
        return VolumeCreateResult::Failed;
    }
    DeleteStaleVolumes(slot, 1, false);
    return VolumeCreateResult::Ok;
}

VolumeOpenResult VolumeSet::VolumeOpen(int slot, const std::string& name)
{
    WorkBufferWipe wipe(m_buffers);
    Slot& s = m_slots[slot];
    if (s.file.isOpen())
        (void)s.file.close();
    s.currentVolume = -1;
    s.baseName = name;
    if (s.file.open(name, OpenMode::Read))
        return VolumeOpenResult::OpenFailed;

    enum class CopyStatus { Good, ReadError, MacError };
    std::array<CopyStatus, 2> status{};
    std::uint8_t* copy = m_buffers.a();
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
            for (std::size_t k = 0; k < kVectorSize; ++k)
                m_crypto.vector[k] = static_cast<std::uint8_t>(m_crypto.vector[k] + copy[kVectorSize + k]);
        }
        ArchiveHeaderFields fields;
        const bool good = DecryptHeaderCopy(m_crypto, copy, fields) && fields.volumeSize > 0 &&
                          fields.volumeCount >= 1 &&
                          fields.volumeCount <= static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max());
        if (!good) {
            status[i] = CopyStatus::MacError;
            continue;
        }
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
    if (readErrors == 2)
        return VolumeOpenResult::BothReadErrors;
    if (readErrors == 0)
        return VolumeOpenResult::BothMacErrors;
    return VolumeOpenResult::ReadAndMacError;
}

VolumeCloseResult VolumeSet::VolumeClose(int slot, bool finalize)
{
    Slot& s = m_slots[slot];
    if (!finalize) {
        const bool closed = !s.file.isOpen() || !s.file.close();
        s.currentVolume = -1;
        return closed ? VolumeCloseResult::Ok : VolumeCloseResult::CloseFailed;
    }

    WorkBufferWipe wipe(m_buffers);
    VolumeCloseResult result = VolumeCloseResult::Ok;
    bool positioned = true;
    if (s.currentVolume != 0 || !s.file.isOpen()) {
        if (s.file.isOpen() && s.file.close())
            result = VolumeCloseResult::CloseFailed;
        s.currentVolume = 0;
        if (!openVolume(s, 0, OpenMode::ReadWrite)) {
            s.currentVolume = -1;
            return VolumeCloseResult::HeaderWriteFailed;
        }
    }
    if (s.file.seek(headerStart(m_shared.writingSelfDecrypting))) {
        result = VolumeCloseResult::HeaderWriteFailed;
        positioned = false;
    }
    if (positioned) {
        ArchiveHeaderFields fields;
        fields.compressed = m_shared.compressed;
        fields.volumeSize = s.volumeSize;
        fields.volumeCount = static_cast<std::uint32_t>(s.volumeCount);
        fields.nameBlockPosition = m_shared.nameBlockPosition;
        fields.commentPosition = m_shared.commentPosition;
        for (int i = 0; i < 2; ++i) {
            EncryptHeaderCopy(m_crypto, m_crypto.vector.data(), fields, m_buffers.a());
            const bool written = !s.file.write(m_buffers.a(), kHeaderCopySize);
            m_crypto.advanceVector();
            if (!written) {
                result = VolumeCloseResult::HeaderWriteFailed;
                break;
            }
        }
    }
    if (s.file.close() && result == VolumeCloseResult::Ok)
        result = VolumeCloseResult::CloseFailed;
    s.currentVolume = -1;
    if (result != VolumeCloseResult::HeaderWriteFailed) {
        for (std::int32_t n = 0; n < s.volumeCount; ++n)
            (void)setReadOnlyArchive(VolumeName(s.baseName, n));
    }
    return result;
}

VolumeIoResult VolumeSet::VolumeWrite(int slot, const void* data, std::size_t length, bool createNext)
{
    Slot& s = m_slots[slot];
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    while (length > 0) {
        if (!s.file.isOpen())
            return VolumeIoResult::Failed;
        const Result<std::int64_t> position = s.file.tell();
        if (!position || *position > s.volumeSize)
            return VolumeIoResult::Failed;
        const std::int64_t room = s.volumeSize - *position;
        if (static_cast<std::uint64_t>(room) >= length)
            return s.file.write(bytes, length) ? VolumeIoResult::Failed : VolumeIoResult::Ok;
        if (room > 0 && s.file.write(bytes, static_cast<std::size_t>(room)))
            return VolumeIoResult::Failed;
        bytes += room;
        length -= static_cast<std::size_t>(room);
        (void)s.file.close();
        if (s.currentVolume == std::numeric_limits<std::int32_t>::max())
            return VolumeIoResult::Failed;
        ++s.currentVolume;
        const bool isNew = s.currentVolume >= s.volumeCount;
        if (!openVolume(s, s.currentVolume, createNext || isNew ? OpenMode::CreateTruncate : OpenMode::ReadWrite))
            return VolumeIoResult::Failed;
        if (isNew)
            s.volumeCount = s.currentVolume + 1;
    }
    return VolumeIoResult::Ok;
}

VolumeIoResult VolumeSet::VolumeRead(int slot, void* data, std::size_t length)
{
    Slot& s = m_slots[slot];
    auto* bytes = static_cast<std::uint8_t*>(data);
    while (length > 0) {
        if (!s.file.isOpen())
            return VolumeIoResult::Failed;
        const Result<std::int64_t> position = s.file.tell();
        if (!position || *position > s.volumeSize)
            return VolumeIoResult::Failed;
        const std::int64_t room = s.volumeSize - *position;
        if (static_cast<std::uint64_t>(room) >= length)
            return s.file.readFully(bytes, length) ? VolumeIoResult::Failed : VolumeIoResult::Ok;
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

std::int64_t VolumeSet::VolumeTell(int slot)
{
    Slot& s = m_slots[slot];
    if (s.currentVolume < 0 || !s.file.isOpen())
        return -1;
    const Result<std::int64_t> position = s.file.tell();
    std::int64_t base = 0;
    if (!position || !multiplyFits(s.currentVolume, s.volumeSize, base) ||
        *position > std::numeric_limits<std::int64_t>::max() - base)
        return -1;
    return base + *position;
}

VolumeSeekResult VolumeSet::VolumeSeek(int slot, bool forWriting, std::int64_t offset)
{
    Slot& s = m_slots[slot];
    if (s.currentVolume < 0 || offset < 0 || s.volumeSize <= 0)
        return VolumeSeekResult::Failed;
    // A slot whose volume could not be opened (a failed crossing) still knows where it
    // stands; it reopens below instead of failing for good.
    if (s.file.isOpen() && VolumeTell(slot) == offset)
        return VolumeSeekResult::Ok;
    VolumePosition target = LocateOffset(offset, s.volumeSize);
    // The end of a full last volume is the end of what was written; the volume after
    // it does not exist yet, since writing never creates an empty volume.
    const bool endOfFullVolume = target.volume == s.volumeCount && target.position == 0 && target.volume > 0;
    if (endOfFullVolume) {
        target.volume -= 1;
        target.position = s.volumeSize;
    }
    if (target.volume >= s.volumeCount)
        return VolumeSeekResult::Failed;
    if (target.volume != s.currentVolume || !s.file.isOpen()) {
        if (s.file.isOpen() && s.file.close())
            return VolumeSeekResult::Failed;
        s.currentVolume = static_cast<std::int32_t>(target.volume);
        if (!openVolume(s, target.volume, forWriting ? OpenMode::ReadWrite : OpenMode::Read))
            return VolumeSeekResult::Failed;
    }
    if (endOfFullVolume) {
        // Only the end of a volume that really is full; past a shorter one lies nothing.
        const Result<std::int64_t> length = s.file.size();
        if (!length || *length != s.volumeSize)
            return VolumeSeekResult::Failed;
    }
    return s.file.seek(target.position) ? VolumeSeekResult::Failed : VolumeSeekResult::Ok;
}

std::int64_t VolumeSet::VolumeTotalLength(int slot)
{
    Slot& s = m_slots[slot];
    if (s.volumeCount < 1)
        return -1;
    std::int64_t base = 0;
    if (!multiplyFits(s.volumeCount - 1, s.volumeSize, base))
        return -1;
    Result<std::int64_t> lastLength = std::int64_t{0};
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

VolumeTruncateResult VolumeSet::VolumeTruncate(int slot)
{
    Slot& s = m_slots[slot];
    if (!s.file.isOpen() || s.file.truncate())
        return VolumeTruncateResult::EndNotSet;
    for (std::int32_t n = s.currentVolume + 1; n < s.volumeCount; ++n) {
        const std::string name = VolumeName(s.baseName, n);
        clearProtection(name);
        // A volume that is already gone (an earlier cut-back deleted it before failing
        // on a later one) is what this step wants; only a volume that stays is a failure.
        const std::error_code error = deleteFile(name);
        if (error && error != std::errc::no_such_file_or_directory)
            return VolumeTruncateResult::VolumeNotDeleted;
    }
    s.volumeCount = s.currentVolume + 1;
    return VolumeTruncateResult::Ok;
}

VolumeDeleteResult VolumeSet::VolumeDeleteAll(int slot)
{
    Slot& s = m_slots[slot];
    if (s.file.isOpen())
        (void)s.file.close();
    s.currentVolume = -1;
    VolumeDeleteResult result = VolumeDeleteResult::Ok;
    for (std::int32_t n = 0; n < s.volumeCount; ++n) {
        const std::string name = VolumeName(s.baseName, n);
        clearProtection(name);
        if (deleteFile(name))
            result = VolumeDeleteResult::SomeNotDeleted;
    }
    return result;
}

VolumeRenameResult VolumeSet::VolumeRenameAll(int fromSlot, int toSlot)
{
    const Slot& from = m_slots[fromSlot];
    const std::int32_t count = from.volumeCount;
    const auto sourceName = [&](std::int32_t n) { return VolumeName(from.baseName, n); };
    const auto targetName = [&](std::int32_t n) {
        return toSlot == kTemporaryNames ? TemporaryVolumeName(sourceName(n)) : VolumeName(m_slots[toSlot].baseName, n);
    };
    const auto move = [](const std::string& source, const std::string& target) {
        clearProtection(source);
        if (pathExists(target)) {
            clearProtection(target);
            (void)deleteFile(target);
        }
        if (renamePath(source, target))
            return false;
        (void)setReadOnlyArchive(target);
        return true;
    };

    std::int32_t renamed = 0;
    while (renamed < count && move(sourceName(renamed), targetName(renamed)))
        ++renamed;
    if (renamed < count) {
        // The volume whose rename failed lost its protection on the way; it is finished.
        (void)setReadOnlyArchive(sourceName(renamed));
        for (std::int32_t n = renamed - 1; n >= 0; --n)
            (void)move(targetName(n), sourceName(n));
        return VolumeRenameResult::RolledBack;
    }
    if (toSlot == kTemporaryNames)
        DeleteStaleVolumes(fromSlot, count, true);
    else
        DeleteStaleVolumes(toSlot, count, false);
    return VolumeRenameResult::Ok;
}

void VolumeSet::DeleteStaleVolumes(int slot, std::int64_t first, bool temporaryNames)
{
    const std::string& base = m_slots[slot].baseName;
    for (std::int64_t n = first;; ++n) {
        const std::string volume = VolumeName(base, n);
        const std::string name = temporaryNames ? TemporaryVolumeName(volume) : volume;
        if (!pathExists(name))
            return;
        clearProtection(name);
        (void)deleteFile(name);
    }
}

} // namespace zorv
