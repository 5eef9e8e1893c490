#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "archive/write/ArchiveWriteRun.h"
#include "archive/write/FileReadAhead.h"

namespace zorv {

class EntryList;
class FilePipeline;
class Interaction;
class SelectionEntry;
class VolumeSet;

// Writes the record of every entry of the list into the archive slot, in list order:
// files to add or overwrite are encrypted from disk, files an update keeps are copied
// from the old archive in the source slot, folders get a record (copied when an update
// has one). Each record starts at the slot's position, which becomes the entry's data
// position. A failed step is asked about; before it is retried or the entry skipped the
// archive is cut back to where the record began, so no partial record stays behind.
//
// A skipped new file is left out (state 5), a skipped overwrite keeps the old version
// (state 0, copied at once), a lost old file is taken off the name block (state 255).
// Encrypted files get pending-scan flag 5 for the wipe after writing. In a compressed
// write the next files are opened and compressed ahead while one is written (see
// FileReadAhead); everything the user sees still comes in list order.
class ArchiveEntryWriter {
public:
    ArchiveEntryWriter(VolumeSet& volumes, FilePipeline& pipeline, Interaction& interaction, ArchiveWriteRun& run);

    // False when the write is to be aborted (a Break answer, or a confirmed break).
    bool WriteEntries(EntryList& list);

private:
    enum class Step { Done, Skipped, Abort };

    Step writeEntry(SelectionEntry& entry);
    Step encryptFromDisk(SelectionEntry& entry);
    Step encryptOnce(SelectionEntry& entry, std::int64_t start, int& answer);
    Step copyFromOldArchive(SelectionEntry& entry);
    Step writeFolder(SelectionEntry& entry);
    Step writeFreshFolder(SelectionEntry& entry, std::int64_t start, bool updateWording);

    // The answer to a per-item failure, or Yes without asking when its kind is silenced.
    int askSkip(const std::string& text, int buttons, SkipKind kind, bool silenceable);
    bool retryOrBreak(const std::string& text);
    bool tell(std::int64_t& position, bool updateWording);
    bool cutBack(std::int64_t position, bool updateWording);
    bool seekOld(std::int64_t position);
    Step brokenByButton();

    // Write-behind (VolumeGather) in a plain write: the records of many small files reach
    // the archive in one write. A gathered write that fails is met later than the record
    // it belongs to, so the writer keeps a checkpoint (an entry whose record starts where
    // the archive's bytes were last known to be written, and the progress there) and what
    // each entry after it held before its turn. When a gathered write fails, the archive
    // is cut back to the checkpoint, the entries are given back what they held, and they
    // are written again one write at a time: the failure is then met, and asked about,
    // at the entry it belongs to. The first question of any kind ends gathering, after
    // everything gathered has been written, so no question is ever asked twice.
    struct Checkpoint {
        SelectionEntry* entry = nullptr;
        std::int64_t position = 0;
        std::int64_t progress = 0;
    };
    struct EntryBefore {
        SelectionEntry* entry = nullptr;
        std::int64_t dataPosition = 0;
        std::int64_t size = 0;
        std::uint8_t state = 0;
        std::int16_t pendingScan = 0;
    };
    void startGathering(SelectionEntry* first);
    void stopGathering();
    // Writes what is gathered and puts the checkpoint at entry (null: the end of the list).
    bool checkpointAt(SelectionEntry* entry);
    // Before any question: false when a gathered write failed (the question is then not
    // asked, and the entry's step unwinds as if Break had been answered).
    bool settleBeforeAsking();
    // Back to the checkpoint after a gathered write failed; false when the archive could
    // not be cut back and the user chose to break.
    bool writeAgainFromCheckpoint();

    static constexpr std::size_t kGatherCapacity = 1024 * 1024;
    static constexpr std::size_t kCheckpointAfter = kGatherCapacity / 2;

    VolumeSet& m_volumes;
    FilePipeline& m_pipeline;
    Interaction& m_interaction;
    ArchiveWriteRun& m_run;
    FileReadAhead m_readAhead;
    bool m_gathering = false;
    bool m_gatherFailed = false;
    Checkpoint m_checkpoint;
    std::vector<EntryBefore> m_sinceCheckpoint;
};

} // namespace zorv
