#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "archive/ArchiveCrypto.h"
#include "archive/ArchiveHeader.h"
#include "archive/StubSource.h"
#include "archive/WorkBuffers.h"
#include "platform/File.h"
#include "platform/LargeBlock.h"

namespace zorv {

class WriteBehind;

// The two volume slots. The archive slot holds the archive being written, or the one
// open for decryption, information or the test-open after writing; the source slot
// holds the old archive an update copies from.
inline constexpr int kSourceSlot = 0;
inline constexpr int kArchiveSlot = 1;
// As the target of VolumeRenameAll: the temporary "~" names of the source's volumes.
inline constexpr int kTemporaryNames = -1;

enum class VolumeCreateResult { Ok = 0, Failed = 1 };

enum class VolumeOpenResult {
    Ok = 0,              // both header copies are good
    BothReadErrors = 1,  // neither copy could be read
    BothMacErrors = 2,   // both copies fail authentication (usually the wrong key)
    ReadAndMacError = 3, // one copy unreadable, the other fails authentication
    OneCopyGood = 4,     // exactly one copy is good; the archive is usable
    Damaged = 5,         // no copy is good, but one authenticates and gives impossible values (headerDamage)
    OpenFailed = 9,      // the main file could not be opened
};
// Results 0 and 4 leave the slot open.
inline bool VolumeOpenUsable(VolumeOpenResult result)
{
    return result == VolumeOpenResult::Ok || result == VolumeOpenResult::OneCopyGood;
}

enum class VolumeCloseResult { Ok = 0, CloseFailed = 1, HeaderWriteFailed = 2 };
enum class VolumeIoResult { Ok = 0, Failed = 1 };
enum class VolumeSeekResult { Ok = 0, Failed = -1 };
enum class VolumeTruncateResult { Ok = 0, EndNotSet = 1, VolumeNotDeleted = 2 };
enum class VolumeDeleteResult { Ok = 0, SomeNotDeleted = 1 };
enum class VolumeRenameResult { Ok = 0, RolledBack = 1 };
// VolumeSaveAndReplace: Ok; OldNotSaved (nothing changed); NewNotPlaced (the old archive is
// still under its name, and under its "~" name too); NoSecondNames (the file system has no
// hard links, nothing changed: the caller renames instead).
enum class VolumeReplaceResult { Ok, OldNotSaved, NewNotPlaced, NoSecondNames };
// VolumeInstall: Ok, or Failed with the volumes from the highest down to the first that
// failed already in place.
enum class VolumeInstallResult { Ok, Failed };

// Header values and flags shared by both slots. VolumeOpen fills the first three from
// the header of the archive it opens (so an update's new archive inherits the old one's
// compression); the writer sets the positions before VolumeClose writes the header.
struct SharedArchiveState {
    bool compressed = false;
    std::int64_t nameBlockPosition = 0;
    std::int64_t commentPosition = 0;
    bool writingSelfDecrypting = false; // VolumeCreate copies the stub; VolumeClose writes the header after it
    bool openingSelfDecrypting = false; // VolumeOpen finds the header copies after the stub
    HeaderDamage headerDamage;          // VolumeOpen: what made it answer Damaged
};

// The volume layer: one or more volume files of an archive seen as one byte sequence
// addressed by 64-bit archive offsets (the stub of a self-decrypting archive counts).
// Volume n holds offsets n*V .. (n+1)*V - 1 for volume size V; only the last volume may
// be shorter, and no volume is ever created empty by writing.
//
// No operation shows a message: each reports a result and the caller words it. All file
// access goes through the platform layer, so tests can inject faults. Operations that
// use buffer A wipe it before they return.
class VolumeSet {
public:
    VolumeSet(ArchiveCrypto crypto, WorkBuffers& buffers);
    ~VolumeSet();
    VolumeSet(const VolumeSet&) = delete;
    VolumeSet& operator=(const VolumeSet&) = delete;

    SharedArchiveState& shared() { return m_shared; }
    const SharedArchiveState& shared() const { return m_shared; }
    void setStubSource(StubSource source) { m_stub = std::move(source); }

    // Slot state. currentVolume is -1 while the slot is closed.
    const std::string& baseName(int slot) const { return m_slots[slot].baseName; }
    std::int32_t volumeCount(int slot) const { return m_slots[slot].volumeCount; }
    std::int64_t volumeSize(int slot) const { return m_slots[slot].volumeSize; }
    std::int32_t currentVolume(int slot) const { return m_slots[slot].currentVolume; }
    bool isOpen(int slot) const { return m_slots[slot].currentVolume >= 0; }
    // Describes a closed archive by name, count and size, so that it can be deleted or
    // renamed without opening it (an open volume of the slot is closed first).
    void assignSlot(int slot, const std::string& baseName, std::int32_t volumeCount, std::int64_t volumeSize);

    // The operations that create and change volumes (VolumeCreate, VolumeFinalize,
    // VolumeWrite, VolumeTruncate, VolumeRenameAll, DeleteStaleVolumes) belong to the
    // writing library.

    // Creates volume 0 (deleting an older file of that name), copies the stub in front
    // of a self-decrypting archive, reserves the 132 header bytes and deletes the volumes
    // "name1", "name2", ... of an older archive up to the first gap. Fails when the file
    // cannot be made or written, or when volumeSize cannot hold the stub and the header.
    VolumeCreateResult VolumeCreate(int slot, const std::string& name, std::int64_t volumeSize);

    // Opens volume 0 for reading and authenticates both header copies under the key.
    // The encrypted bytes of copy 0 are added into the current vector, so the next
    // archive written also depends on this one. The values of the last good copy win.
    // A copy that authenticates but whose volume size or count cannot describe an archive
    // is not good either; when no copy is good and one of them is such, the result is
    // Damaged (the key was right) and shared().headerDamage says which value it gave.
    VolumeOpenResult VolumeOpen(int slot, const std::string& name);

    // Closes the open volume.
    VolumeCloseResult VolumeClose(int slot);

    // Writing side: writes both header copies into volume 0 (each under the current vector,
    // which is advanced after each), closes and gives every volume read-only plus archive.
    VolumeCloseResult VolumeFinalize(int slot);

    // Writes at the current position, going on into the next volume when this one is
    // full. The next volume is created afresh when createNext is set or it does not
    // exist yet; otherwise it is opened for rewriting in place. Length 0 does nothing.
    VolumeIoResult VolumeWrite(int slot, const void* data, std::size_t length, bool createNext);
    // The same, saying in reached how many of the bytes are known to be in the archive
    // when the write fails (all of them when it succeeds).
    VolumeIoResult VolumeWrite(int slot, const void* data, std::size_t length, bool createNext, std::size_t& reached);

    // Write-behind for a slot written in many small pieces: with a capacity, writes are
    // gathered in memory and reach the volumes together, when VolumeFlush is called, when
    // a write would not fit, or before any other operation on the slot. A gathered write
    // that fails is seen only then: it fails that operation, and every operation on the
    // slot after it fails too, until gathering is turned off; the caller then goes back to
    // where its bytes were last known to be written and writes them again. Capacity 0
    // turns gathering off and drops what is gathered. VolumeTell counts gathered bytes.
    //
    // A full gathering, and VolumeFlushBehind, hand the gathered bytes to a thread of the
    // slot's own, which writes them while the caller goes on; only one such write is in
    // flight at a time. Its outcome is met by the next operation on the slot, as that of
    // a gathered write: a successful VolumeFlushBehind says that every write before it
    // has reached the archive, a successful VolumeFlush that everything has.
    void VolumeGather(int slot, std::size_t capacity);
    VolumeIoResult VolumeFlush(int slot);
    VolumeIoResult VolumeFlushBehind(int slot);
    std::size_t VolumeGathered(int slot) const { return m_slots[slot].gathered.size; }
    // Room among the gathered bytes for the next write's length bytes (a write that
    // creates the next volume afresh), for a caller that makes them there instead of
    // copying them in; null when such a write would not be gathered, or making room
    // failed (the write, made with VolumeWrite, then fails). VolumeGatherCommit counts
    // them as written.
    std::uint8_t* VolumeGatherRoom(int slot, std::size_t length);
    void VolumeGatherCommit(int slot, std::size_t length) { m_slots[slot].gathered.size += length; }
    bool VolumeGatherFailed(int slot) const { return m_slots[slot].gatherFailed; }

    // Reads at the current position, going on into the following volumes.
    VolumeIoResult VolumeRead(int slot, void* data, std::size_t length);

    // The current archive offset, or -1.
    std::int64_t VolumeTell(int slot);

    // Moves to an archive offset, opening the volume that holds it (for reading and
    // writing when forWriting). The end of a full last volume is reachable too: it is
    // where the last write stopped, and the next write goes on into a new volume.
    VolumeSeekResult VolumeSeek(int slot, bool forWriting, std::int64_t offset);

    // (count - 1) * V plus the length of the last volume, or -1.
    std::int64_t VolumeTotalLength(int slot);

    // Ends the archive at the current position: the open volume is cut there and every
    // later volume deleted. A later volume that is already gone counts as deleted.
    VolumeTruncateResult VolumeTruncate(int slot);

    // Deletes every volume of the slot; goes on past failures.
    VolumeDeleteResult VolumeDeleteAll(int slot);

    // Renames every volume of fromSlot to the same-numbered name of toSlot, or to its
    // temporary name for kTemporaryNames. An existing target is replaced. After a failed
    // rename every volume already renamed is renamed back. On success, stale volumes of
    // the target name beyond the new count are deleted.
    // With mainLast the volumes go from the highest number down to the main file, so that
    // the main file's name, which names the archive, appears only when the rest is in place.
    VolumeRenameResult VolumeRenameAll(int fromSlot, int toSlot, bool mainLast = false);

    // For a one-volume archive replaced by a one-volume archive (an update under the same
    // name): toSlot's main file gets its "~" name as a second name (a hard link), then
    // fromSlot's main file is renamed over toSlot's name in one step, so that the name
    // always names a complete archive and the old one is kept under its "~" name.
    VolumeReplaceResult VolumeSaveAndReplace(int fromSlot, int toSlot);

    // Puts every volume of fromSlot in place of the same-numbered volume of targetBase,
    // replacing what is there (a new archive over an older one of that name), from the
    // highest number down to the main file; then deletes stale volumes of targetBase
    // beyond the new count. On success fromSlot's base name becomes targetBase.
    VolumeInstallResult VolumeInstall(int fromSlot, const std::string& targetBase);

    // Deletes volume files numbered first, first + 1, ... of the slot's base name (or
    // their temporary names) as long as they exist. Failures are ignored.
    void DeleteStaleVolumes(int slot, std::int64_t first, bool temporaryNames);

private:
    // Bytes gathered for one write, in room for the gathering's capacity (one half of
    // the slot's gatherMemory).
    struct GatherBuffer {
        std::uint8_t* bytes = nullptr;
        std::size_t size = 0;
    };
    struct Slot {
        std::string baseName;
        File file;
        std::int32_t currentVolume = -1;
        std::int32_t volumeCount = 0;
        std::int64_t volumeSize = 0;
        // Write-behind (VolumeGather): the bytes not written yet, and whether writing
        // gathered bytes failed.
        GatherBuffer gathered;
        LargeBlock gatherMemory;
        std::size_t gatherCapacity = 0;
        bool gatherFailed = false;
        // The gathered bytes on their way (VolumeFlushBehind), and the archive offset
        // where they end; the thread that writes them lives while gathering is on.
        GatherBuffer inFlight;
        std::int64_t inFlightEnd = 0;
        std::unique_ptr<WriteBehind> behind;
    };

    std::int64_t headerStart(bool selfDecrypting) const { return selfDecrypting ? kStubLength : 0; }
    // Before a volume is overwritten, renamed or deleted; failures only mean the next step
    // may fail, which that step reports.
    static void clearProtection(const std::string& path);
    bool copyStub(File& target);
    bool openVolume(Slot& slot, std::int64_t index, OpenMode mode);
    // Where the open volume stands and how many bytes it has room for from there; false
    // when no volume is open, or its position is unknown or past the volume size.
    static bool standing(Slot& s, std::int64_t& position, std::int64_t& room);
    // Writes at the current position across volumes (see VolumeWrite).
    VolumeIoResult writeVolumes(Slot& s, const std::uint8_t* bytes, std::size_t length, bool createNext,
                                std::size_t& reached);
    // Writes what is gathered; false when that failed, now or before.
    bool settle(Slot& s);
    // Waits for the gathered bytes on their way; false when a gathered write failed.
    static bool land(Slot& s);
    // Hands what is gathered to the slot's thread (see VolumeFlushBehind).
    bool flushBehind(Slot& s);
    // The archive offset of the open volume's position, or -1; nothing may be in flight.
    static std::int64_t writtenEnd(Slot& s);

    ArchiveCrypto m_crypto;
    WorkBuffers& m_buffers;
    StubSource m_stub;
    SharedArchiveState m_shared;
    std::array<Slot, 2> m_slots;
};

} // namespace zorv
