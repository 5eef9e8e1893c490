// " Open [C Ins]": from the questions that make room for the archive to the main window
// showing its entries.
#include <optional>

#include "operations/ApplicationContext.h"
#include "operations/OpenedArchive.h"
#include "operations/Workspace.h"
#include "ui/archive/reading/ArchiveReadingFlows.h"
#include "ui/archive/reading/ArchiveReadingWindows.h"
#include "ui/archive/reading/ReadingFlowSupport.h"
#include "ui/keys/KeyInputWindow.h"
#include "ui/view/MainView.h"
#include "ui/view/WindowBusy.h"

namespace zorv {

namespace {

bool archiveShown(const MainView& view)
{
    return view.mode() == ListMode::Decryption || view.mode() == ListMode::Update;
}

// Nothing of an earlier archive or list stays: the open archive is closed, the files list
// emptied, no key is left behind.
void clearForOpening(MainView& view, ApplicationContext& context)
{
    if (archiveShown(view)) {
        closeOpenArchive(view, context);
        return;
    }
    context.workspace().close();
    view.resetToFilesMode();
}

// The open archive is closed and the files list emptied, each only after a Yes.
bool makeRoom(MainView& view, ApplicationContext& context)
{
    const std::string openName = archiveShown(view) ? context.openArchive().name : std::string();
    const bool filesListed = view.mode() == ListMode::Files && !context.list().empty();
    if (!ConfirmOpenReplaces(context.port(), openName, filesListed))
        return false;
    clearForOpening(view, context);
    return true;
}

} // namespace

bool openArchiveFile(MainView& view, ArchiveReadingWindows& windows, ApplicationContext& context,
                     const std::string& path, bool offerUpdate)
{
    clearForOpening(view, context);
    KeyInputWindow& keyWindow = windows.keyInput();

    // The main window is out of reach while the archive is read, but not while the key
    // window (its child) asks for the keys.
    std::optional<WindowBusy> busy;
    const ArchiveKeyCollector askForKeys = [&]() -> std::optional<ArchiveOpenMode> {
        busy.reset();
        keyWindow.setArchiveMark(offerUpdate);
        if (!keyWindow.collectKeys())
            return std::nullopt;
        busy.emplace(view.window());
        return keyWindow.archiveOpenMode();
    };

    OpenedArchive reading(context, context.port());
    const ArchiveOpenEnd end = context.workspace().open(reading, path, askForKeys);
    busy.reset();
    if (end != ArchiveOpenEnd::Declined)
        windows.rememberArchiveFolder(path);
    if (end != ArchiveOpenEnd::Opened) {
        view.resetToFilesMode();
        focusList(view);
        return false;
    }
    view.showOpenArchive();
    focusList(view);
    return true;
}

void runOpenArchive(MainView& view, ArchiveReadingWindows& windows, ApplicationContext& context, bool offerUpdate)
{
    if (!memoryAvailable(context.port()))
        return;
    if (!makeRoom(view, context)) {
        focusList(view);
        return;
    }
    const std::optional<ChosenArchiveFile> chosen = windows.chooseArchive();
    if (!chosen) {
        view.resetToFilesMode();
        focusList(view);
        return;
    }
    (void)openArchiveFile(view, windows, context, ApplyOpenFilter(chosen->name, chosen->filter), offerUpdate);
}

} // namespace zorv
