#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/ArchiveCrypto.h"
#include "archive/ArchiveHeader.h"
#include "archive/WorkBuffers.h"
#include "platform/File.h"

namespace zorv {

// The two volume slots. The archive slot holds the archive being written, or the one
// open for decryption, information or the test-open after writing; the source slot
// holds the old archive an update copies from.
inline constexpr int kSourceSlot = 0;
inline constexpr int kArchiveSlot = 1;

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
enum class VolumeDeleteResult { Ok = 0, SomeNotDeleted = 1 };

// Header values and flags shared by both slots. VolumeOpen fills the first three from
// the header of the archive it opens (so an update's new archive inherits the old one's
// compression); the writer sets the positions before VolumeFinalize writes the header.
struct SharedArchiveState {
    bool compressed = false;
    std::int64_t nameBlockPosition = 0;
    std::int64_t commentPosition = 0;
    bool writingSelfDecrypting = false; // VolumeCreate copies the stub; VolumeFinalize writes the header after it
    bool openingSelfDecrypting = false; // VolumeOpen finds the header copies after the stub
    HeaderDamage headerDamage;          // VolumeOpen: what made it answer Damaged
};

// The volume layer's reading side: one or more volume files of an archive seen as one byte
// sequence addressed by 64-bit archive offsets (the stub of a self-decrypting archive
// counts). Volume n holds offsets n*V .. (n+1)*V - 1 for volume size V; only the last
// volume may be shorter. VolumeSetWriter, in the writing library, adds the operations that
// create and change volumes, so a program that only reads archives links none of them.
//
// No operation shows a message: each reports a result and the caller words it. All file
// access goes through the platform layer, so tests can inject faults. Operations that
// use buffer A wipe it before they return.
class VolumeSet {
public:
    VolumeSet(ArchiveCrypto crypto, WorkBuffers& buffers);
    virtual ~VolumeSet();
    VolumeSet(const VolumeSet&) = delete;
    VolumeSet& operator=(const VolumeSet&) = delete;

    SharedArchiveState& shared() { return m_shared; }
    const SharedArchiveState& shared() const { return m_shared; }

    // Slot state. currentVolume is -1 while the slot is closed.
    const std::string& baseName(int slot) const { return m_slots[slot].baseName; }
    std::int32_t volumeCount(int slot) const { return m_slots[slot].volumeCount; }
    std::int64_t volumeSize(int slot) const { return m_slots[slot].volumeSize; }
    std::int32_t currentVolume(int slot) const { return m_slots[slot].currentVolume; }
    bool isOpen(int slot) const { return m_slots[slot].currentVolume >= 0; }
    // Describes a closed archive by name, count and size, so that it can be deleted or
    // renamed without opening it (an open volume of the slot is closed first).
    void assignSlot(int slot, const std::string& baseName, std::int32_t volumeCount, std::int64_t volumeSize);

    // Opens volume 0 for reading and authenticates both header copies under the key.
    // The encrypted bytes of copy 0 are added into the current vector, so the next
    // archive written also depends on this one. The values of the last good copy win.
    // A copy that authenticates but whose volume size or count cannot describe an archive
    // is not good either; when no copy is good and one of them is such, the result is
    // Damaged (the key was right) and shared().headerDamage says which value it gave.
    VolumeOpenResult VolumeOpen(int slot, const std::string& name);

    // Closes the open volume.
    VolumeCloseResult VolumeClose(int slot);

    // Reads at the current position, going on into the following volumes.
    VolumeIoResult VolumeRead(int slot, void* data, std::size_t length);

    // The current archive offset, or -1.
    virtual std::int64_t VolumeTell(int slot);

    // Moves to an archive offset, opening the volume that holds it (for reading and
    // writing when forWriting). The end of a full last volume is reachable too: it is
    // where the last write stopped, and the next write goes on into a new volume.
    VolumeSeekResult VolumeSeek(int slot, bool forWriting, std::int64_t offset);

    // (count - 1) * V plus the length of the last volume, or -1.
    std::int64_t VolumeTotalLength(int slot);

    // Deletes every volume of the slot; goes on past failures.
    VolumeDeleteResult VolumeDeleteAll(int slot);

protected:
    struct Slot {
        std::string baseName;
        File file;
        std::int32_t currentVolume = -1;
        std::int32_t volumeCount = 0;
        std::int64_t volumeSize = 0;
    };

    // Before an operation moves, reads or closes a slot's volume: the writing side waits
    // for bytes it has on their way (land) and writes what it holds back (settle). False
    // when such a write failed. Reading holds nothing back.
    virtual bool land(int /*slot*/) { return true; }
    virtual bool settle(int /*slot*/) { return true; }

    std::int64_t headerStart(bool selfDecrypting) const { return selfDecrypting ? kStubLength : 0; }
    // Before a volume is overwritten, renamed or deleted; failures only mean the next step
    // may fail, which that step reports.
    static void clearProtection(const std::string& path);
    static bool openVolume(Slot& slot, std::int64_t index, OpenMode mode);
    // Where the open volume stands and how many bytes it has room for from there; false
    // when no volume is open, or its position is unknown or past the volume size.
    static bool standing(Slot& s, std::int64_t& position, std::int64_t& room);
    // The archive offset of the open volume's position, or -1.
    static std::int64_t writtenEnd(Slot& s);

    ArchiveCrypto m_crypto;
    WorkBuffers& m_buffers;
    SharedArchiveState m_shared;
    std::array<Slot, 2> m_slots;
};

} // namespace zorv
