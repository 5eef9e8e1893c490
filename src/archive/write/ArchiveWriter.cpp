// The Encrypt / Update operation up to the header copies: target name, folder walk,
// drive checks, progress, slots and records.

#include "archive/write/ArchiveWriter.h"

#include <algorithm>

#include "archive/DamageMessages.h"
#include "archive/InterruptedUpdate.h"
#include "archive/write/ArchiveEntryWriter.h"
#include "archive/write/ArchiveWriteEstimate.h"
#include "archive/write/NameRecordSource.h"
#include "archive/write/VolumeSetWriter.h"
#include "cipher/ZorvCipher.h"
#include "interaction/Interaction.h"
#include "list/EntryList.h"
#include "list/FolderAnalysis.h"
#include "list/FolderSizes.h"
#include "list/PathRelation.h"
#include "list/SelectionAdd.h"
#include "platform/DriveInfo.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"

namespace zorv {

namespace {

// Two names of one file: the file system tells (through links, "." and ".." as well),
// so that an update can never create its new archive over the one it reads.
bool sameArchive(const std::string& a, const std::string& b)
{
    // The plain string comparison settles identical names without touching the file system. For
    // example, "dir/../a" and "a" differ as strings but can resolve to the same path.
    return a == b || resolvedPath(a) == resolvedPath(b);
}

} // namespace

std::string TemporaryArchiveName(const std::string& archiveName)
{
    // "~~" goes between the folder part and the file name, so the temporary archive sits in the
    // same folder as the chosen name.
    return std::string(EnclosingFolderOf(archiveName, false)) + "~~" + std::string(NameOf(archiveName));
}

// m_crypto must refer to m_services' members, not to the parameter, and it holds &m_keyed. This
// depends on m_services and m_keyed being declared before m_crypto. The pipeline, trailer writer
// and reader all share one volume set, crypto, buffer set and interaction.
ArchiveWriter::ArchiveWriter(ArchiveWriteServices services)
    : m_services(std::move(services)), m_crypto{m_services.cipher, m_services.key, m_services.vector, &m_keyed},
      m_pipeline(m_services.volumes, m_crypto, m_services.buffers, m_services.interaction),
      m_trailer(m_services.volumes, m_crypto, m_services.buffers, m_services.interaction),
      m_reader(m_services.volumes, m_crypto, m_services.buffers, m_services.interaction, m_services.list)
{
}

// Every per-run member is reset here, so one writer can run several operations in turn. A null
// openArchive means a new archive is created.
ArchiveWriteOutcome ArchiveWriter::WriteArchive(const ArchiveWriteRequest& request, OpenArchiveState* openArchive,
                                                ArchiveWriteFollowUp* followUp)
{
    m_request = &request;
    m_followUp = followUp;
    m_open = openArchive;
    m_run = ArchiveWriteRun{};
    m_run.update = openArchive != nullptr;
    m_outcome = ArchiveWriteOutcome{};
    m_outcome.end = ArchiveWriteEnd::Declined;
    m_inProgress = true;
    m_sameName = false;
    m_declinedByQuestion = false;
    m_writtenVolumes = 0;
    m_fileName.clear();
    m_written.clear();
    // For an update this is only a first value; openSlots replaces it with the setting the old
    // archive's header gives.
    m_compressed = m_run.update ? openArchive->compressed : request.compress;
    // Clearing first keeps an abort left over from an earlier operation from breaking this one.
    m_services.interaction.ClearAbort();

    // Each phase runs only if the one before returned true. A phase that fails leaves
    // m_outcome.end as Declined or as the value it set itself.
    if (chooseTarget() && analyseFolders() && prepareWriting() && openSlots()) {
        // The key is in place once the slots are open (an update restores it there).
        m_keyed.ZorvKsa(m_services.key.data(), static_cast<unsigned>(m_services.key.size()), false);
        if (!writeRecords()) {
            m_outcome.end = ArchiveWriteEnd::Aborted;
        } else if (!verify()) {
            m_outcome.end = ArchiveWriteEnd::TestOpenFailed;
        } else {
            // Renaming or installing happens only after verification, so an archive under the
            // chosen name is untouched until the new one is known to open.
            if (m_sameName)
                renameVolumes();
            else
                installVolumes();
            m_outcome.end = m_run.errors ? ArchiveWriteEnd::FinishedWithErrors : ArchiveWriteEnd::Finished;
            report();
            runFollowUp();
        }
    }
    // The clean-up runs on every path, including a run declined by the first question.
    cleanUp();
    m_request = nullptr;
    m_open = nullptr;
    m_followUp = nullptr;
    // Moving the outcome out is harmless, because the next run resets m_outcome.
    return std::move(m_outcome);
}

// The new archive is written under the temporary name first: an update under the
// archive's own name is named by it in the messages too, as the old one is still there.
bool ArchiveWriter::chooseTarget()
{
    m_run.archiveName = m_request->archiveName;
    if (m_run.update) {
        m_run.oldName = m_open->name;
        m_sameName = sameArchive(m_request->archiveName, m_open->name);
    }
    m_fileName = TemporaryArchiveName(m_request->archiveName);
    // A new archive under a name whose update was interrupted would replace the updated
    // archive, which is only under its temporary name: the user is told first.
    if (const std::optional<InterruptedUpdate> found = FindInterruptedUpdate(m_request->archiveName))
        m_services.interaction.ShowMessageBox(DescribeInterruptedUpdate(*found), kButtonOk, MessageKind::Caution);
    // When an update keeps the archive's own name, the messages name the temporary file, since the
    // old archive still holds the chosen name.
    if (m_sameName)
        m_run.archiveName = m_fileName;
    // Without a leftover temporary file there is nothing to ask.
    if (!pathExists(m_fileName))
        return true;
    const std::string& temp = m_fileName;
    const std::string purpose =
        m_run.update ? "carry out the update" : "create archive " + std::string(m_request->archiveName);
    const std::string question = "Archive " + temp + " already exists. Creating temporary encrypted archive " + temp +
                                 " is required to " + purpose + ". Replace the existing archive?";
    // Only Yes goes on; a declined answer is remembered as a question ending the run before
    // anything was written.
    m_declinedByQuestion = m_services.interaction.ShowMessageBox(question, kButtonYes | kButtonNo | kButtonCancel,
                                                                 MessageKind::Caution) != kButtonYes;
    return !m_declinedByQuestion;
}

bool ArchiveWriter::analyseFolders()
{
    Interaction& port = m_services.interaction;
    port.ProgressStart(kAnalysingFolderStructure, 0);
    const WalkOutcome walk = AnalyseSelectedTopLevelFolders(m_services.list, port);
    // The walk's own result already tells of a break. Clearing here keeps that abort from stopping
    // the writing that follows.
    port.ClearAbort();
    // Running out of memory leaves the end as Declined, not AnalysisAborted.
    if (walk == WalkOutcome::OutOfMemory) {
        port.ShowMessageBox("Memory allocation error. Operation aborted", kButtonOk, MessageKind::Error);
        return false;
    }
    if (walk == WalkOutcome::Aborted) {
        m_outcome.end = ArchiveWriteEnd::AnalysisAborted;
        return false;
    }
    if (m_services.foldersWalked)
        m_services.foldersWalked();
    return true;
}

// The size estimate with the drive checks, then the progress window's total and headline.
bool ArchiveWriter::prepareWriting()
{
    const ArchiveWriteTotals totals = WriteTotalsOf(m_services.list, m_run.update);
    const std::int64_t estimate = ArchiveSizeEstimate(m_services.list, totals, m_request->selfDecrypting);
    if (!CheckArchiveDrive(m_services.interaction, m_services.drives, m_run.archiveName, m_request->volumeSize,
                           estimate, m_run.update)) {
        // A drive check that the user declines counts as a question ending the run.
        m_declinedByQuestion = true;
        return false;
    }
    // A chosen wipe takes at least one round, and no wipe takes 0. For example, wipe with
    // wipeRounds 0 gives 1, which sizes the progress total for the wipe too.
    const std::uint16_t rounds = m_request->wipe ? std::max<std::uint16_t>(m_request->wipeRounds, 1) : 0;
    m_services.interaction.ProgressStart(WriteProgressHeadline(m_run.update, m_compressed),
                                         WriteProgressTotal(totals, m_run.update, m_compressed, rounds));
    return true;
}

bool ArchiveWriter::openSlots()
{
    Interaction& port = m_services.interaction;
    VolumeSetWriter& volumes = m_services.volumes;
    if (m_run.update) {
        // The old key goes into the same key span that m_crypto refers to, so the new archive is
        // written with the key of the archive it replaces.
        const auto key = m_open->key();
        std::copy(key.begin(), key.end(), m_services.key.begin());
        volumes.shared().openingSelfDecrypting = m_open->selfDecrypting;
        // Opening is retried until the source is usable or the user answers anything but Retry.
        for (;;) {
            const VolumeOpenResult opened = volumes.VolumeOpen(kSourceSlot, m_run.oldName);
            if (VolumeOpenUsable(opened))
                break;
            const std::string tail = " " + m_run.oldName + ". Archive update cannot proceed";
            std::string text;
            switch (opened) {
            case VolumeOpenResult::Damaged:
                text =
                    HeaderDamageText(m_run.oldName, volumes.shared().headerDamage, ". Archive update cannot proceed");
                break;
            case VolumeOpenResult::BothReadErrors:
                text = "Error in reading both copies of header of archive" + tail;
                break;
            case VolumeOpenResult::BothMacErrors:
                text = "MAC: Error in decrypting both copies of header of archive" + tail;
                break;
            case VolumeOpenResult::ReadAndMacError:
                text = "Disk read errors and MAC errors in decrypting both copies of header of archive" + tail;
                break;
            default:
                text = "Error in opening archive" + tail;
                break;
            }
            if (port.ShowMessageBox(text, kButtonRetry | kButtonBreak, MessageKind::Error) != kButtonRetry)
                return false;
        }
        // For an update, the compression setting the old header gives wins over the value chosen
        // at the start.
        m_compressed = volumes.shared().compressed;
    }
    // These flags are set on the shared state before VolumeCreate, so the created archive is
    // written with them.
    volumes.shared().compressed = m_compressed;
    volumes.shared().writingSelfDecrypting = m_request->selfDecrypting;
    const std::string failure = "Error in creating archive file " + m_run.archiveName +
                                (m_run.update ? ". Archive update cannot proceed" : ". Encryption cannot proceed");
    // Creation is retried while the user picks Retry. Any other answer closes the archive slot,
    // removes what was created and, for an update, closes the source.
    while (volumes.VolumeCreate(kArchiveSlot, m_fileName, m_request->volumeSize) != VolumeCreateResult::Ok) {
        if (port.ShowMessageBox(failure, kButtonOk | kButtonRetry, MessageKind::Error) != kButtonRetry) {
            (void)volumes.VolumeClose(kArchiveSlot);
            removeUnfinishedMainFile();
            if (m_run.update)
                (void)volumes.VolumeClose(kSourceSlot);
            return false;
        }
    }
    return true;
}

// A volume size too small for the header leaves the name untouched; otherwise the
// creation got as far as replacing the file, and what it left there is no archive.
void ArchiveWriter::removeUnfinishedMainFile()
{
    // For example, a self-decrypting archive needs at least kStubLength plus kHeaderSpace bytes. A
    // smaller volume size means creation stopped before touching the file, so an existing file of
    // that name is not deleted.
    const std::int64_t smallest =
        (m_request->selfDecrypting ? kStubLength : 0) + static_cast<std::int64_t>(kHeaderSpace);
    if (m_request->volumeSize < smallest || !pathExists(m_fileName))
        return;
    (void)clearProtectiveAttributes(m_fileName);
    (void)deleteFile(m_fileName);
}

bool ArchiveWriter::writeRecords()
{
    Interaction& port = m_services.interaction;
    // The entry writer shares m_run, so its skip-all answers and error flag hold for the whole
    // run.
    ArchiveEntryWriter entries(m_services.volumes, m_pipeline, port, m_run);
    if (!entries.WriteEntries(m_services.list))
        return false;
    // Unlisted folders are reported once their entries have been written, and each one marks the
    // run as having errors.
    reportUnlistedFolders();

    port.ProgressDetail("Updating folder sizes");
    // Folder sizes are brought up to date before the comment and the name block are written.
    UpdateFolderSizes(m_services.list);

    // A comment, name block or header write that does not complete counts as a Break answer, and
    // the run ends as Aborted.
    if (m_trailer.WriteComment(kArchiveSlot, m_request->comment, m_run.archiveName) != TrailerWriteResult::Done) {
        m_run.breakButton = true;
        return false;
    }
    EntryListNameRecordSource records(m_services.list);
    if (m_trailer.WriteNameBlock(kArchiveSlot, records, m_run.archiveName) != TrailerWriteResult::Done) {
        m_run.breakButton = true;
        return false;
    }
    const HeaderWriteResult header = m_trailer.WriteHeaderAndClose(kArchiveSlot, m_run.archiveName);
    if (header == HeaderWriteResult::Break) {
        m_run.breakButton = true;
        return false;
    }
    // A close error keeps the written archive but ends the run "with errors".
    if (header == HeaderWriteResult::CloseError)
        m_run.errors = true;
    // The volume count is taken once the header is written and the slot closed.
    m_writtenVolumes = m_services.volumes.volumeCount(kArchiveSlot);
    m_inProgress = false;
    // The source archive is closed only after the new one is complete. A failure here is reported
    // but does not stop the run.
    if (m_run.update && m_services.volumes.VolumeClose(kSourceSlot) != VolumeCloseResult::Ok)
        port.ShowMessageBox("Error in closing original archive " + m_run.oldName, kButtonOk, MessageKind::Error);
    return true;
}

// A folder the walk could not list went into the archive without what it holds: the
// archive is no copy of it, and the user is told which folders they are.
void ArchiveWriter::reportUnlistedFolders()
{
    for (const SelectionEntry* entry = m_services.list.head(); entry != nullptr; entry = entry->next()) {
        // Only folder entries whose content could not be listed, and which were written, are
        // reported.
        if (!isFolderKind(entry->kind()) || !entry->contentUnlisted() || !IsWrittenEntry(*entry))
            continue;
        m_services.interaction.ShowMessageBox(UnlistedFolderText(entry->path()), kButtonOk, MessageKind::Error);
        m_run.errors = true;
    }
}

std::string UnlistedFolderText(const std::string& folder)
{
    return "No access in listing folder " + folder + ". Files and folders in it were not encrypted";
}

} // namespace zorv
