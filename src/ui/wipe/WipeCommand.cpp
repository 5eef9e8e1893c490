/*
 * Runs the files-mode Wipe command. It takes the rounds and keeps the window locked through the
 * whole run. Then, by the outcome, it leaves the list alone, shows it again or empties it back to
 * files mode, and always returns the keyboard to the list.
 */
#include "ui/wipe/WipeCommand.h"

#include <functional>

#include <QMainWindow>

#include "operations/ApplicationContext.h"
#include "operations/write/SavedKeysAtStartUp.h"
#include "operations/write/Wiping.h"
#include "ui/view/CommandRegistry.h"
#include "ui/view/MainView.h"
#include "ui/view/WindowBusy.h"
#include "wipe/WipeRounds.h"

namespace zorv {

namespace {

void wipeSelected(MainView& view, ApplicationContext& context)
{
    const std::uint16_t rounds = view.takeWipeRounds();
    const bool savedKeys = context.savedKeysListed();
    std::function<void()> afterCleanRun;
    // The saved-key check is armed only when saved key files were listed before the run, and its
    // result is dropped.
    if (savedKeys)
        afterCleanRun = [&context] { (void)CheckSavedKeysAfterWipe(context.keys(), SavedKeysFilePath()); };

    WipeButtonResult result;
    {
        // The window stays out of reach from the analysis to the summary.
        const WindowBusy busy(view.window());
        result = WipeSelectedEntries(context, context.port(), rounds, afterCleanRun);
    }

    switch (result.outcome) {
    case WipeButtonOutcome::MemoryTestFailed:
    case WipeButtonOutcome::Declined:
        break;
    case WipeButtonOutcome::AnalysisAborted:
        context.setSavedKeysListed(false);
        view.refreshList();
        break;
    default:
        // The default rounds come back only after a clean finish of a run that listed saved keys;
        // an abort or errors keep the user's count.
        if (savedKeys && result.outcome == WipeButtonOutcome::Finished)
            view.setWipeRounds(kDefaultWipeRounds);
        context.setSavedKeysListed(false);
        view.resetToFilesMode();
        break;
    }
    view.focusList();
}

} // namespace

void RegisterWipeCommand(CommandRegistry& registry, MainView& view, ApplicationContext& context)
{
    registry.add(MainCommand::Wipe, ListMode::Files, [&view, &context] { wipeSelected(view, context); });
}

} // namespace zorv
