#pragma once

#include <cstdint>
#include <functional>

namespace zorv {

class EntryList;
class Interaction;
class KeySet;

enum class WipeButtonOutcome {
    MemoryTestFailed, // nothing was asked or changed
    Declined,         // the user did not confirm; nothing changed
    OutOfMemory,      // the folder analysis ran out of memory; nothing was wiped
    AnalysisAborted,  // the user aborted the folder analysis; nothing was wiped, the list is as it was
    Aborted,          // the user aborted while a file was overwritten
    FinishedWithErrors,
    Finished,
};

struct WipeButtonResult {
    WipeButtonOutcome outcome = WipeButtonOutcome::Declined;
    int flags = 0;             // run result flags (WipeRun.h)
    bool endedByBreak = false; // a failure was answered with Break: only part was done
};

// The Wipe button of files mode: confirmation, the walk of every selected top-level folder
// not walked yet, then the files selected on the list and the chosen folders left empty,
// in the given number of rounds, with a fresh vector stirred into the key set's cipher.
// The cipher, the vector and the work buffer are wiped afterwards, and the run ends with
// its summary message and ProgressFinish.
//
// beforeCleanSummary, when given, runs before the summary of a run without errors (the
// check of saved key files). Afterwards the window redraws the list as it was after an
// aborted analysis, leaves it alone after a declined run or a failed memory test, and
// otherwise clears it and returns to files mode.
WipeButtonResult RunWipeButton(EntryList& list, Interaction& port, KeySet& keys, std::uint16_t rounds,
                               const std::function<void()>& beforeCleanSummary = {});

} // namespace zorv
