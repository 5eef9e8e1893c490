#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorv {

class Interaction;
class SelectionEntry;
class VolumeSetWriter;

// Write-behind for the records of a plain write (VolumeGather): the records of many small
// files reach the archive in one write, made on a thread of its own while the next records
// are encrypted (VolumeFlushBehind). A gathered write that fails is met later than the
// record it belongs to, so this keeps a checkpoint (an entry whose record starts where
// the archive's bytes were last known to be written, and the progress there) and what
// each entry after it held before its turn. The place where the bytes on their way end
// becomes the checkpoint once a later flush has found them written. After a failure the
// writer cuts the archive back to the checkpoint and writes the entries again one write
// at a time: the failure is then met, and asked about, at the entry it belongs to. The first question of any
// kind ends gathering, once everything gathered is written, so none is asked twice.
class GatheredRecords {
public:
    struct Checkpoint {
        SelectionEntry* entry = nullptr; // null: the end of the list
        std::int64_t position = 0;
        std::int64_t progress = 0;
    };

    GatheredRecords(VolumeSetWriter& volumes, int slot, Interaction& interaction);

    // Gathers from the first entry on, when the archive's position is known.
    void start(SelectionEntry* first);
    // Drops whatever is gathered (the caller has written it, or gives the archive up).
    void stop();
    bool failed() const { return m_failed; }

    // Before an entry's turn (null: after the last): writes what is gathered once there
    // is enough of it, or at the end, and moves the checkpoint there; then keeps what the
    // entry holds. Afterwards failed() says whether a gathered write failed.
    void beforeTurn(SelectionEntry* entry);
    // Before any question: false when a gathered write failed; the question is then not
    // asked and the entry's step unwinds as if Break had been answered.
    bool settleBeforeAsking();
    // After a failure: gives the entries since the checkpoint back what they held, stops
    // gathering and returns the checkpoint to write again from.
    Checkpoint rewind();

private:
    struct EntryBefore {
        SelectionEntry* entry = nullptr;
        std::int64_t dataPosition = 0;
        std::int64_t size = 0;
        std::uint8_t state = 0;
        std::int16_t pendingScan = 0;
    };

    // Sends what is gathered on its way before the entry's turn.
    void flushBefore(SelectionEntry* entry);
    // Writes everything gathered; the end of the list is then the checkpoint.
    void flushAtEnd();

    static constexpr std::size_t kCapacity = 1024 * 1024;
    static constexpr std::size_t kCheckpointAfter = kCapacity / 2;

    VolumeSetWriter& m_volumes;
    int m_slot;
    Interaction& m_interaction;
    bool m_on = false;
    bool m_failed = false;
    Checkpoint m_checkpoint;
    // Where the bytes on their way end, and how many entries of m_sinceCheckpoint lie
    // before it; it becomes the checkpoint when they are known to be written.
    Checkpoint m_landing;
    bool m_hasLanding = false;
    std::size_t m_entriesBeforeLanding = 0;
    std::vector<EntryBefore> m_sinceCheckpoint;
};

} // namespace zorv
