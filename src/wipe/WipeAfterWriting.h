#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

class EntryList;
class Interaction;
class KeySet;

enum class WipeAfterWritingOutcome {
    Done,               // every encrypted file and every chosen empty folder was wiped
    AbortedBeforeStart, // a break was pending, or the user did not confirm: nothing was wiped
    AbortedOnFile,      // stopped on a file by the user's abort or a Break answer
    FinishedWithErrors,
};

// How the wipe after writing an archive ended. The path of the file it stopped on is
// wiped when the result goes away.
struct WipeAfterWritingResult {
    WipeAfterWritingResult() = default;
    ~WipeAfterWritingResult();
    WipeAfterWritingResult(WipeAfterWritingResult&&) = default;
    WipeAfterWritingResult& operator=(WipeAfterWritingResult&&) = default;
    WipeAfterWritingResult(const WipeAfterWritingResult&) = delete;
    WipeAfterWritingResult& operator=(const WipeAfterWritingResult&) = delete;

    WipeAfterWritingOutcome outcome = WipeAfterWritingOutcome::Done;
    bool errorsBefore = false; // AbortedOnFile: errors happened before it stopped
    std::string path;          // AbortedOnFile: the file being wiped
};

struct WipeAfterWritingRequest {
    std::uint16_t rounds = 1;
    bool update = false;      // the archive was updated rather than created
    bool writeErrors = false; // some files were skipped while the archive was written
};

// The wipe of the files the archive writer marked as encrypted correctly (pending-scan
// flag 5), then of the chosen folders left empty. A pending break (abort flag) or any
// answer but Yes to "... will be WIPED. Continue?" wipes nothing. Runs inside the
// writer's progress window (headline "Wiping files with N round(s)"), stirs a fresh
// vector into the key set's cipher, and on a clean run fills the bar and reports success.
// The other outcomes are reported by the writer's clean-up with WipeAfterWritingSummary,
// after it has wiped the cipher, the vector and its buffers.
WipeAfterWritingResult WipeAfterWriting(EntryList& list, Interaction& port, KeySet& keys,
                                        const WipeAfterWritingRequest& request);

// The clean-up's message for an outcome (shown OK, caution icon; for FinishedWithErrors
// the bar is filled first), or nothing after a clean wipe.
std::optional<std::string> WipeAfterWritingSummary(const WipeAfterWritingResult& result);

} // namespace zorv
