// The Encrypt / Update operation after the header copies: verification, renaming,
// report, the old archive, the wipe, and the clean-up every path ends in.

#include <algorithm>
#include <optional>

#include "archive/ArchiveInformation.h"
#include "archive/VolumeNames.h"
#include "archive/WorkBuffers.h"
#include "archive/write/ArchiveWriteQuestions.h"
#include "archive/write/ArchiveWriter.h"
#include "archive/write/VolumeSetWriter.h"
#include "cipher/ZorvCipher.h"
#include "interaction/Interaction.h"
#include "list/EntryList.h"
#include "list/SelectionAdd.h"

namespace zorv {

bool ArchiveWriter::verify()
{
    Interaction& port = m_services.interaction;
    const Result<DriveInfo> drive = m_services.drives.driveInfo(m_run.archiveName);
    // The reinsert request is shown only when drive information is available and the drive is
    // removable or optical, so the read-back comes from the disk and not from the system cache.
    if (drive && drive->isRemovableOrOptical())
        port.ShowMessageBox("Created archive " + m_run.archiveName +
                                " will be verified - TO RESET SYSTEM CACHE, REMOVE DISK FROM DRIVE " +
                                drive->mountPoint + ": THEN INSERT IT AGAIN AND PRESS OK",
                            kButtonOk, MessageKind::Caution);
    port.ProgressHeadline("Verification whether archive can be correctly open");
    port.ProgressDetail("");
    // The record of the written archive is reset, given the name and self-decrypting flag, and
    // opened by the normal reader; only Opened counts as verified.
    m_written.clear();
    m_written.name = m_fileName;
    m_written.selfDecrypting = m_request->selfDecrypting;
    // The shared openingSelfDecrypting flag is saved and restored around the test-open, so the
    // read leaves no value of its own behind.
    const bool openingBefore = m_services.volumes.shared().openingSelfDecrypting;
    const bool opened = m_reader.ReadArchive(m_written, false) == ArchiveReadResult::Opened;
    m_services.volumes.shared().openingSelfDecrypting = openingBefore;
    return opened;
}

// The archive's name names a complete archive at every moment it exists. One volume
// replaced by one: the old file gets its "~" name as a second name, then the new one is
// renamed over the old name in one step. Otherwise (or where the file system has no second
// names) the old volumes get their "~" names, the main file first, then the new ones the
// old names, the main file last; a crash in between leaves no main file under the name,
// and the "~" and "~~" archives that opening finds and offers to put back. A rename that
// fails is rolled back, so each archive keeps one complete set of names.
void ArchiveWriter::renameVolumes()
{
    Interaction& port = m_services.interaction;
    VolumeSetWriter& volumes = m_services.volumes;
    // Copies rather than references, because placed and the replacement path overwrite
    // m_run.archiveName.
    const std::string temp = m_run.archiveName;
    const std::string old = m_run.oldName;
    const std::string saved = TemporaryVolumeName(old);
    // Both slots are bound to their current names, counts and sizes before any rename, since the
    // rename calls work on slots.
    volumes.assignSlot(kArchiveSlot, temp, m_writtenVolumes, m_written.volumeSize);
    volumes.assignSlot(kSourceSlot, old, volumes.volumeCount(kSourceSlot), volumes.volumeSize(kSourceSlot));
    const std::string oldNotSaved = "No access in renaming original archive " + old + " into temporary archive " +
                                    saved + ". Name of updated archive is " + temp;
    const std::string newNotPlaced = "No access in renaming created archive " + temp + " into original archive " + old +
                                     ". Name of updated archive is " + temp + ", and original archive is saved as " +
                                     saved;
    // Bookkeeping for once the new volumes hold the old name: the archive slot, the run and the
    // written record all switch to it.
    const auto placed = [&] {
        volumes.assignSlot(kArchiveSlot, old, m_writtenVolumes, m_written.volumeSize);
        m_run.archiveName = old;
        m_written.name = old;
    };

    // The single-step replacement is tried only when both archives are one volume each; nullopt
    // from it falls through to the rename path below.
    if (m_writtenVolumes == 1 && volumes.volumeCount(kSourceSlot) == 1) {
        if (const std::optional<bool> oldSaved = saveAndReplace(saved)) {
            if (*oldSaved)
                volumes.assignSlot(kSourceSlot, saved, 1, volumes.volumeSize(kSourceSlot));
            return;
        }
    }
    // Retries while the user picks Retry; any other answer sets the errors flag and reports
    // failure.
    const auto renamed = [&](int from, int to, bool mainLast, const std::string& failure) {
        for (;;) {
            if (volumes.VolumeRenameAll(from, to, mainLast) == VolumeRenameResult::Ok)
                return true;
            if (port.ShowMessageBox(failure, kButtonOk | kButtonRetry, MessageKind::Error) != kButtonRetry) {
                m_run.errors = true;
                return false;
            }
        }
    };
    // If the old volumes cannot be moved to their "~" names, nothing has moved and the new archive
    // keeps its temporary name.
    if (!renamed(kSourceSlot, kTemporaryNames, false, oldNotSaved))
        return;
    // The names switch only when every new volume was renamed; mainLast renames the main file
    // last.
    if (renamed(kArchiveSlot, kSourceSlot, true, newNotPlaced))
        placed();
    // Reached whether or not the new volumes were placed, so later work on the source slot, such
    // as the deletion offer, uses the "~" names.
    volumes.assignSlot(kSourceSlot, saved, volumes.volumeCount(kSourceSlot), volumes.volumeSize(kSourceSlot));
}

// The one-volume replacement with its questions: whether the old archive is now under its
// "~" name too (false when the user gave up before), or nothing when the file system has no
// second names and the renames are to be made instead.
std::optional<bool> ArchiveWriter::saveAndReplace(const std::string& saved)
{
    Interaction& port = m_services.interaction;
    VolumeSetWriter& volumes = m_services.volumes;
    const std::string temp = m_run.archiveName;
    const std::string old = m_run.oldName;
    for (;;) {
        std::string failure;
        // Each pass repeats the whole save-and-replace.
        const VolumeReplaceResult result = volumes.VolumeSaveAndReplace(kArchiveSlot, kSourceSlot);
        switch (result) {
        case VolumeReplaceResult::Ok:
            volumes.assignSlot(kArchiveSlot, old, m_writtenVolumes, m_written.volumeSize);
            m_run.archiveName = old;
            m_written.name = old;
            return true;
        case VolumeReplaceResult::NoSecondNames:
            return std::nullopt;
        case VolumeReplaceResult::OldNotSaved:
            failure = "No access in renaming original archive " + old + " into temporary archive " + saved +
                      ". Name of updated archive is " + temp;
            break;
        case VolumeReplaceResult::NewNotPlaced:
            failure = "No access in renaming created archive " + temp + " into original archive " + old +
                      ". Name of updated archive is " + temp + ", and original archive is saved as " + saved;
            break;
        }
        // After giving up, true only for NewNotPlaced, since that failure text says the old
        // archive is already saved under its "~" name; after OldNotSaved it still has its own
        // name.
        if (port.ShowMessageBox(failure, kButtonOk | kButtonRetry, MessageKind::Error) != kButtonRetry) {
            m_run.errors = true;
            return result == VolumeReplaceResult::NewNotPlaced;
        }
    }
}

// A new archive (or an update under another name) replaces what has the chosen name only
// now that it is verified.
void ArchiveWriter::installVolumes()
{
    Interaction& port = m_services.interaction;
    VolumeSetWriter& volumes = m_services.volumes;
    const std::string& target = m_request->archiveName;
    // The slot is bound to the temporary file name, which VolumeInstall moves to the chosen name.
    volumes.assignSlot(kArchiveSlot, m_fileName, m_writtenVolumes, m_written.volumeSize);
    for (;;) {
        if (volumes.VolumeInstall(kArchiveSlot, target) == VolumeInstallResult::Ok) {
            m_fileName = target;
            m_written.name = target;
            return;
        }
        // Giving up keeps the temporary name, and m_run.archiveName is set to it so the report and
        // outcome name the file that exists.
        if (port.ShowMessageBox("No access in renaming created archive " + m_fileName + " into archive " + target +
                                    ". Name of created archive is " + m_fileName,
                                kButtonOk | kButtonRetry, MessageKind::Error) != kButtonRetry) {
            m_run.errors = true;
            m_run.archiveName = m_fileName;
            return;
        }
    }
}

void ArchiveWriter::report()
{
    Interaction& port = m_services.interaction;
    if (!m_request->wipe)
        port.ProgressAdd(-1);
    const std::string word = operationWord();
    // Errors set by the rename or install steps choose the caution wording, though verification
    // already passed.
    if (m_run.errors)
        port.ShowMessageBox(word + " proceeded with errors but was finished. Verification of archive successful",
                            kButtonOk, MessageKind::Caution);
    else
        port.ShowMessageBox(word + " and verification of archive successful", kButtonOk, MessageKind::Information);
    if (m_services.showInformation)
        m_services.showInformation(DescribeArchive(m_written, true));
    // Takes the name left by the rename or install step, which may still be the temporary one.
    m_outcome.archiveName = m_run.archiveName;
    if (m_run.update)
        offerOldArchiveDeletion();
}

void ArchiveWriter::offerOldArchiveDeletion()
{
    Interaction& port = m_services.interaction;
    VolumeSetWriter& volumes = m_services.volumes;
    // The source slot's base name is the "~" name set in renameVolumes; it stays in the outcome
    // unless deletion succeeds, so Cancel or a given-up retry still tells where the old archive
    // is.
    const std::string base = volumes.baseName(kSourceSlot);
    m_outcome.oldArchiveName = base;
    if (port.ShowMessageBox("Archive from BEFORE update was saved as " + base +
                                " and is to be deleted. If you wish to leave it on disk, press Cancel",
                            kButtonOk | kButtonCancel, MessageKind::Information) != kButtonOk)
        return;
    for (;;) {
        if (volumes.VolumeDeleteAll(kSourceSlot) == VolumeDeleteResult::Ok) {
            m_outcome.oldArchiveDeleted = true;
            m_outcome.oldArchiveName.clear();
            return;
        }
        if (port.ShowMessageBox("No access in deleting original archive " + base, kButtonOk | kButtonRetry,
                                MessageKind::Error) != kButtonRetry)
            return;
    }
}

void ArchiveWriter::runFollowUp()
{
    // Runs only when a wipe was requested and a follow-up object exists; it receives the errors
    // flag with the rounds.
    if (!m_request->wipe || m_followUp == nullptr)
        return;
    m_outcome.wipe = m_followUp->afterVerifiedWrite(m_request->wipeRounds, m_run.update, m_run.errors);
}

void ArchiveWriter::deleteNewArchive(MessageKind failureKind)
{
    VolumeSetWriter& volumes = m_services.volumes;
    (void)volumes.VolumeClose(kArchiveSlot);
    // The larger of the two counts is used, so every volume either count knows of is deleted.
    const std::int32_t count = std::max(m_writtenVolumes, volumes.volumeCount(kArchiveSlot));
    // Rebound to m_fileName, the name the archive was written under, before deleting.
    volumes.assignSlot(kArchiveSlot, m_fileName, count, volumes.volumeSize(kArchiveSlot));
    if (volumes.VolumeDeleteAll(kArchiveSlot) != VolumeDeleteResult::Ok)
        m_services.interaction.ShowMessageBox("No access in deleting archive " + m_fileName, kButtonOk, failureKind);
}

void ArchiveWriter::cleanUp()
{
    Interaction& port = m_services.interaction;
    // Cipher state, buffers and the vector are wiped first, on every end, before any message box.
    m_services.cipher.ZorvWipe();
    m_keyed.ZorvWipe();
    m_services.buffers.wipe();
    m_services.buffers.releaseB();
    SecureZero(m_services.vector.data(), m_services.vector.size());

    const std::string word = operationWord();
    switch (m_outcome.end) {
    case ArchiveWriteEnd::AnalysisAborted:
        port.ShowMessageBox(std::string(kAnalysingAborted) + ". No data was encrypted", kButtonOk,
                            MessageKind::Caution);
        break;
    case ArchiveWriteEnd::Finished:
    case ArchiveWriteEnd::FinishedWithErrors:
        if (m_request->wipe && m_followUp != nullptr)
            m_followUp->reportAfterCleanUp(port);
        break;
    case ArchiveWriteEnd::TestOpenFailed:
        m_outcome.archiveName = m_fileName;
        // Cancel keeps the failed archive and leaves its name in the outcome; Ok deletes it and
        // clears the name.
        if (port.ShowMessageBox("Errors in test-open of archive " + m_fileName +
                                    ". The archive will be "
                                    "deleted...",
                                kButtonOk | kButtonCancel, MessageKind::Error) == kButtonOk) {
            deleteNewArchive(MessageKind::Caution);
            m_outcome.archiveName.clear();
        }
        break;
    case ArchiveWriteEnd::Aborted:
        // Either the errors flag or a Break answer selects the "with errors" wording.
        port.ShowMessageBox(
            word + (m_run.errors || m_run.breakButton ? " proceeded with errors and was aborted" : " aborted"),
            kButtonOk, MessageKind::Caution);
        // On update the source slot is closed before the new archive is deleted; only the new
        // archive's volumes are removed.
        if (m_run.update)
            (void)m_services.volumes.VolumeClose(kSourceSlot);
        deleteNewArchive(MessageKind::Error);
        break;
    case ArchiveWriteEnd::Declined:
        // A decline is reported only when the user's answer to a question caused it.
        if (m_declinedByQuestion)
            port.ShowMessageBox(NothingWrittenText(m_run.update), kButtonOk, MessageKind::Caution);
        break;
    }
    port.ProgressFinish();
    port.ClearAbort();

    SecureZero(m_services.key.data(), m_services.key.size());
    // After a declined or analysis-aborted update the opened archive is reported as still open;
    // any other update end clears m_open.
    const bool declined =
        m_outcome.end == ArchiveWriteEnd::Declined || m_outcome.end == ArchiveWriteEnd::AnalysisAborted;
    if (m_run.update) {
        m_outcome.archiveStillOpen = declined;
        if (!declined)
            m_open->clear();
    }
    // Names are wiped last, after every message that uses them.
    m_written.clear();
    WipeString(m_run.archiveName);
    WipeString(m_fileName);
    WipeString(m_run.oldName);
}

} // namespace zorv
