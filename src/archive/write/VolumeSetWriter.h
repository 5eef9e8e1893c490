#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "archive/StubSource.h"
#include "archive/VolumeSet.h"
#include "platform/LargeBlock.h"

namespace zorv {

class WriteBehind;

// As the target of VolumeRenameAll: the temporary "~" names of the source's volumes.
inline constexpr int kTemporaryNames = -1;

enum class VolumeCreateResult { Ok = 0, Failed = 1 };
enum class VolumeTruncateResult { Ok = 0, EndNotSet = 1, VolumeNotDeleted = 2 };
enum class VolumeRenameResult { Ok = 0, RolledBack = 1 };
// VolumeSaveAndReplace: Ok; OldNotSaved (nothing changed); NewNotPlaced (the old archive is
// still under its name, and under its "~" name too); NoSecondNames (the file system has no
// hard links, nothing changed: the caller renames instead).
enum class VolumeReplaceResult { Ok, OldNotSaved, NewNotPlaced, NoSecondNames };
// VolumeInstall: Ok, or Failed with the volumes from the highest down to the first that
// failed already in place.
enum class VolumeInstallResult { Ok, Failed };

// The volume set with the operations that create and change volumes: writing (gathered
// and written behind on a thread of the slot's own), finishing with the header copies,
// cutting back, renaming and replacing. No volume is ever created empty by writing.
class VolumeSetWriter : public VolumeSet {
public:
    VolumeSetWriter(ArchiveCrypto crypto, WorkBuffers& buffers);
    ~VolumeSetWriter() override;

    void setStubSource(StubSource source) { m_stub = std::move(source); }

    // Creates volume 0 (deleting an older file of that name), copies the stub in front
    // of a self-decrypting archive, reserves the 132 header bytes and deletes the volumes
    // "name1", "name2", ... of an older archive up to the first gap. Fails when the file
    // cannot be made or written, or when volumeSize cannot hold the stub and the header.
    VolumeCreateResult VolumeCreate(int slot, const std::string& name, std::int64_t volumeSize);

    // Writes both header copies into volume 0 (each under the current vector, which is
    // advanced after each), closes and gives every volume read-only plus archive.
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
    std::size_t VolumeGathered(int slot) const { return m_gathering[slot].gathered.size; }
    // Room among the gathered bytes for the next write's length bytes (a write that
    // creates the next volume afresh), for a caller that makes them there instead of
    // copying them in; null when such a write would not be gathered, or making room
    // failed (the write, made with VolumeWrite, then fails). VolumeGatherCommit counts
    // them as written.
    std::uint8_t* VolumeGatherRoom(int slot, std::size_t length);
    void VolumeGatherCommit(int slot, std::size_t length) { m_gathering[slot].gathered.size += length; }
    bool VolumeGatherFailed(int slot) const { return m_gathering[slot].failed; }

    // Counts the gathered bytes, and those on their way.
    std::int64_t VolumeTell(int slot) override;

    // Ends the archive at the current position: the open volume is cut there and every
    // later volume deleted. A later volume that is already gone counts as deleted.
    VolumeTruncateResult VolumeTruncate(int slot);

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
    // the slot's memory).
    struct GatherBuffer {
        std::uint8_t* bytes = nullptr;
        std::size_t size = 0;
    };
    // Write-behind of one slot (VolumeGather): the bytes not written yet, and whether
    // writing gathered bytes failed; the gathered bytes on their way (VolumeFlushBehind),
    // and the archive offset where they end. The thread that writes them lives while
    // gathering is on.
    struct Gathering {
        GatherBuffer gathered;
        LargeBlock memory;
        std::size_t capacity = 0;
        bool failed = false;
        GatherBuffer inFlight;
        std::int64_t inFlightEnd = 0;
        std::unique_ptr<WriteBehind> behind;
    };

    bool land(int slot) override;
    bool settle(int slot) override;
    bool landAll();
    bool copyStub(File& target);
    // Writes at the current position across volumes (see VolumeWrite).
    VolumeIoResult writeVolumes(Slot& s, const std::uint8_t* bytes, std::size_t length, bool createNext,
                                std::size_t& reached);
    // Hands what is gathered to the slot's thread (see VolumeFlushBehind).
    bool flushBehind(int slot);

    StubSource m_stub;
    std::array<Gathering, 2> m_gathering;
};

} // namespace zorv
