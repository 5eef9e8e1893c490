/*
 * Writes an archive's volumes for each slot, either directly or through that slot's write-behind
 * state. With gathering off, VolumeWrite goes straight to writeVolumes, which fills the current
 * volume up to the room standing reports and then opens the next volume. With gathering on, writes
 * are copied into the gathered half of the slot's block; when that half is full, flushBehind swaps
 * halves and hands the full one to a WriteBehind thread. Every operation on a slot first calls
 * land (wait for the write in flight) or settle (land, then write what is gathered), so the caller
 * and the thread never use the slot's file at once. VolumeCreate reserves zeroed header space, and
 * VolumeFinalize later fills it.
 */
#include "archive/write/VolumeSetWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <system_error>

#include "archive/ArchiveHeader.h"
#include "archive/VolumeNames.h"
#include "archive/write/WriteBehind.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"

namespace zorv {

VolumeSetWriter::VolumeSetWriter(ArchiveCrypto crypto, WorkBuffers& buffers) : VolumeSet(crypto, buffers) {}

// The threads writing behind finish before the slots' files close.
VolumeSetWriter::~VolumeSetWriter() = default;

bool VolumeSetWriter::land(int slot)
{
    // A failure stays recorded in g.failed and makes every later land return false, until
    // VolumeGather clears it.
    Gathering& g = m_gathering[slot];
    if (g.behind && g.behind->inFlight()) {
        if (!g.behind->land())
            g.failed = true;
        // The in-flight half is emptied whether the write succeeded or failed, so flushBehind can
        // reuse it as the next gathering area.
        g.inFlight.size = 0;
    }
    return !g.failed;
}

bool VolumeSetWriter::landAll()
{
    // land is called before the && so that every slot is landed even after one has failed.
    bool landed = true;
    for (int slot = 0; slot < static_cast<int>(m_slots.size()); ++slot)
        landed = land(slot) && landed;
    return landed;
}

bool VolumeSetWriter::settle(int slot)
{
    // Landing first also returns false while an earlier failure is still recorded, so a stuck slot
    // writes nothing more.
    if (!land(slot))
        return false;
    Gathering& g = m_gathering[slot];
    if (g.gathered.size == 0)
        return true;
    std::size_t reached = 0;
    // Gathered bytes only ever come from writes that create the next volume afresh, so they go out
    // with createNext true. Their failure is kept only as g.failed; reached is not used.
    g.failed = writeVolumes(m_slots[slot], g.gathered.bytes, g.gathered.size, true, reached) != VolumeIoResult::Ok;
    g.gathered.size = 0;
    return !g.failed;
}

std::int64_t VolumeSetWriter::VolumeTell(int slot)
{
    const Gathering& g = m_gathering[slot];
    if (g.failed)
        return -1;
    // While gathered bytes are on their way, the file belongs to the thread writing them.
    const std::int64_t end = g.behind && g.behind->inFlight() ? g.inFlightEnd : writtenEnd(m_slots[slot]);
    const auto gathered = static_cast<std::int64_t>(g.gathered.size);
    // A negative end, or a sum that would pass the int64 maximum, is reported as -1, the same as a
    // failure.
    if (end < 0 || end > std::numeric_limits<std::int64_t>::max() - gathered)
        return -1;
    return end + gathered;
}

VolumeIoResult VolumeSetWriter::writeVolumes(Slot& s, const std::uint8_t* bytes, std::size_t length, bool createNext,
                                             std::size_t& reached)
{
    // Each pass writes min(room, length) into the current volume, then moves on. Example: with
    // room 100 and length 250, it writes 100, opens the next volume, and writes the rest there. A
    // room of 0 skips straight to the next volume.
    reached = 0;
    while (length > 0) {
        std::int64_t position = 0;
        std::int64_t room = 0;
        if (!standing(s, position, room))
            return VolumeIoResult::Failed;
        const std::size_t part = static_cast<std::uint64_t>(room) >= length ? length : static_cast<std::size_t>(room);
        if (part > 0 && s.file.write(bytes, part)) {
            // A write that failed part of the way may still have moved the position.
            const Result<std::int64_t> after = s.file.tell();
            // Only bytes that tell shows past the start are counted, capped at this volume's room.
            if (after && *after > position)
                reached += static_cast<std::size_t>(std::min<std::int64_t>(*after - position, room));
            return VolumeIoResult::Failed;
        }
        reached += part;
        bytes += part;
        length -= part;
        // Returning before the next volume is opened means no volume is ever created empty when a
        // write exactly fills one.
        if (length == 0)
            return VolumeIoResult::Ok;
        (void)s.file.close();
        // Volume numbers stop at the int32 maximum instead of wrapping around.
        if (s.currentVolume == std::numeric_limits<std::int32_t>::max())
            return VolumeIoResult::Failed;
        ++s.currentVolume;
        // A volume past the known count must be created. A known one is truncated only when
        // createNext is set; otherwise it is opened to be overwritten in place.
        const bool isNew = s.currentVolume >= s.volumeCount;
        if (!openVolume(s, s.currentVolume, createNext || isNew ? OpenMode::CreateTruncate : OpenMode::ReadWrite))
            return VolumeIoResult::Failed;
        if (isNew)
            s.volumeCount = s.currentVolume + 1;
    }
    return VolumeIoResult::Ok;
}

bool VolumeSetWriter::copyStub(File& target)
{
    // Buffer a is the staging buffer for both sources, in pieces of at most kPieceSize.
    std::uint8_t* a = m_buffers.a();
    if (!m_stub.bytes.empty()) {
        // An in-memory stub is used when it is non-empty, and it must hold at least kStubLength
        // bytes.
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

VolumeCreateResult VolumeSetWriter::VolumeCreate(int slot, const std::string& name, std::int64_t volumeSize)
{
    // The slot's earlier write is landed and its file is closed first. currentVolume stays -1
    // until the new main file is open, so a failure before then leaves no volume marked as open.
    WorkBufferWipe wipe(m_buffers);
    Slot& s = m_slots[slot];
    (void)land(slot);
    if (s.file.isOpen())
        (void)s.file.close();
    s.currentVolume = -1;
    s.baseName = name;
    // The stub and both header copies always lie in the main file.
    if (volumeSize < headerStart(m_shared.writingSelfDecrypting) + static_cast<std::int64_t>(kHeaderSpace))
        return VolumeCreateResult::Failed;
    // Protection is cleared on an existing file of that name so that it can be deleted before it
    // is created afresh.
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
        // copyStub has used buffer a for the stub bytes, so the buffer is zeroed again before the
        // header space is written from it.
        std::memset(m_buffers.a(), 0, kHeaderSpace);
        written = !s.file.write(m_buffers.a(), kHeaderSpace);
    }
    if (!written) {
        (void)s.file.close();
        s.currentVolume = -1;
        return VolumeCreateResult::Failed;
    }
    // Only volume 0 exists now, so older volumes of this name are deleted from number 1 up.
    DeleteStaleVolumes(slot, 1, false);
    return VolumeCreateResult::Ok;
}

VolumeCloseResult VolumeSetWriter::VolumeFinalize(int slot)
{
    Slot& s = m_slots[slot];
    WorkBufferWipe wipe(m_buffers);
    if (!settle(slot))
        return VolumeCloseResult::HeaderWriteFailed;
    VolumeCloseResult result = VolumeCloseResult::Ok;
    bool positioned = true;
    // The header lies in volume 0. If another volume is open, it is closed, and a failure to close
    // it is kept as CloseFailed while the header is still written.
    if (s.currentVolume != 0 || !s.file.isOpen()) {
        if (s.file.isOpen() && s.file.close())
            result = VolumeCloseResult::CloseFailed;
        s.currentVolume = 0;
        if (!openVolume(s, 0, OpenMode::ReadWrite)) {
            s.currentVolume = -1;
            return VolumeCloseResult::HeaderWriteFailed;
        }
    }
    // headerStart depends on whether a stub precedes the header in a self-decrypting archive.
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
            // The vector is advanced after each copy that was attempted, written or not, so each
            // copy is encrypted under its own vector.
            m_crypto.advanceVector();
            if (!written) {
                result = VolumeCloseResult::HeaderWriteFailed;
                break;
            }
        }
    }
    // A close failure is reported only if nothing worse happened, so HeaderWriteFailed is never
    // overwritten.
    if (s.file.close() && result == VolumeCloseResult::Ok)
        result = VolumeCloseResult::CloseFailed;
    s.currentVolume = -1;
    // Volumes are made read-only even after CloseFailed, but not when the header could not be
    // written.
    if (result != VolumeCloseResult::HeaderWriteFailed) {
        for (std::int32_t n = 0; n < s.volumeCount; ++n)
            (void)setReadOnlyArchive(VolumeName(s.baseName, n));
        // A self-decrypting archive's main file is its decrypting program: it must run
        // after a download or a copy, without a chmod.
        if (m_shared.writingSelfDecrypting)
            (void)makeRunnable(s.baseName);
    }
    return result;
}

VolumeIoResult VolumeSetWriter::VolumeWrite(int slot, const void* data, std::size_t length, bool createNext)
{
    std::size_t reached = 0;
    return VolumeWrite(slot, data, length, createNext, reached);
}

VolumeIoResult VolumeSetWriter::VolumeWrite(int slot, const void* data, std::size_t length, bool createNext,
                                            std::size_t& reached)
{
    Slot& s = m_slots[slot];
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    reached = 0;
    // With gathering off, or when VolumeGather could not get its memory, every write is made at
    // once.
    if (m_gathering[slot].capacity == 0)
        return writeVolumes(s, bytes, length, createNext, reached);
    // Gathered bytes go out as a write that creates the next volume afresh; a write over
    // bytes already written (createNext false), or one too long to gather, is made at
    // once, after what is gathered. A full gathering goes out behind.
    const bool gather = createNext && length <= m_gathering[slot].capacity;
    // Settling first makes this write land after everything gathered, so bytes reach the volumes
    // in the order they were written.
    if (!gather)
        return settle(slot) ? writeVolumes(s, bytes, length, createNext, reached) : VolumeIoResult::Failed;
    std::uint8_t* room = VolumeGatherRoom(slot, length);
    if (room == nullptr)
        return VolumeIoResult::Failed;
    std::memcpy(room, bytes, length);
    m_gathering[slot].gathered.size += length;
    // Bytes copied into the gathering count as reached. A later failure in writing them shows up
    // only through g.failed.
    reached = length;
    return VolumeIoResult::Ok;
}

void VolumeSetWriter::VolumeGather(int slot, std::size_t capacity)
{
    (void)land(slot);
    Gathering& g = m_gathering[slot];
    g.failed = false;
    g.capacity = capacity;
    // Both buffers in one block, which the system can back with one large page. Without
    // the memory, writes are made at once, as when gathering is off.
    g.memory = capacity > 0 ? LargeBlock(2 * capacity) : LargeBlock();
    if (!g.memory)
        g.capacity = 0;
    g.gathered = {g.memory.data(), 0};
    // The first half gathers writes and the second is written behind. flushBehind swaps the two
    // halves, so neither is ever written while it is being filled.
    g.inFlight = {g.memory ? g.memory.data() + capacity : nullptr, 0};
    if (g.capacity == 0)
        g.behind.reset();
}

std::uint8_t* VolumeSetWriter::VolumeGatherRoom(int slot, std::size_t length)
{
    Gathering& g = m_gathering[slot];
    if (length > g.capacity)
        return nullptr;
    // When the write does not fit, the gathered half is handed to the thread and the empty other
    // half takes its place. Example: with a capacity of 64K and 60K gathered, an 8K write gets
    // room at the start of the other half. When a recorded failure makes land fail, the result is
    // null.
    if (g.gathered.size + length > g.capacity && !flushBehind(slot))
        return nullptr;
    return g.gathered.bytes + g.gathered.size;
}

VolumeIoResult VolumeSetWriter::VolumeFlush(int slot)
{
    return settle(slot) ? VolumeIoResult::Ok : VolumeIoResult::Failed;
}

VolumeIoResult VolumeSetWriter::VolumeFlushBehind(int slot)
{
    return flushBehind(slot) ? VolumeIoResult::Ok : VolumeIoResult::Failed;
}

bool VolumeSetWriter::flushBehind(int slot)
{
    if (!land(slot))
        return false;
    Gathering& g = m_gathering[slot];
    if (g.gathered.size == 0)
        return true;
    // Where the bytes will end must be known while the thread has the file; when it is
    // not, they are written now.
    Slot& s = m_slots[slot];
    // The end is read now, while the caller still owns the file. If it cannot be known, or adding
    // the gathered length would overflow, the bytes are written synchronously instead.
    const std::int64_t start = writtenEnd(s);
    const auto length = static_cast<std::int64_t>(g.gathered.size);
    if (start < 0 || start > std::numeric_limits<std::int64_t>::max() - length)
        return settle(slot);
    if (!g.behind)
        g.behind = std::make_unique<WriteBehind>();
    // After the swap, the former in-flight half, which land has emptied, becomes the gathering
    // area.
    std::swap(g.inFlight, g.gathered);
    g.gathered.size = 0;
    g.inFlightEnd = start + length;
    // The job refers to the slot and its gathering by reference and writes the in-flight half
    // only. Its result reaches g.failed through the next land.
    g.behind->start([this, &s, &g] {
        std::size_t reached = 0;
        return writeVolumes(s, g.inFlight.bytes, g.inFlight.size, true, reached) == VolumeIoResult::Ok;
    });
    return true;
}

VolumeTruncateResult VolumeSetWriter::VolumeTruncate(int slot)
{
    Slot& s = m_slots[slot];
    // Truncation cuts the open volume at its current position, so the file must still be open
    // after settling.
    if (!settle(slot) || !s.file.isOpen() || s.file.truncate())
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
    // The count is lowered only after every later volume is gone, so a failed call can be repeated
    // over the same range.
    s.volumeCount = s.currentVolume + 1;
    return VolumeTruncateResult::Ok;
}

VolumeRenameResult VolumeSetWriter::VolumeRenameAll(int fromSlot, int toSlot, bool mainLast)
{
    (void)landAll();
    const Slot& from = m_slots[fromSlot];
    const std::int32_t count = from.volumeCount;
    const auto sourceName = [&](std::int32_t n) { return VolumeName(from.baseName, n); };
    const auto targetName = [&](std::int32_t n) {
        return toSlot == kTemporaryNames ? TemporaryVolumeName(sourceName(n)) : VolumeName(m_slots[toSlot].baseName, n);
    };
    // Protection is cleared so that the file can be renamed. An existing target is deleted first,
    // and the renamed file is made read-only again.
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

    // The k-th volume to be renamed.
    const auto nth = [&](std::int32_t k) { return mainLast ? count - 1 - k : k; };
    std::int32_t renamed = 0;
    while (renamed < count && move(sourceName(nth(renamed)), targetName(nth(renamed))))
        ++renamed;
    if (renamed < count) {
        // The volume whose rename failed lost its protection on the way; it is finished.
        (void)setReadOnlyArchive(sourceName(nth(renamed)));
        // The rollback goes in reverse order, moving each renamed volume back from its target name
        // to its source name.
        for (std::int32_t k = renamed - 1; k >= 0; --k)
            (void)move(targetName(nth(k)), sourceName(nth(k)));
        return VolumeRenameResult::RolledBack;
    }
    // With kTemporaryNames the targets are "~" names of fromSlot's base, so the stale ones are
    // looked for under those names.
    if (toSlot == kTemporaryNames)
        DeleteStaleVolumes(fromSlot, count, true);
    else
        DeleteStaleVolumes(toSlot, count, false);
    return VolumeRenameResult::Ok;
}

VolumeReplaceResult VolumeSetWriter::VolumeSaveAndReplace(int fromSlot, int toSlot)
{
    (void)landAll();
    const std::string source = VolumeName(m_slots[fromSlot].baseName, 0);
    const std::string target = VolumeName(m_slots[toSlot].baseName, 0);
    const std::string saved = TemporaryVolumeName(target);
    // Deleting a name needs no permission on the file, whose protection stays: the name
    // may be a second name of the archive itself, left by an earlier run.
    if (pathExists(saved))
        (void)deleteFile(saved);
    // A second name needs no permission on the file itself; its protection stays.
    if (const std::error_code error = linkPath(target, saved)) {
        // These errors mean the file system, or this file, cannot take another name. Any other
        // link error reports that the old archive was not saved.
        const bool unsupported = error == std::errc::operation_not_permitted ||
                                 error == std::errc::operation_not_supported || error == std::errc::cross_device_link ||
                                 error == std::errc::too_many_links || error == std::errc::function_not_supported;
        return unsupported ? VolumeReplaceResult::NoSecondNames : VolumeReplaceResult::OldNotSaved;
    }
    if (replacePath(source, target))
        return VolumeReplaceResult::NewNotPlaced;
    (void)setReadOnlyArchive(target);
    DeleteStaleVolumes(toSlot, 1, false);
    // "~" names are deleted from volume 1 up, so the saved old main file, the "~" name of volume
    // 0, stays.
    DeleteStaleVolumes(toSlot, 1, true);
    return VolumeReplaceResult::Ok;
}

VolumeInstallResult VolumeSetWriter::VolumeInstall(int fromSlot, const std::string& targetBase)
{
    (void)landAll();
    Slot& from = m_slots[fromSlot];
    // When a replacement fails, the volumes above it are already in place and from.baseName is
    // left unchanged.
    for (std::int32_t n = from.volumeCount - 1; n >= 0; --n) {
        const std::string target = VolumeName(targetBase, n);
        if (replacePath(VolumeName(from.baseName, n), target))
            return VolumeInstallResult::Failed;
        (void)setReadOnlyArchive(target);
    }
    // The base name changes before stale volumes are deleted, so that the deletion looks under
    // targetBase from the new count up.
    from.baseName = targetBase;
    DeleteStaleVolumes(fromSlot, from.volumeCount, false);
    return VolumeInstallResult::Ok;
}

void VolumeSetWriter::DeleteStaleVolumes(int slot, std::int64_t first, bool temporaryNames)
{
    const std::string& base = m_slots[slot].baseName;
    // The loop stops at the first missing number, so volumes after a gap are left. Example: with
    // first 1 and files 1, 2 and 4 present, volumes 1 and 2 are deleted and 4 stays.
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
