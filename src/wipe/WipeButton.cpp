/*
 * Drives the Wipe button from confirmation to summary. RunWipeButton checks memory, asks, and
 * walks the selected folders under an analysis progress. It then has wipeSelection restart the
 * progress with the real total, stir the vector and run a WipeRun over files and empty folders.
 * Whatever happened after the walk, the cipher and vector are wiped. A single summary message then
 * picks the final outcome from the run's flags, and ProgressFinish closes every path that opened
 * the progress.
 */
#include "wipe/WipeButton.h"

#include <algorithm>
#include <limits>

#include "cipher/ZorvCipher.h"
#include "interaction/Interaction.h"
#include "interaction/MemoryProbe.h"
#include "keys/KeySet.h"
#include "list/EntryList.h"
#include "list/FolderAnalysis.h"
#include "list/ListCounters.h"
#include "wipe/WipeMessages.h"
#include "wipe/WipeRounds.h"
#include "wipe/WipeRun.h"

namespace zorv {

namespace {

std::int64_t progressTotal(std::int64_t bytes, std::uint16_t rounds)
{
    // An empty selection or zero rounds gives a total of 0.
    if (bytes <= 0 || rounds == 0) {
        return 0;
    }
    // Saturates instead of overflowing: with 3 rounds, any byte count above max/3 is reported as
    // the int64 maximum.
    const std::int64_t most = std::numeric_limits<std::int64_t>::max() / rounds;
    return bytes > most ? std::numeric_limits<std::int64_t>::max() : bytes * rounds;
}

// The files and folders, once the walks are done. Returns the result without its outcome.
WipeButtonResult wipeSelection(EntryList& list, Interaction& port, KeySet& keys, std::uint16_t rounds,
                               std::string& abortedPath)
{
    // Counted after the folder walks, so the total covers the selection as they left it.
    const ListCounters counters = Recount(list);
    port.ProgressStart(WipingHeadline(rounds), progressTotal(counters.bytes[kStateSelected], rounds));
    keys.makeVectorSilent();

    WipeRun run(list, port, keys.cipher(), rounds);
    run.WipeSelectedFiles(WipeSelection::WipeButton);
    // Empty folders are wiped only after a files pass that was neither aborted nor broken off.
    if ((run.flags() & kWipeAborted) == 0 && !run.endedByBreak()) {
        port.ProgressDetail(kWipeFoldersDetail);
        run.WipeEmptyFolders(FolderContent::Everything);
        port.ClearAbort();
    }
    // Only an abort keeps the path for the summary; a Break leaves it empty.
    if ((run.flags() & kWipeAborted) != 0) {
        abortedPath = run.currentPath();
    }
    WipeButtonResult result;
    result.flags = run.flags();
    result.endedByBreak = run.endedByBreak();
    return result;
}

} // namespace

WipeButtonResult RunWipeButton(EntryList& list, Interaction& port, KeySet& keys, std::uint16_t requestedRounds,
                               const std::function<void()>& beforeCleanSummary)
{
    const std::uint16_t rounds = std::clamp(requestedRounds, kMinWipeRounds, kMaxWipeRounds);
    if (!MemoryAvailable(port, kWipeMemoryTestFailed)) {
        return {WipeButtonOutcome::MemoryTestFailed};
    }
    const int answer =
        port.ShowMessageBox(WipeConfirmQuestion(rounds), kButtonYes | kButtonNo | kButtonCancel, MessageKind::Caution);
    if (answer != kButtonYes) {
        return {WipeButtonOutcome::Declined};
    }

    port.ProgressStart(kWipeAnalysingHeadline, 0);
    const WalkOutcome walk = AnalyseSelectedTopLevelFolders(list, port);
    if (walk == WalkOutcome::OutOfMemory) {
        port.ShowMessageBox(kWipeOutOfMemory, kButtonOk, MessageKind::Error);
        // This path closes the analysis progress itself and skips the wipe of the cipher and the
        // vector.
        port.ProgressFinish();
        return {WipeButtonOutcome::OutOfMemory};
    }

    WipeButtonResult result;
    std::string abortedPath;
    if (walk == WalkOutcome::Aborted) {
        result.outcome = WipeButtonOutcome::AnalysisAborted;
    } else {
        try {
            // wipeSelection leaves the outcome at its default; the chain below sets it from the
            // flags.
            result = wipeSelection(list, port, keys, rounds, abortedPath);
        } catch (const std::bad_alloc&) {
            // Only the work buffer is reserved before the first file is touched.
            port.ShowMessageBox(kWipeOutOfMemory, kButtonOk, MessageKind::Error);
            result.outcome = WipeButtonOutcome::OutOfMemory;
        }
    }
    // Reached after an aborted analysis and after running out of memory in the run too, so these
    // paths also wipe the cipher and zero the vector.
    keys.cipher().ZorvWipe();
    keys.zeroVector();

    const bool errors = (result.flags & kWipeErrors) != 0;
    if (result.outcome == WipeButtonOutcome::AnalysisAborted) {
        port.ShowMessageBox(kWipeAnalysingAborted, kButtonOk, MessageKind::Caution);
    } else if (result.outcome == WipeButtonOutcome::OutOfMemory) {
        // Reported above.
    } else if ((result.flags & kWipeAborted) != 0) {
        result.outcome = WipeButtonOutcome::Aborted;
        port.ShowMessageBox(WipeAbortedText(abortedPath, errors), kButtonOk, MessageKind::Caution);
    } else if (errors) {
        result.outcome = WipeButtonOutcome::FinishedWithErrors;
        port.ShowMessageBox(kWipeFinishedWithErrors, kButtonOk, MessageKind::Caution);
    } else {
        result.outcome = WipeButtonOutcome::Finished;
        port.ProgressAdd(-1);
        if (beforeCleanSummary) {
            beforeCleanSummary();
        }
        port.ShowMessageBox(WipeFinishedText(rounds), kButtonOk, MessageKind::Information);
    }
    WipeString(abortedPath);
    port.ProgressFinish();
    return result;
}

} // namespace zorv
