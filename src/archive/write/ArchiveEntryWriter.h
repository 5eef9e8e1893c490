#pragma once

#include <cstdint>
#include <string>

#include "archive/write/ArchiveWriteRun.h"
#include "archive/write/FileReadAhead.h"
#include "archive/write/GatheredRecords.h"

namespace zorv {

class EntryList;
class FilePipeline;
class Interaction;
class SelectionEntry;
class VolumeSetWriter;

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
// FileReadAhead), and a plain write gathers records into few writes (GatheredRecords);
// everything the user sees still comes in list order.
class ArchiveEntryWriter {
public:
    ArchiveEntryWriter(VolumeSetWriter& volumes, FilePipeline& pipeline, Interaction& interaction,
                       ArchiveWriteRun& run);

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

    // After a gathered write failed: back to its checkpoint, whose entry is written next;
    // false when the archive could not be cut back and the user chose to break.
    bool writeAgainFromCheckpoint(SelectionEntry*& entry);

    VolumeSetWriter& m_volumes;
    FilePipeline& m_pipeline;
    Interaction& m_interaction;
    ArchiveWriteRun& m_run;
    FileReadAhead m_readAhead;
    GatheredRecords m_gathered;
};

} // namespace zorv
