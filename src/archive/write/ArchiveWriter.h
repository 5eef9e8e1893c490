#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "archive/ArchiveCrypto.h"
#include "archive/ArchiveReader.h"
#include "archive/OpenArchiveState.h"
#include "archive/write/ArchiveTrailerWriter.h"
#include "archive/write/ArchiveWriteFollowUp.h"
#include "archive/write/ArchiveWriteRequest.h"
#include "archive/write/ArchiveWriteRun.h"
#include "archive/write/FilePipeline.h"

namespace zorv {

// The Encrypt and Update operation after its first questions (PrepareArchiveWrite) and
// the windows that collect the keys and the save values: the folder walk, the drive
// checks, the writing of every record, the comment, both name-block copies and both
// header copies, the verification by opening the new archive silently, for an update
// under the same name the renaming (old volumes to "~" names, new ones from "~~" names),
// otherwise the new volumes put in place of the chosen name's (they are written under the
// "~~" name too),
// the report, the offer to delete the archive from before the update, the wipe of what
// was encrypted (by the caller's follow-up), and the clean-up, which runs on every path.
//
// An update never writes to the old archive: it is read through the source slot and
// only renamed or deleted after the new archive has been verified. A write that is
// aborted, or whose verification fails (and the user agrees), deletes every volume of
// the new archive.
class ArchiveWriter {
public:
    explicit ArchiveWriter(ArchiveWriteServices services);
    ArchiveWriter(const ArchiveWriter&) = delete;
    ArchiveWriter& operator=(const ArchiveWriter&) = delete;

    // openArchive: nullptr to create an archive from the selected entries; the archive
    // open for update otherwise (its key becomes the key of the new archive). Buffer B
    // must be reserved for a compressed archive (PrepareArchiveWrite does it). followUp,
    // when given, runs after a verified write if the request asks for the wipe.
    ArchiveWriteOutcome WriteArchive(const ArchiveWriteRequest& request, OpenArchiveState* openArchive,
                                     ArchiveWriteFollowUp* followUp = nullptr);

    // The pipeline the records go through (its compression workers and test seams).
    FilePipeline& pipeline() { return m_pipeline; }

private:
    bool chooseTarget();
    bool analyseFolders();
    bool prepareWriting();
    bool openSlots();
    void removeUnfinishedMainFile();
    bool writeRecords();
    void reportUnlistedFolders();
    bool verify();
    void renameVolumes();
    std::optional<bool> saveAndReplace(const std::string& saved);
    void installVolumes();
    void report();
    void offerOldArchiveDeletion();
    void runFollowUp();
    void cleanUp();
    void deleteNewArchive(MessageKind failureKind);
    const char* operationWord() const { return m_run.update ? "Updating" : "Encryption"; }

    ArchiveWriteServices m_services;
    // The key's schedule, run once at the start of a run and wiped at its end: every
    // unit starts from a copy of it rather than from the key (the same bytes, in half
    // the time).
    ZorvCipher m_keyed;
    ArchiveCrypto m_crypto;
    FilePipeline m_pipeline;
    ArchiveTrailerWriter m_trailer;
    ArchiveReader m_reader;

    // One run.
    const ArchiveWriteRequest* m_request = nullptr;
    OpenArchiveState* m_open = nullptr;
    ArchiveWriteRun m_run;
    ArchiveWriteOutcome m_outcome;
    bool m_inProgress = false;
    bool m_sameName = false;           // an update written under a temporary name, renamed at the end
    bool m_declinedByQuestion = false; // a question ended the run before anything was written
    // The name the new archive's volumes are written under until it is verified: always a
    // temporary name, so that an archive of the chosen name stays as it was until then.
    std::string m_fileName;
    bool m_compressed = false;
    std::int32_t m_writtenVolumes = 0;
    OpenArchiveState m_written; // the new archive as its verification found it
    ArchiveWriteFollowUp* m_followUp = nullptr;
};

// The notice for a folder whose content the walk could not list.
std::string UnlistedFolderText(const std::string& folder);

// The name a new archive is written under first: "~~" before the file name.
std::string TemporaryArchiveName(const std::string& archiveName);

} // namespace zorv
