/*
 * Runs the wipe that follows writing an archive and turns its end into a result for the writer's
 * clean-up. The work happens inside the writer's progress window: confirmation, a fresh vector,
 * the files pass of a WipeRun and, only if that ran through, the empty-folder pass. Only a clean
 * run shows its own message; the other outcomes become text later through WipeAfterWritingSummary.
 */
#include "wipe/WipeAfterWriting.h"

#include <algorithm>

#include "interaction/Interaction.h"
#include "keys/KeySet.h"
#include "list/EntryList.h"
#include "wipe/WipeMessages.h"
#include "wipe/WipeRounds.h"
#include "wipe/WipeRun.h"

namespace zorv {

WipeAfterWritingResult::~WipeAfterWritingResult()
{
    // The stored path names a file that was being wiped, so its text is wiped along with the
    // result.
    WipeString(path);
}

WipeAfterWritingResult WipeAfterWriting(EntryList& list, Interaction& port, KeySet& keys,
                                        const WipeAfterWritingRequest& request)
{
    WipeAfterWritingResult result;
    if (port.AbortRequested()) {
        result.outcome = WipeAfterWritingOutcome::AbortedBeforeStart;
        return result;
    }
    const int answer = port.ShowMessageBox(WipeAfterWritingQuestion(request.update, request.writeErrors),
                                           kButtonYes | kButtonNo | kButtonBreak, MessageKind::Caution);
    if (answer != kButtonYes) {
        result.outcome = WipeAfterWritingOutcome::AbortedBeforeStart;
        return result;
    }

    // Counts outside the allowed range are pulled into it before they reach the headline and the
    // run.
    const std::uint16_t rounds = std::clamp(request.rounds, kMinWipeRounds, kMaxWipeRounds);
    port.ProgressHeadline(WipingHeadline(rounds));
    keys.makeVectorSilent();
    WipeRun run(list, port, keys.cipher(), rounds);
    run.WipeSelectedFiles(WipeSelection::AfterEncryption);
    // A Break ends the run on the file in hand just as an abort does.
    if ((run.flags() & kWipeAborted) != 0 || run.endedByBreak()) {
        result.outcome = WipeAfterWritingOutcome::AbortedOnFile;
        result.path = run.currentPath();
        result.errorsBefore = (run.flags() & kWipeErrors) != 0;
        return result;
    }
    port.ProgressDetail(kWipeFoldersDetail);
    run.WipeEmptyFolders();
    // Any abort request left over from the folder pass is cleared before the final outcome is
    // chosen.
    port.ClearAbort();
    if ((run.flags() & kWipeErrors) != 0) {
        result.outcome = WipeAfterWritingOutcome::FinishedWithErrors;
        return result;
    }
    port.ProgressAdd(-1);
    port.ShowMessageBox(WipeAfterWritingSuccessText(rounds), kButtonOk, MessageKind::Information);
    return result;
}

std::optional<std::string> WipeAfterWritingSummary(const WipeAfterWritingResult& result)
{
    switch (result.outcome) {
    case WipeAfterWritingOutcome::Done:
        return std::nullopt;
    case WipeAfterWritingOutcome::AbortedBeforeStart:
        return std::string(kWipeAfterWritingAborted);
    case WipeAfterWritingOutcome::AbortedOnFile:
        return WipeAfterWritingAbortedText(result.path, result.errorsBefore);
    case WipeAfterWritingOutcome::FinishedWithErrors:
        return std::string(kWipeFinishedWithErrors);
    }
    return std::nullopt;
}

} // namespace zorv
