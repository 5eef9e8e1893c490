/*
 * Extracts the marked entries of an archive, or, where writing() is false, only decrypts and
 * checks them. Decrypt opens the header, recreates the marked folders in a first pass, then takes
 * the marked files one by one with their records read ahead, handing empty files to an
 * EmptyFileMaker where it can. Every other file is written under a partial name and renamed into
 * place only after its content has decrypted well and its time and attributes are set. Failures
 * are put to the user item by item; the answers that hold for the rest of the run are flags that
 * reset clears. finish wipes the cipher and buffers and reports the result.
 */
#include "archive/Extraction.h"

#include <system_error>

#include "archive/EmptyFileMaker.h"
#include "archive/ExtractionMessages.h"
#include "archive/PartialFiles.h"
#include "archive/SmallUnits.h"
#include "cipher/ZorvCipher.h"
#include "list/EntryList.h"
#include "list/PathRelation.h"
#include "platform/DosDateTime.h"
#include "platform/FaultInjection.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"

namespace zorv {

namespace {

// Yes skips or keeps this item, Retry tries again, Yes to all answers every later case of the same
// question, and Break ends the run.
constexpr int kPerItemButtons = kButtonYes | kButtonRetry | kButtonYesToAll | kButtonBreak;

bool isMarkedFolder(const SelectionEntry& entry)
{
    // A folder in state kStatePartly counts too, while a file counts only in kStateDecrypt.
    return isFolderKind(entry.kind()) && (entry.state() == kStateDecrypt || entry.state() == kStatePartly);
}

bool isMarkedFile(const SelectionEntry& entry)
{
    return isFileKind(entry.kind()) && entry.state() == kStateDecrypt;
}

// The records of the marked files, each with where the next record of the archive starts.
// An opened archive lists its records in the order they lie in it: then each end is the
// next start met along the chain, and no list of every record's start (8 bytes an entry
// at a million entries) is needed beside the places. Any other order is sorted out.
std::vector<RecordPlace> markedRecordPlaces(const EntryList& entries)
{
    // First pass: counts the marked files and finds whether the positive record starts rise
    // strictly; two equal starts count as not ascending.
    std::size_t marked = 0;
    std::int64_t firstStart = 0;
    std::int64_t lastStart = 0;
    bool ascending = true;
    for (const SelectionEntry* entry = entries.head(); entry != nullptr; entry = entry->next()) {
        marked += isMarkedFile(*entry) ? 1 : 0;
        if (entry->dataPosition() > 0) {
            ascending = ascending && entry->dataPosition() > lastStart;
            firstStart = firstStart == 0 ? entry->dataPosition() : firstStart;
            lastStart = entry->dataPosition();
        }
    }
    std::vector<RecordPlace> places;
    places.reserve(marked);
    std::vector<std::int64_t> recordStarts;
    // marked is the value for none: places never grows past marked, so it is never an index in
    // use.
    std::size_t waiting = marked; // the place whose end is the next start, if any
    for (const SelectionEntry* entry = entries.head(); entry != nullptr; entry = entry->next()) {
        if (entry->dataPosition() > 0) {
            if (!ascending) {
                recordStarts.push_back(entry->dataPosition());
            } else if (waiting < places.size()) {
                // Example: marked files at 100 and 400 with an unmarked one at 250 between them.
                // The first place gets end 250 from the unmarked entry, and the last keeps end 0,
                // since no start follows it.
                places[waiting].end = entry->dataPosition();
            }
            waiting = marked;
        }
        // This runs after the entry's own start has closed the previous place, so an entry never
        // closes its own place.
        if (isMarkedFile(*entry)) {
            const std::int64_t position = entry->dataPosition();
            // A marked file without a positive start gets firstStart as its end and waits for no
            // later start.
            places.push_back({position, entry->size(), position > 0 ? 0 : firstStart});
            waiting = position > 0 ? places.size() - 1 : marked;
        }
    }
    // Out of order, every start is kept, and BoundRecordPlaces sets the ends from them.
    if (!ascending) {
        BoundRecordPlaces(places, std::move(recordStarts));
    }
    return places;
}

} // namespace

Extraction::Extraction(VolumeSet& volumes, ArchiveCrypto crypto, WorkBuffers& buffers, Interaction& interaction,
                       DriveQueries drives)
    : m_volumes(volumes), m_crypto(crypto), m_buffers(buffers), m_interaction(interaction),
      m_reader(volumes, crypto, buffers, interaction), m_readAhead(volumes, kArchiveSlot, crypto, buffers),
      m_drives(std::move(drives))
{
}

void Extraction::reset(const ExtractionRequest& request)
{
    m_request = request;
    // The zone may have changed since the last run; within this one it is read once.
    refreshTimeZone();
    m_outcome = ExtractionOutcome{};
    m_diskChecks.emplace(m_interaction, m_drives);
    m_linkCheck = LinkCheck{};
    m_createdFolderTimes.clear();
    m_cleanedFolders.clear();
    m_direct = false;
    // Every answer to all from an earlier run is forgotten, so each run asks again.
    m_skipAllUnsafe = false;
    m_ignoreAllFolderReadErrors = false;
    m_ignoreAllFolderMacErrors = false;
    m_standardAllFolderAttributes = false;
    m_skipAllFolderInTheWay = false;
    m_replaceAllExisting = false;
    m_skipAllExisting = false;
    m_skipAllNotCreated = false;
    m_ignoreAllDecryptionErrors.fill(false);
    m_currentTimeAll = false;
    m_standardAllFileAttributes = false;
}

void Extraction::noteError()
{
    // Only a clean run becomes WithErrors, so a Broken or HeaderUnreadable status is never
    // lowered.
    if (m_outcome.status == ExtractionStatus::Clean)
        m_outcome.status = ExtractionStatus::WithErrors;
}

Extraction::Flow Extraction::breakRun()
{
    // Called as return breakRun(), so a break both marks the run and stops the caller.
    m_outcome.status = ExtractionStatus::Broken;
    return Flow::Break;
}

int Extraction::ask(const std::string& text, int buttons, MessageKind kind)
{
    return m_interaction.ShowMessageBox(text, buttons, kind);
}

ExtractionOutcome Extraction::Decrypt(const EntryList& entries, const ExtractionRequest& request)
{
    reset(request);
    // Compressed records need buffer B; without it the run returns before any progress is started
    // and without calling finish.
    if (request.compressed && !m_buffers.allocateB()) {
        ask(extraction_text::kNoBufferB, kButtonOk, MessageKind::Error);
        m_outcome.status = ExtractionStatus::Broken;
        return m_outcome;
    }

    std::int64_t total = 0;
    for (const SelectionEntry* entry = entries.head(); entry != nullptr; entry = entry->next()) {
        // Sizes of 0 or less add nothing to the progress total.
        if (isMarkedFile(*entry) && entry->size() > 0)
            total += entry->size();
    }
    m_interaction.ProgressStart(request.compressed ? extraction_text::kTitleCompressed : extraction_text::kTitle,
                                total);
    m_interaction.ProgressDetail(extraction_text::kOpeningArchive);

    // A header that stays unreadable ends the run with the archive slot never opened, hence
    // finish(false).
    if (!openHeader()) {
        finish(false, total);
        return m_outcome;
    }

    m_interaction.ProgressDetail(writing() ? extraction_text::kRecreatingFolders : extraction_text::kVerifyingFolders);
    const ExtractionTargets targets(entries, request.mode, request.chosenFolder);
    // A chosen location is created before anything else; a Break there also stops the folder pass,
    // whose loop checks flow.
    Flow flow = request.mode == ExtractionMode::ChosenLocation ? createLocation() : Flow::Next;

    // Folders come first, so that every folder below a top-level folder exists before files are
    // written into it.
    for (const SelectionEntry* entry = entries.head(); entry != nullptr && flow != Flow::Break; entry = entry->next()) {
        if (isMarkedFolder(*entry))
            flow = recreateFolder(*entry, targets);
    }
    // The places follow the entry list with the same test as the file pass below, so fileNumber n
    // is the n-th place read ahead.
    m_readAhead.begin(markedRecordPlaces(entries), request.compressed, writing());
    // Empty files are made on a second thread; where tests count file operations, or where no
    // thread can start (a tight memory limit), on this one.
    if (writing() && !fileOperationsWatched()) {
        try {
            m_maker.emplace(request.access);
        } catch (const std::system_error&) {
            m_maker.reset();
        }
    }
    m_targets = &targets;
    std::size_t fileNumber = 0;
    for (const SelectionEntry* entry = entries.head(); entry != nullptr && flow != Flow::Break; entry = entry->next()) {
        if (isMarkedFile(*entry))
            flow = extractFile(*entry, targets, fileNumber++);
    }
    // Outcomes still pending from the maker are taken, and files it did not make go the usual way,
    // before the run ends.
    if (flow != Flow::Break)
        flow = takeMade(true);
    // Destroying the maker joins its thread; m_targets is cleared because it points at the local
    // targets.
    m_maker.reset();
    m_targets = nullptr;
    m_readAhead.end();

    // Files written into a recreated folder would change its time: the stored times are set
    // now that nothing more is written into them, innermost first.
    restoreFolderTimes();
    finish(true, total);
    return m_outcome;
}

bool Extraction::openHeader()
{
    m_volumes.shared().openingSelfDecrypting = m_request.selfDecrypting;
    for (;;) {
        const VolumeOpenResult result = m_volumes.VolumeOpen(kArchiveSlot, m_request.archiveName);
        if (VolumeOpenUsable(result))
            return true;
        const int answer =
            ask(extraction_text::headerFailed(result, m_request.archiveName, m_volumes.shared().headerDamage),
                kButtonRetry | kButtonBreak, MessageKind::Error);
        // Any answer but Retry gives up with HeaderUnreadable; each Retry calls VolumeOpen again.
        if (answer != kButtonRetry) {
            m_outcome.status = ExtractionStatus::HeaderUnreadable;
            return false;
        }
    }
}

Extraction::Flow Extraction::createLocation()
{
    // createFolders returns nonzero on failure; each Retry tries to create the whole path again.
    while (createFolders(m_request.chosenFolder, m_request.access)) {
        if (ask(extraction_text::locationNotCreated(m_request.chosenFolder), kButtonRetry | kButtonBreak,
                MessageKind::Error) != kButtonRetry)
            return breakRun();
    }
    return Flow::Next;
}

Extraction::Flow Extraction::seekTo(std::int64_t position)
{
    while (m_volumes.VolumeSeek(kArchiveSlot, false, position) != VolumeSeekResult::Ok) {
        if (ask(extraction_text::seekFailed(m_request.archiveName), kButtonRetry | kButtonBreak, MessageKind::Error) !=
            kButtonRetry)
            return breakRun();
    }
    return Flow::Next;
}

Extraction::Flow Extraction::refuseUnsafe(const SelectionEntry& entry, const ExtractionTarget& target, bool folder)
{
    std::string text;
    // Path problems are known from the target itself; only a sound path is put to the link check,
    // and no link in the way means Next.
    if (target.problem == TargetProblem::NotAbsolute) {
        text = extraction_text::pathNotAbsolute(entry.path(), folder);
    } else if (target.problem == TargetProblem::LeavesFolder) {
        text = extraction_text::pathLeavesFolder(entry.path(), folder);
    } else {
        const std::string link = m_linkCheck.linkInTheWay(target);
        if (link.empty())
            return Flow::Next;
        text = extraction_text::linkInTheWay(link, target.path, folder);
    }
    // A refusal counts as an error even when it is skipped without a question.
    noteError();
    if (m_skipAllUnsafe)
        return Flow::Skip;
    switch (ask(text, kButtonYes | kButtonYesToAll | kButtonBreak, MessageKind::Error)) {
    case kButtonYes:
        return Flow::Skip;
    case kButtonYesToAll:
        m_skipAllUnsafe = true;
        return Flow::Skip;
    default:
        return breakRun();
    }
}

Extraction::Flow Extraction::recreateFolder(const SelectionEntry& entry, const ExtractionTargets& targets)
{
    const ExtractionTarget target = targets.resolve(entry.path());
    bool created = false;
    if (writing()) {
        const Flow refused = refuseUnsafe(entry, target, true);
        // A refused folder is skipped but the run goes on, hence Skip becomes Next.
        if (refused != Flow::Next)
            return refused == Flow::Skip ? Flow::Next : refused;
        // An existing folder is used as it is: it does not count as created and gets neither its
        // stored time nor its attributes.
        if (!isFolder(target.path)) {
            while (createFolders(target.path, m_request.access)) {
                const int answer = ask(extraction_text::folderNotCreated(target.path),
                                       kButtonRetry | kButtonBreak | kButtonIgnore, MessageKind::Error);
                // Ignore leaves the folder uncreated and does not read its record.
                if (answer == kButtonIgnore) {
                    noteError();
                    return Flow::Next;
                }
                if (answer != kButtonRetry)
                    return breakRun();
            }
            created = true;
        }
    }

    bool good = false;
    std::int32_t attributes = -1;
    std::int32_t dosDateTime = -1;
    // The record is read also when only verifying, so its authentication is checked either way.
    if (readFolderAttributes(entry, good, attributes, dosDateTime) == Flow::Break)
        return Flow::Break;
    if (!created || !good)
        return Flow::Next;

    // The stored time is set once, when nothing more is written into the folder (files made in
    // it would change it); it can fail to be set without harm to the content: no question.
    if (dosDateTime != kNoDosDateTime)
        m_createdFolderTimes.emplace_back(target.path, dosDateTime);
    if (attributes == -1)
        return Flow::Next;
    // setAttributes returns nonzero on failure; Yes or Yes to all leaves standard attributes and
    // notes an error.
    while (setAttributes(target.path, attributes)) {
        if (m_standardAllFolderAttributes) {
            noteError();
            return Flow::Next;
        }
        const int answer =
            ask(extraction_text::folderAttributesNotSet(target.path), kPerItemButtons, MessageKind::Error);
        if (answer == kButtonRetry)
            continue;
        if (answer == kButtonBreak)
            return breakRun();
        noteError();
        if (answer == kButtonYesToAll)
            m_standardAllFolderAttributes = true;
        break;
    }
    return Flow::Next;
}

Extraction::Flow Extraction::readFolderAttributes(const SelectionEntry& entry, bool& good, std::int32_t& attributes,
                                                  std::int32_t& dosDateTime)
{
    std::array<std::uint8_t, kFolderRecordSize> record{};
    for (;;) {
        // Each try seeks to the record's start again, so a Retry reads the same bytes afresh.
        if (seekTo(entry.dataPosition()) == Flow::Break)
            return Flow::Break;
        const bool read = m_volumes.VolumeRead(kArchiveSlot, record.data(), record.size()) == VolumeIoResult::Ok;
        good = read && DecryptFolderRecord(m_crypto, record.data(), attributes, dosDateTime);
        // The decrypted record is wiped whatever the outcome.
        SecureZero(record.data(), record.size());
        if (good)
            return Flow::Next;

        // The folder gets standard attributes; an unauthenticated record counts as an error
        // of the run, so a verification never reports success over it.
        noteError();
        // A failed read and a record that was read but did not decrypt are separate failures, each
        // with its own to-all flag.
        bool& ignoreAll = read ? m_ignoreAllFolderMacErrors : m_ignoreAllFolderReadErrors;
        if (ignoreAll)
            return Flow::Next;
        const std::string text = read ? extraction_text::folderAttributesMac(entry.path())
                                      : extraction_text::folderAttributesUnreadable(entry.path());
        switch (ask(text, kPerItemButtons, MessageKind::Error)) {
        case kButtonRetry:
            continue;
        case kButtonYesToAll:
            ignoreAll = true;
            return Flow::Next;
        case kButtonYes:
            return Flow::Next;
        default:
            return breakRun();
        }
    }
}

void Extraction::restoreFolderTimes()
{
    // Times are set in reverse order of creation, and failures are ignored without a question.
    for (auto it = m_createdFolderTimes.rbegin(); it != m_createdFolderTimes.rend(); ++it)
        (void)setDosDateTime(it->first, it->second);
    m_createdFolderTimes.clear();
}

Extraction::Flow Extraction::extractFile(const SelectionEntry& entry, const ExtractionTargets& targets,
                                         std::size_t fileNumber)
{
    const ExtractionTarget target = targets.resolve(entry.path());
    // take is called once per marked file, in file order, matching the places given to begin.
    const std::optional<ReadAheadRecord> record = m_readAhead.take(fileNumber);
    // An empty file handed to the maker is only shown; outcomes already known are collected
    // without waiting.
    if (handToMaker(entry, target, record)) {
        m_interaction.ProgressDetail(target.path);
        return takeMade(false);
    }
    // What this file may ask comes after everything about the files before it.
    if (takeMade(true) == Flow::Break)
        return Flow::Break;
    return extractFile(entry, target, record);
}

bool Extraction::handToMaker(const SelectionEntry& entry, const ExtractionTarget& target,
                             const std::optional<ReadAheadRecord>& record)
{
    // The first file of a folder goes the usual way, which cleans the folder up first.
    if (!m_maker || !record || record->info.contentLength != 0 || !record->content.empty() ||
        target.problem != TargetProblem::None ||
        !m_cleanedFolders.contains(std::string(EnclosingFolderOf(target.path))) || !m_linkCheck.foldersClear(target) ||
        !m_diskChecks->passesQuietly(target.path, 0))
        return false;
    // Every test above must pass: an empty record read ahead, a sound target in a folder cleaned
    // this run, clear folders and the quiet drive check. Any other file goes the usual way.
    EmptyFileMaker::Job job;
    job.entry = &entry;
    job.target = target.path;
    // nameAt splits target into the folder the thread enters and the file's name.
    job.nameAt = EnclosingFolderOf(target.path).size();
    job.dosDateTime = record->info.dosDateTime;
    job.attributes = record->info.attributes;
    m_maker->add(std::move(job));
    return true;
}

Extraction::Flow Extraction::takeMade(bool wait)
{
    if (!m_maker)
        return Flow::Next;
    while (EmptyFileMaker::Job* job = m_maker->take(wait)) {
        if (job->outcome == EmptyFileMaker::Outcome::Made) {
            ++m_outcome.filesDone;
            continue;
        }
        // Not made: the file goes the usual way now, decrypted again from the archive.
        const SelectionEntry& entry = *job->entry;
        // With no read-ahead record, the file is decrypted again from its place in the archive; a
        // Break deletes the files made after it.
        if (extractFile(entry, m_targets->resolve(entry.path()), std::nullopt) == Flow::Break) {
            takeBackMade();
            return Flow::Break;
        }
    }
    return Flow::Next;
}

void Extraction::takeBackMade()
{
    // A break ends the run at the file it came from: the files after it are not left made.
    while (EmptyFileMaker::Job* job = m_maker->take(true)) {
        // take(true) hands over and waits for the jobs still queued, so no thread is left making a
        // file after this.
        if (job->outcome == EmptyFileMaker::Outcome::Made)
            (void)deleteFile(job->target);
    }
}

Extraction::Flow Extraction::extractFile(const SelectionEntry& entry, const ExtractionTarget& target,
                                         const std::optional<ReadAheadRecord>& record)
{
    const std::int64_t size = entry.size();
    const std::int64_t doneBefore = m_interaction.Progress().done();
    m_interaction.ProgressDetail(target.path);
    // skipFile counts an error and moves progress past the whole file, as though it had been done.
    const auto skipFile = [&] {
        noteError();
        m_interaction.ProgressSet(doneBefore + size);
        return Flow::Next;
    };

    // createEmptyDirectly leaves the output open on success, so the first try below opens nothing.
    const bool direct = writing() && createEmptyDirectly(target, record);
    if (direct) {
        // Nothing stood where the file now is: of the checks only the drive's remain.
        const CheckAnswer answer = m_diskChecks->check(target.path, size, 0);
        if (answer != CheckAnswer::Proceed) {
            discardOutput();
            return answer == CheckAnswer::Skip ? skipFile() : breakRun();
        }
    } else if (writing()) {
        const Flow refused = refuseUnsafe(entry, target, false);
        if (refused == Flow::Skip)
            return skipFile();
        if (refused == Flow::Break)
            return Flow::Break;
        const Flow checked = checkTarget(target.path, size);
        if (checked == Flow::Skip)
            return skipFile();
        // checkTarget returns Break without marking the run, so it is marked here.
        if (checked == Flow::Break)
            return breakRun();
        // The folder that held a top-level file may be gone; nothing else makes it again.
        // (Below a top-level folder the folder pass has made every folder.)
        if (m_request.mode == ExtractionMode::OriginalLocation && !target.base.empty() && !isFolder(target.base))
            (void)createFolders(target.base, m_request.access);
    }

    // Each turn is one attempt; a failed attempt ends in a return from handleDecryptionError or in
    // another turn after a seek.
    for (bool firstTry = true;; firstTry = false) {
        // A retry after a direct first try goes through a partial file, because discardOutput
        // deleted the direct one and cleared m_direct.
        if (writing() && !(direct && firstTry)) {
            const Flow opened = createOutput(target.path);
            if (opened == Flow::Skip)
                return skipFile();
            if (opened == Flow::Break)
                return Flow::Break;
        }
        // The sink returns true when the write gave no error; when only verifying, no sink is
        // given and the content is just decrypted.
        const DecryptedSink sink = writing() ? DecryptedSink([this](const std::uint8_t* data, std::size_t length) {
            return !m_output.write(data, length);
        })
                                             : DecryptedSink();
        DecryptedFileInfo info;
        // A retry reads the archive again rather than trust what was read before.
        const std::optional<DecryptFileResult> early =
            firstTry ? useReadAhead(record, info) : std::optional<DecryptFileResult>();
        // Reading ahead moved the archive's position on.
        if (!early && firstTry && seekTo(entry.dataPosition()) == Flow::Break)
            return Flow::Break;
        DecryptFileResult result = early ? *early : m_reader.DecryptFileRecord(kArchiveSlot, size, sink, info);

        if (result == DecryptFileResult::Aborted) {
            discardOutput();
            m_outcome.aborted = true;
            m_outcome.abortedOn = target.path;
            return breakRun();
        }
        // finishOutput can turn Ok into WriteError, or set Break after keeping the file.
        if (result == DecryptFileResult::Ok && writing()) {
            Flow flow = Flow::Next;
            result = finishOutput(target.path, info, flow);
            if (flow == Flow::Break)
                return Flow::Break;
        }
        if (result == DecryptFileResult::Ok) {
            ++m_outcome.filesDone;
            return Flow::Next;
        }

        // Nothing of a file that did not decrypt well is left behind, whatever the answer.
        discardOutput();
        // Skip from handleDecryptionError means Retry; Next and Break leave the file with progress
        // moved past it.
        const Flow handled = handleDecryptionError(result, entry, target.path);
        if (handled != Flow::Skip) {
            m_interaction.ProgressSet(doneBefore + size);
            return handled;
        }
        // Retry: the file is made afresh from the start of its record.
        m_interaction.ProgressSet(doneBefore);
        if (seekTo(entry.dataPosition()) == Flow::Break)
            return Flow::Break;
    }
}

std::optional<DecryptFileResult> Extraction::useReadAhead(const std::optional<ReadAheadRecord>& record,
                                                          DecryptedFileInfo& info)
{
    // With no record read ahead, the caller decrypts from the archive.
    if (!record)
        return std::nullopt;
    info = record->info;
    // write returns nonzero on failure, which becomes WriteError before any progress is added.
    if (writing() && !record->content.empty() && m_output.write(record->content.data(), record->content.size()))
        return DecryptFileResult::WriteError;
    m_interaction.ProgressAdd(static_cast<std::int64_t>(info.contentLength));
    // As when decrypting from the archive: the break question comes after content.
    if (info.contentLength > 0 && m_interaction.AbortRequested() && m_interaction.ConfirmBreak())
        return DecryptFileResult::Aborted;
    return DecryptFileResult::Ok;
}

bool Extraction::createEmptyDirectly(const ExtractionTarget& target, const std::optional<ReadAheadRecord>& record)
{
    // These are the same tests as in handToMaker, except the cleaned folder and the drive check,
    // which the caller does afterwards.
    if (!record || record->info.contentLength != 0 || !record->content.empty() ||
        target.problem != TargetProblem::None || !m_linkCheck.foldersClear(target))
        return false;
    const std::string_view folder = EnclosingFolderOf(target.path);
    // The folder's stale partial files are removed before a file is made in it.
    removeStalePartialFiles(std::string(folder));
    m_folder.enter(folder);
    // Made new or not at all: whatever stands there (a file, a folder, a link) is left to the
    // usual checks and their questions.
    if (m_output.openIn(m_folder.descriptor(), m_folder.name(NameOf(target.path)), OpenMode::CreateNew,
                        LinkPolicy::DoNotFollow, m_request.access))
        return false;
    // m_partial names the target so that discardOutput deletes the file on failure; m_direct tells
    // installOutput there is nothing to rename.
    m_partial = target.path;
    m_direct = true;
    return true;
}

Extraction::Flow Extraction::checkTarget(const std::string& target, std::int64_t size)
{
    // The link check has just looked at the target; a retry looks again.
    std::optional<PathStatus> status = m_linkCheck.lastStatusOf(target);
    if (!status)
        status = pathStatus(target);
    // Retry looks at the path again; Yes skips this file, and Yes to all skips every later file
    // with a folder in the way.
    while (status->folder) {
        if (m_skipAllFolderInTheWay)
            return Flow::Skip;
        const int answer = ask(extraction_text::folderInTheWay(target), kPerItemButtons, MessageKind::Error);
        if (answer == kButtonRetry) {
            status = pathStatus(target);
            continue;
        }
        if (answer == kButtonYesToAll)
            m_skipAllFolderInTheWay = true;
        return answer == kButtonBreak ? Flow::Break : Flow::Skip;
    }

    // Replace-all lets existing files pass without a question, and skip-all skips them.
    if (status->exists && !m_replaceAllExisting) {
        if (m_skipAllExisting)
            return Flow::Skip;
        switch (ask(extraction_text::fileExists(target),
                    kButtonYes | kButtonNo | kButtonYesToAll | kButtonNoToAll | kButtonBreak, MessageKind::Caution)) {
        case kButtonYes:
            break;
        case kButtonYesToAll:
            m_replaceAllExisting = true;
            break;
        case kButtonNo:
            return Flow::Skip;
        case kButtonNoToAll:
            m_skipAllExisting = true;
            return Flow::Skip;
        default:
            return Flow::Break;
        }
    }

    // Besides the file's size, the drive check gets the size of what already stands there.
    switch (m_diskChecks->check(target, size, status->size)) {
    case CheckAnswer::Proceed:
        return Flow::Next;
    case CheckAnswer::Skip:
        return Flow::Skip;
    default:
        return Flow::Break;
    }
}

void Extraction::removeStalePartialFiles(const std::string& folder)
{
    // insert fails for a folder already in the set, so each folder is cleaned at most once a run.
    if (!m_cleanedFolders.insert(folder).second)
        return;
    const std::vector<std::string> removed = RemoveStalePartialFiles(folder);
    if (!removed.empty())
        ask(extraction_text::stalePartialFilesRemoved(std::string(WithoutTrailingSeparator(folder)), removed.size()),
            kButtonOk, MessageKind::Information);
}

Extraction::Flow Extraction::createOutput(const std::string& target)
{
    const std::string folder(EnclosingFolderOf(target));
    removeStalePartialFiles(folder);
    for (;;) {
        // A random name that happens to exist is drawn again; anything else is a failure.
        std::error_code error;
        // After 8 names that all exist, error stays file_exists and the failure is put to the
        // user.
        for (int draw = 0; draw < 8; ++draw) {
            m_partial = NewPartialFileName(folder);
            // An empty name from NewPartialFileName counts as an I/O error, with no further draw.
            error = m_partial.empty()
                        ? std::make_error_code(std::errc::io_error)
                        : m_output.open(m_partial, OpenMode::CreateNew, LinkPolicy::DoNotFollow, m_request.access);
            if (error != std::errc::file_exists)
                break;
        }
        if (!error) {
            // The lock tells a later run's clean-up that this file is still being written.
            (void)m_output.tryLock();
            return Flow::Next;
        }
        // Cleared so that discardOutput never deletes a file of that name that belongs to
        // something else.
        m_partial.clear();
        if (m_skipAllNotCreated)
            return Flow::Skip;
        switch (ask(extraction_text::fileNotCreated(target), kPerItemButtons, MessageKind::Error)) {
        case kButtonRetry:
            continue;
        case kButtonYesToAll:
            m_skipAllNotCreated = true;
            return Flow::Skip;
        case kButtonYes:
            return Flow::Skip;
        default:
            return breakRun();
        }
    }
}

bool Extraction::installOutput(const std::string& target)
{
    // A file made directly already has its final name.
    if (std::exchange(m_direct, false)) {
        m_partial.clear();
        return true;
    }
    // rename() puts the new file in place of an existing one (or of a link put there
    // since the checks, which is replaced, never written through) in one step.
    if (replacePath(m_partial, target))
        return false;
    // Cleared only after the rename; a failed rename leaves m_partial for discardOutput to delete.
    m_partial.clear();
    return true;
}

void Extraction::discardOutput()
{
    // finish calls this too, so an output left open at the end is closed and its partial file
    // deleted.
    m_output.close();
    m_direct = false;
    if (m_partial.empty())
        return;
    (void)deleteFile(m_partial);
    m_partial.clear();
}

DecryptFileResult Extraction::finishOutput(const std::string& target, const DecryptedFileInfo& info, Flow& flow)
{
    // setDosDateTime returns nonzero on failure; the time is set on the open handle, before close.
    while (info.dosDateTime != kNoDosDateTime && m_output.setDosDateTime(info.dosDateTime)) {
        if (m_currentTimeAll) {
            noteError();
            break;
        }
        const int answer = ask(extraction_text::fileTimeNotSet(target), kPerItemButtons, MessageKind::Error);
        if (answer == kButtonRetry)
            continue;
        if (answer == kButtonBreak) {
            // The content is complete and authenticated: it is kept without its time.
            m_output.close();
            if (!installOutput(target))
                discardOutput();
            flow = breakRun();
            return DecryptFileResult::Ok;
        }
        noteError();
        // m_currentTimeAll is false whenever this is reached, so Yes leaves it false and Yes to
        // all sets it.
        m_currentTimeAll = answer == kButtonYesToAll;
        break;
    }
    // The content can still fail to reach the disk when the file is closed.
    const std::uint32_t openedMode = m_output.openedStatus().mode;
    if (m_output.close())
        return DecryptFileResult::WriteError;

    // The mode was read while the file was open; attributes go on the file under m_partial (the
    // target itself when made directly) and stay with it through the rename.
    while (info.attributes != -1 && setAttributes(m_partial, info.attributes, openedMode)) {
        if (m_standardAllFileAttributes) {
            noteError();
            break;
        }
        const int answer = ask(extraction_text::fileAttributesNotSet(target), kPerItemButtons, MessageKind::Error);
        if (answer == kButtonRetry)
            continue;
        if (answer == kButtonBreak) {
            // Break keeps the content with standard attributes, and a failed rename discards it.
            if (!installOutput(target))
                discardOutput();
            flow = breakRun();
            return DecryptFileResult::Ok;
        }
        noteError();
        m_standardAllFileAttributes = answer == kButtonYesToAll;
        break;
    }
    return installOutput(target) ? DecryptFileResult::Ok : DecryptFileResult::WriteError;
}

// Next: the problem is ignored; Skip: retry; Break: the run ends.
Extraction::Flow Extraction::handleDecryptionError(DecryptFileResult result, const SelectionEntry& entry,
                                                   const std::string& target)
{
    // Each kind of failure has its own to-all flag, indexed by the result's value.
    const auto code = static_cast<std::size_t>(result);
    const auto keep = [&] {
        noteError();
        // The file was already discarded; when writing, its target is listed as failed.
        if (writing())
            m_outcome.failedFiles.push_back(target);
        return Flow::Next;
    };
    if (m_ignoreAllDecryptionErrors[code])
        return keep();
    const int answer = ask(extraction_text::decryptionFailed(result, entry.path(), target, m_request.archiveName),
                           kPerItemButtons, MessageKind::Error);
    if (answer == kButtonRetry)
        return Flow::Skip;
    if (answer == kButtonYes)
        return keep();
    if (answer == kButtonYesToAll) {
        m_ignoreAllDecryptionErrors[code] = true;
        return keep();
    }
    noteError();
    return breakRun();
}

void Extraction::finish(bool headerOpen, std::int64_t total)
{
    // An output still open is closed and its partial file deleted before the cipher and buffers
    // are wiped.
    discardOutput();
    m_crypto.cipher.ZorvWipe();
    m_buffers.wipe();
    m_buffers.releaseB();
    // The archive slot is closed only when openHeader opened it.
    if (headerOpen)
        (void)m_volumes.VolumeClose(kArchiveSlot);

    // clean needs an unchanged status and no abort; only then does progress show the whole total.
    const bool clean = m_outcome.status == ExtractionStatus::Clean && !m_outcome.aborted;
    if (clean)
        m_interaction.ProgressSet(total);
    m_interaction.ProgressFinish();

    if (m_outcome.aborted) {
        ask(extraction_text::abortedOn(m_outcome.abortedOn, writing()), kButtonOk, MessageKind::Caution);
    } else if (m_outcome.status == ExtractionStatus::WithErrors) {
        ask(extraction_text::kFinishedWithErrors, kButtonOk, MessageKind::Caution);
    } else if (!clean) {
        ask(extraction_text::kAbortedWithErrors, kButtonOk, MessageKind::Caution);
    } else {
        ask(extraction_text::kSuccess, kButtonOk, MessageKind::Information);
    }
    m_outcome.closeArchive = clean && writing();
}

} // namespace zorv
