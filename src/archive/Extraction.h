#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "archive/ArchiveCrypto.h"
#include "archive/EmptyFileMaker.h"
#include "archive/ExtractionDiskChecks.h"
#include "archive/ExtractionTargets.h"
#include "archive/FileRecordDecryption.h"
#include "archive/RecordReadAhead.h"
#include "archive/VolumeSet.h"
#include "archive/WorkBuffers.h"
#include "interaction/Interaction.h"
#include "platform/File.h"

namespace zorv {

class EntryList;
class SelectionEntry;

// What the Decrypt command works on besides the marked entries.
struct ExtractionRequest {
    std::string archiveName;     // the main file of the open archive
    bool selfDecrypting = false; // the archive follows the decrypting stub
    bool compressed = false;     // as the open archive's header said
    ExtractionMode mode = ExtractionMode::OriginalLocation;
    std::string chosenFolder; // chosen-location mode: created with its parents when missing
    // Who may use the files and folders the run creates: their content was secret, and the
    // archive keeps no permissions, so by default only their owner. Execute permission is
    // never given; read-only files lose their write permission on top.
    NewFileAccess access = NewFileAccess::OwnerOnly;
};

enum class ExtractionStatus : int {
    Clean = 0,
    WithErrors = 1,       // something was skipped, ignored or failed authentication
    Broken = 3,           // the user answered Break, or confirmed a break of a file
    HeaderUnreadable = 5, // the archive could not be opened again
};

struct ExtractionOutcome {
    ExtractionStatus status = ExtractionStatus::Clean;
    bool aborted = false;       // a break was confirmed while a file was decrypted
    std::string abortedOn;      // that file's target
    bool closeArchive = false;  // a clean run that wrote to disk: the archive is done with
    std::int64_t filesDone = 0; // files decrypted and authenticated (and written, when writing)
    // Targets whose decryption failed (authentication, decompression, reading or writing)
    // and whose failure was answered Yes or Yes to All: the run went on without them, and
    // what was decrypted of them was deleted, so that no partial file is left.
    std::vector<std::string> failedFiles;
};

// The Decrypt operation of an archive open for decryption: every marked entry of the
// entry list is read, decrypted, authenticated and written to its original place, below a
// chosen folder or nowhere (verify only). Folders come first, then files, each in list
// order. Every disk condition that could spoil a file is asked about before it is written;
// every failure is reported through the port with Retry where it can help; one summary
// message ends the run.
//
// A file is written under a partial name in its target's folder (PartialFiles.h) and is
// renamed to its target, replacing an existing file in one step, only after its MAC held
// and its time and attributes were set; a failure, a skip or a break deletes the partial
// file, and an existing file stays as it was. Partial files that an earlier run left in a
// folder written to are deleted, and the port is told.
//
// Extraction never writes through a symbolic link standing where a folder or file of the
// archive is to be, never outside the folder that holds an entry's top-level item (or the
// chosen folder), and writes to original places only for absolute paths of this system.
//
// The crypto's key must be the open archive's key. The cipher context is wiped and the
// work buffers are zeroed when the run ends.
class Extraction {
public:
    Extraction(VolumeSet& volumes, ArchiveCrypto crypto, WorkBuffers& buffers, Interaction& interaction,
               DriveQueries drives = SystemDriveQueries());

    // Folders of kind 1 or 3 in state 6 or 9 and files of kind 2 or 4 in state 6 are
    // processed. The list is not changed.
    ExtractionOutcome Decrypt(const EntryList& entries, const ExtractionRequest& request);

    // The threads that decrypt records ahead of the one being written (one per core unless
    // set otherwise); results and messages do not depend on their number.
    RecordReadAhead& readAhead() { return m_readAhead; }

private:
    enum class Flow { Next, Skip, Break };

    void reset(const ExtractionRequest& request);
    bool writing() const { return m_request.mode != ExtractionMode::VerifyOnly; }
    void noteError();
    Flow breakRun();
    int ask(const std::string& text, int buttons, MessageKind kind);

    bool openHeader();
    Flow createLocation();
    Flow seekTo(std::int64_t position);
    Flow refuseUnsafe(const SelectionEntry& entry, const ExtractionTarget& target, bool folder);

    Flow recreateFolder(const SelectionEntry& entry, const ExtractionTargets& targets);
    Flow readFolderAttributes(const SelectionEntry& entry, bool& good, std::int32_t& attributes,
                              std::int32_t& dosDateTime);
    void restoreFolderTimes();

    Flow extractFile(const SelectionEntry& entry, const ExtractionTargets& targets, std::size_t fileNumber);
    Flow extractFile(const SelectionEntry& entry, const ExtractionTarget& target,
                     const std::optional<ReadAheadRecord>& record);
    // An empty file decrypted ahead, in a folder already cleaned up, with nothing to ask
    // about its folders or its drive, goes to the maker; true when it did.
    bool handToMaker(const SelectionEntry& entry, const ExtractionTarget& target,
                     const std::optional<ReadAheadRecord>& record);
    // Takes the maker's outcomes in order (all of them when wait is set); a file it did not
    // make goes the usual way then, with its questions.
    Flow takeMade(bool wait);
    void takeBackMade();
    // The record decrypted ahead, written in one piece; nullopt when it is to be decrypted
    // from the archive.
    std::optional<DecryptFileResult> useReadAhead(const std::optional<ReadAheadRecord>& record,
                                                  DecryptedFileInfo& info);
    // An empty file decrypted and authenticated ahead is made at once under its own name
    // (there is no content that could be left half written): true when it was made new, with
    // nothing in the way. Otherwise nothing was made, and the file takes the usual way.
    bool createEmptyDirectly(const ExtractionTarget& target, const std::optional<ReadAheadRecord>& record);
    Flow checkTarget(const std::string& target, std::int64_t size);
    void removeStalePartialFiles(const std::string& folder);
    Flow createOutput(const std::string& target);
    // Renames the complete partial file to its target; false when that fails.
    bool installOutput(const std::string& target);
    void discardOutput();
    // Time, close and attributes of a file decrypted well; WriteError when closing fails.
    DecryptFileResult finishOutput(const std::string& target, const DecryptedFileInfo& info, Flow& flow);
    Flow handleDecryptionError(DecryptFileResult result, const SelectionEntry& entry, const std::string& target);

    void finish(bool headerOpen, std::int64_t total);

    VolumeSet& m_volumes;
    ArchiveCrypto m_crypto;
    WorkBuffers& m_buffers;
    Interaction& m_interaction;
    FileRecordReader m_reader;
    RecordReadAhead m_readAhead;
    std::optional<ExtractionDiskChecks> m_diskChecks; // fresh for every run: its answers hold for one run
    LinkCheck m_linkCheck;                            // fresh for every run: folders it knows may change between runs
    DriveQueries m_drives;

    // Run state.
    ExtractionRequest m_request;
    ExtractionOutcome m_outcome;
    File m_output;
    std::string m_partial;                        // the name m_output is written under, "" when none
    bool m_direct = false;                        // m_partial is the target itself, made new by this run
    FolderPlace m_folder;                         // the folder files are made in, open while its files are made
    std::optional<EmptyFileMaker> m_maker;        // while files are written
    const ExtractionTargets* m_targets = nullptr; // during the file pass
    std::set<std::string> m_cleanedFolders;
    std::vector<std::pair<std::string, std::int32_t>> m_createdFolderTimes;
    // Answers that hold for the rest of the run.
    bool m_skipAllUnsafe = false;
    bool m_ignoreAllFolderReadErrors = false;
    bool m_ignoreAllFolderMacErrors = false;
    bool m_standardAllFolderAttributes = false;
    bool m_skipAllFolderInTheWay = false;
    bool m_replaceAllExisting = false;
    bool m_skipAllExisting = false;
    bool m_skipAllNotCreated = false;
    std::array<bool, 6> m_ignoreAllDecryptionErrors{}; // by result code
    bool m_currentTimeAll = false;
    bool m_standardAllFileAttributes = false;
};

} // namespace zorv
