/*
 * Writes a selection list's entries into the archive slot in list order. Files chosen from disk
 * are encrypted through the pipeline, while untouched files and old folder records of an update
 * are copied from the old archive in the source slot, and other folders may get fresh records.
 * Each entry's new offset is set on it before its record is written, and a failed write is
 * truncated back to that offset so a retry or the next entry starts from a clean end. A read-ahead
 * opens upcoming files while the current one is written, and when m_gathered reports failure,
 * writing resumes from the checkpoint it returns.
 */
#include "archive/write/ArchiveEntryWriter.h"

#include "archive/write/FilePipeline.h"
#include "archive/write/FileReadAhead.h"
#include "archive/write/NameRecordSource.h"
#include "archive/write/VolumeSetWriter.h"
#include "interaction/Interaction.h"
#include "list/EntryList.h"
#include "platform/DosDateTime.h"
#include "platform/FaultInjection.h"
#include "platform/File.h"
#include "platform/FileAttributes.h"
#include "platform/FileFacts.h"

namespace zorv {

namespace {

// Buttons for a skip the user may extend to every later error of the same kind (YesToAll); the
// NoAll set is for errors that askSkip is told cannot be silenced.
constexpr int kSkipButtons = kButtonYes | kButtonRetry | kButtonYesToAll | kButtonBreak;
constexpr int kSkipButtonsNoAll = kButtonYes | kButtonRetry | kButtonBreak;

// What the record of a file holds of it; a size of -1 when the system could not say.
FileEntryInput entryInputFrom(const Result<FileFacts>& facts)
{
    FileEntryInput input;
    // Without facts the size is -1, which encryptOnce treats as a size error and offers to skip.
    input.size = facts ? facts->size : -1;
    input.attributes = facts ? facts->attributes : -1;
    input.dosDateTime = facts ? facts->dosDateTime : kNoDosDateTime;
    return input;
}

// Takes the file whose turn it was off the line, whichever way its turn ends.
class [[nodiscard]] ReadAheadFinish {
public:
    explicit ReadAheadFinish(FileReadAhead& readAhead) : m_readAhead(readAhead) {}
    ~ReadAheadFinish() { m_readAhead.finish(); }
    ReadAheadFinish(const ReadAheadFinish&) = delete;
    ReadAheadFinish& operator=(const ReadAheadFinish&) = delete;

private:
    FileReadAhead& m_readAhead;
};

// Closes the files read ahead on every way out: none is left to a later write.
class [[nodiscard]] ReadAheadDrop {
public:
    explicit ReadAheadDrop(FileReadAhead& readAhead) : m_readAhead(readAhead) {}
    ~ReadAheadDrop() { m_readAhead.drop(); }
    ReadAheadDrop(const ReadAheadDrop&) = delete;
    ReadAheadDrop& operator=(const ReadAheadDrop&) = delete;

private:
    FileReadAhead& m_readAhead;
};

} // namespace

ArchiveEntryWriter::ArchiveEntryWriter(VolumeSetWriter& volumes, FilePipeline& pipeline, Interaction& interaction,
                                       ArchiveWriteRun& run)
    : m_volumes(volumes), m_pipeline(pipeline), m_interaction(interaction), m_run(run),
      m_readAhead(pipeline.compression()), m_gathered(volumes, kArchiveSlot, interaction)
{
}

bool ArchiveEntryWriter::WriteEntries(EntryList& list)
{
    const bool compressed = m_volumes.shared().compressed;
    m_readAhead.setCompressed(compressed, !m_run.update);
    const ReadAheadDrop dropAtEnd(m_readAhead);
    // Gathering only starts for a fresh, uncompressed archive while fileOperationsWatched() is
    // false.
    if (!compressed && !m_run.update && !fileOperationsWatched())
        m_gathered.start(list.head());
    for (SelectionEntry* entry = list.head();;) {
        // beforeTurn also runs with a null entry once the list is exhausted, so a failure it
        // reports at the very end still rewinds instead of ending the loop.
        m_gathered.beforeTurn(entry);
        const Step step = m_gathered.failed() || entry == nullptr ? Step::Done : writeEntry(*entry);
        // A gathered failure wins over the step just taken: the loop resumes at the checkpoint
        // entry and writes everything after it again, whatever writeEntry returned.
        if (m_gathered.failed()) {
            if (!writeAgainFromCheckpoint(entry))
                return false;
            continue;
        }
        if (step == Step::Abort || entry == nullptr) {
            m_gathered.stop();
            return step != Step::Abort;
        }
        entry = entry->next();
    }
}

ArchiveEntryWriter::Step ArchiveEntryWriter::writeEntry(SelectionEntry& entry)
{
    // Overwrite and Selected files come from disk; in an update an untouched file (state None) is
    // copied from the old archive; any other file state writes nothing.
    if (isFileKind(entry.kind())) {
        const std::uint8_t state = entry.state();
        if (state == kStateOverwrite || state == kStateSelected)
            return encryptFromDisk(entry);
        if (m_run.update && state == kStateNone)
            return copyFromOldArchive(entry);
        return Step::Done;
    }
    if (isFolderKind(entry.kind()))
        return writeFolder(entry);
    return Step::Done;
}

bool ArchiveEntryWriter::writeAgainFromCheckpoint(SelectionEntry*& entry)
{
    const GatheredRecords::Checkpoint checkpoint = m_gathered.rewind();
    // Whatever the unwinding did to the run's outcome was not the user's doing.
    m_run.breakButton = false;
    // Files read ahead are dropped; encryptOnce opens at its turn any file the read-ahead no
    // longer holds.
    m_readAhead.drop();
    entry = checkpoint.entry;
    if (cutBack(checkpoint.position, false))
        return true;
    // A failed truncation leaves the run broken as if Break had been pressed.
    m_run.breakButton = true;
    return false;
}

int ArchiveEntryWriter::askSkip(const std::string& text, int buttons, SkipKind kind, bool silenceable)
{
    // Held-back writes are settled before any box appears; if that fails the answer is Break and
    // errors is not set.
    if (!m_gathered.settleBeforeAsking())
        return kButtonBreak;
    // A kind the user answered YesToAll for is skipped with Yes, with no box shown and errors left
    // untouched.
    if (silenceable && m_run.skipsSilently(kind))
        return kButtonYes;
    const int answer = m_interaction.ShowMessageBox(text, buttons, MessageKind::Error);
    if (answer == kButtonYesToAll && silenceable)
        m_run.skipAllOf(kind);
    // Every answer except Retry, Break included, marks the run as having errors.
    if (answer != kButtonRetry)
        m_run.errors = true;
    return answer;
}

bool ArchiveEntryWriter::retryOrBreak(const std::string& text)
{
    if (!m_gathered.settleBeforeAsking())
        return false;
    if (m_interaction.ShowMessageBox(text, kButtonRetry | kButtonBreak, MessageKind::Error) == kButtonRetry)
        return true;
    m_run.errors = true;
    return false;
}

ArchiveEntryWriter::Step ArchiveEntryWriter::brokenByButton()
{
    m_run.breakButton = true;
    return Step::Abort;
}

bool ArchiveEntryWriter::tell(std::int64_t& position, bool updateWording)
{
    for (;;) {
        // VolumeTell answers -1 on failure; the user may retry any number of times or break, which
        // makes tell return false.
        position = m_volumes.VolumeTell(kArchiveSlot);
        if (position >= 0)
            return true;
        if (!retryOrBreak("Error in determining current position in archive " + m_run.archiveName +
                          ArchiveWriteRun::cannotProceed(updateWording)))
            return false;
    }
}

bool ArchiveEntryWriter::cutBack(std::int64_t position, bool updateWording)
{
    for (;;) {
        // Seeking for writing to position and truncating there drops everything written after it,
        // such as a half-written record that began at start.
        if (m_volumes.VolumeSeek(kArchiveSlot, true, position) == VolumeSeekResult::Ok &&
            m_volumes.VolumeTruncate(kArchiveSlot) == VolumeTruncateResult::Ok)
            return true;
        if (!retryOrBreak("Error in seek operation and in setting end-of-file mark in archive " + m_run.archiveName +
                          ArchiveWriteRun::cannotProceed(updateWording)))
            return false;
    }
}

bool ArchiveEntryWriter::seekOld(std::int64_t position)
{
    while (m_volumes.VolumeSeek(kSourceSlot, false, position) != VolumeSeekResult::Ok) {
        if (!retryOrBreak("Error in seek operation in archive " + m_run.oldName + ". Archive update cannot proceed"))
            return false;
    }
    return true;
}

ArchiveEntryWriter::Step ArchiveEntryWriter::encryptFromDisk(SelectionEntry& entry)
{
    m_interaction.ProgressDetail(entry.path());
    // The entry's old offset and size still describe its version in the old archive; they are kept
    // so a skip can restore them.
    const std::int64_t oldOffset = entry.dataPosition();
    const std::int64_t oldSize = entry.size();
    std::int64_t start = 0;
    if (!tell(start, false))
        return brokenByButton();
    // The new offset is recorded before writing; encryptOnce cuts back to this same start after
    // any failed write.
    entry.setDataPosition(start);
    for (;;) {
        int answer = 0;
        const Step step = encryptOnce(entry, start, answer);
        if (step != Step::Skipped)
            return step;
        if (answer == kButtonRetry)
            continue;
        if (answer == kButtonBreak)
            return brokenByButton();
        // Skipped: a new file stays out, an overwritten one keeps the archive's version.
        entry.setDataPosition(oldOffset);
        entry.setSize(oldSize);
        if (entry.state() == kStateSelected) {
            entry.setState(kStateIgnored);
            return Step::Skipped;
        }
        // Restoring offset and size matters here: copyFromOldArchive seeks the old archive at
        // dataPosition() and copies size() bytes, and state None marks the entry as unchanged.
        entry.setState(kStateNone);
        return copyFromOldArchive(entry);
    }
}

// One attempt at a file from disk. Skipped means it failed; answer then says what the
// user wants (Retry, Break or a skip).
ArchiveEntryWriter::Step ArchiveEntryWriter::encryptOnce(SelectionEntry& entry, std::int64_t start, int& answer)
{
    const std::string& path = entry.path();
    // A file opened ahead of its turn is used if the read-ahead holds it; otherwise it is opened
    // now.
    FileReadAhead::Ahead* ahead = m_readAhead.take(entry);
    if (ahead == nullptr)
        ahead = &m_readAhead.openAtTurn(entry);
    // The file leaves the line on every way out; a retry opens it again.
    const ReadAheadFinish finishAtEnd(m_readAhead);
    if (ahead->openError) {
        answer =
            askSkip("No access in opening file " + path + ". Skip this file?", kSkipButtons, SkipKind::OpenFile, true);
        return Step::Skipped;
    }
    const FileEntryInput input = entryInputFrom(ahead->facts);
    // The size is stored even when it is -1; encryptFromDisk puts the old size back on a skip.
    entry.setSize(input.size);
    if (input.size < 0) {
        answer = askSkip("Error in determining size of file " + path + ". Skip this file?", kSkipButtons,
                         SkipKind::FileSize, true);
        return Step::Skipped;
    }

    // The next files are read (and compressed) while this one is encrypted and written.
    m_readAhead.extend();
    const EncryptFileResult result = m_pipeline.EncryptFileEntry(ahead->file, kArchiveSlot, input, ahead->firstPiece);
    // A confirmed break returns Abort at once, without asking or cutting the partial record back.
    if (m_pipeline.breakConfirmed())
        return Step::Abort;
    const std::string& archive = m_run.archiveName;
    switch (result) {
    case EncryptFileResult::Done:
        entry.setPendingScan(kScanEncrypted);
        return Step::Done;
    case EncryptFileResult::SourceReadError:
        answer = askSkip("No accesss in reading from file " + path + ". Skip this file?", kSkipButtons,
                         SkipKind::ReadFile, true);
        break;
    // Write failures are not silenceable, so YesToAll is not offered and the skip kind passed has
    // no effect.
    case EncryptFileResult::ContentWriteError:
        answer = askSkip("No accesss in writing encrypted version of file " + path + " to archive " + archive +
                             ". There may be little free disk space. Skip this file?",
                         kSkipButtonsNoAll, SkipKind::ReadFile, false);
        break;
    case EncryptFileResult::RecordStartWriteError:
        answer = askSkip("No accesss in writing encrypted version of file " + path + " to archive " + archive +
                             ". Encryption cannot proceed",
                         kButtonRetry | kButtonBreak, SkipKind::ReadFile, false);
        break;
    case EncryptFileResult::CompressionError:
        answer = askSkip("Error in compressing file " + path + ". Skip this file?", kSkipButtonsNoAll,
                         SkipKind::ReadFile, false);
        break;
    }
    // Every result but Done reaches here, and the archive is cut back to start before the answer
    // is acted on; if that fails the answer becomes Break.
    if (!cutBack(start, false)) {
        answer = kButtonBreak;
        m_run.breakButton = true;
    }
    return Step::Skipped;
}

ArchiveEntryWriter::Step ArchiveEntryWriter::copyFromOldArchive(SelectionEntry& entry)
{
    const std::string& path = entry.path();
    m_interaction.ProgressDetail(path);
    // Here dataPosition() is the entry's offset in the old archive; it is replaced by the new one
    // before copying.
    const std::int64_t oldOffset = entry.dataPosition();
    std::int64_t start = 0;
    if (!tell(start, true))
        return brokenByButton();
    entry.setDataPosition(start);
    const std::string lose = ". This file will not be in updated archive. Do you accept to lose this file?";
    for (;;) {
        // The source is sought again on each attempt, since a failed copy may have left it inside
        // the record.
        if (!seekOld(oldOffset))
            return brokenByButton();
        const CopyFileResult result = m_pipeline.CopyFileRecord(kSourceSlot, kArchiveSlot, entry.size());
        if (m_pipeline.breakConfirmed())
            return Step::Abort;
        int answer = 0;
        switch (result) {
        case CopyFileResult::Done:
            return Step::Done;
        case CopyFileResult::SourceReadError:
            answer = askSkip("No access in reading file " + path + " from archive " + m_run.oldName + lose,
                             kSkipButtons, SkipKind::ReadOldEntry, true);
            break;
        case CopyFileResult::LengthMacError:
            answer = askSkip("MAC: Error in decrypting size of file " + path + " in archive " + m_run.oldName + lose,
                             kSkipButtons, SkipKind::OldEntryMac, true);
            break;
        case CopyFileResult::WriteError:
            answer = askSkip("No access in writing file " + path + " (from archive " + m_run.oldName +
                                 ") to updated archive " + m_run.archiveName + lose,
                             kSkipButtons, SkipKind::ReadOldEntry, false);
            break;
        }
        // A failed cut-back aborts whatever the user answered; Yes or YesToAll drops the file from
        // the updated archive (state Removed).
        if (!cutBack(start, true) || answer == kButtonBreak)
            return brokenByButton();
        if (answer == kButtonRetry)
            continue;
        entry.setState(kStateRemoved);
        m_run.errors = true;
        return Step::Skipped;
    }
}

ArchiveEntryWriter::Step ArchiveEntryWriter::writeFolder(SelectionEntry& entry)
{
    const std::uint8_t state = entry.state();
    // An update copies a folder's old record when its state is None or Partly and its old offset
    // is positive; otherwise a fresh record is written only if IsWrittenEntry accepts the entry.
    const bool copy = m_run.update && (state == kStateNone || state == kStatePartly) && entry.dataPosition() > 0;
    if (!copy && !IsWrittenEntry(entry))
        return Step::Done;
    std::int64_t start = 0;
    if (!tell(start, copy))
        return brokenByButton();
    const std::int64_t oldOffset = entry.dataPosition();
    entry.setDataPosition(start);
    if (!copy)
        return writeFreshFolder(entry, start, false);

    for (;;) {
        if (!seekOld(oldOffset))
            return brokenByButton();
        const CopyFolderResult result = m_pipeline.CopyFolderRecord(kSourceSlot, kArchiveSlot);
        if (result == CopyFolderResult::Done)
            return Step::Done;
        if (result == CopyFolderResult::WriteError) {
            // The box comes before the cut-back, and the cut-back runs even when the user breaks.
            const bool retry = retryOrBreak("No access in writing attributes of folder " + entry.path() +
                                            " to archive " + m_run.archiveName + ". Archive update cannot proceed");
            if (!cutBack(start, true) || !retry)
                return brokenByButton();
            continue;
        }
        const int answer = askSkip("No access in reading attributes of folder " + entry.path() + " from archive " +
                                       m_run.oldName + ". Assume standard attributes for this folder?",
                                   kSkipButtons, SkipKind::ReadOldFolder, true);
        if (!cutBack(start, true) || answer == kButtonBreak)
            return brokenByButton();
        // Yes or YesToAll falls back to a fresh record with no attributes or time; updateWording
        // true is what makes writeFreshFolder skip the disk facts.
        if (answer != kButtonRetry)
            return writeFreshFolder(entry, start, true);
    }
}

// A new folder record: with the folder's own attributes and time from disk, or, after
// its old record could not be read, with none (-1) of either.
ArchiveEntryWriter::Step ArchiveEntryWriter::writeFreshFolder(SelectionEntry& entry, std::int64_t start,
                                                              bool updateWording)
{
    std::int32_t attributes = -1;
    std::int32_t dosDateTime = kNoDosDateTime;
    // updateWording doubles as the sign that the old record could not be read; a folder whose
    // facts cannot be had from disk also keeps -1 and no time.
    if (!updateWording) {
        const Result<FileFacts> facts = m_readAhead.folderFacts(entry);
        if (facts) {
            attributes = facts->attributes;
            dosDateTime = facts->dosDateTime;
        }
    }
    for (;;) {
        if (m_pipeline.WriteFolderRecord(kArchiveSlot, attributes, dosDateTime) == FolderRecordResult::Done)
            return Step::Done;
        const bool retry = retryOrBreak("No access in writing attributes of folder " + entry.path() + " to archive " +
                                        m_run.archiveName + ArchiveWriteRun::cannotProceed(updateWording));
        // On Break nothing is cut back; on Retry the partial record is truncated before the next
        // attempt.
        if (!retry)
            return brokenByButton();
        if (!cutBack(start, updateWording))
            return brokenByButton();
    }
}

} // namespace zorv
