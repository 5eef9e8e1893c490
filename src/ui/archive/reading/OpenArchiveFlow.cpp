// " Open [C Ins]": from the questions that make room for the archive to the main window
// showing its entries.
#include <algorithm>
#include <optional>
#include <span>

#include "operations/ApplicationContext.h"
#include "operations/OpenedArchive.h"
#include "ui/archive/reading/ArchiveReadingFlows.h"
#include "ui/archive/reading/ArchiveReadingWindows.h"
#include "ui/archive/reading/ReadingFlowSupport.h"
#include "ui/keys/KeyInputWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowBusy.h"

namespace zorv {

namespace {

bool archiveShown(const MainWindow& window)
{
    return window.mode() == ListMode::Decryption || window.mode() == ListMode::Update;
}

// Nothing of an earlier archive or list stays: the open archive is closed, the files list
// emptied, no key is left behind.
void clearForOpening(MainWindow& window, ApplicationContext& context)
{
    if (archiveShown(window)) {
        closeOpenArchive(window, context);
        return;
    }
    context.openArchive().clear();
    context.keys().zeroAccumulator();
    window.resetToFilesMode();
}

// The open archive is closed and the files list emptied, each only after a Yes.
bool makeRoom(MainWindow& window, ApplicationContext& context)
{
    const std::string openName = archiveShown(window) ? context.openArchive().name : std::string();
    const bool filesListed = window.mode() == ListMode::Files && !context.list().empty();
    if (!ConfirmOpenReplaces(context.port(), openName, filesListed))
        return false;
    clearForOpening(window, context);
    return true;
}

} // namespace

bool openArchiveFile(MainWindow& window, ApplicationContext& context, const std::string& path, bool offerUpdate)
{
    clearForOpening(window, context);
    ArchiveReadingWindows& windows = ArchiveReadingWindows::of(window, context);
    KeyInputWindow& keyWindow = windows.keyInput();
    KeySet& keys = context.keys();

    // The main window is out of reach while the archive is read, but not while the key
    // window (its child) asks for the keys.
    std::optional<WindowBusy> busy;
    const ArchiveKeyAndModeSource askForKeys =
        [&](std::span<std::uint8_t, kArchiveKeySize> key) -> std::optional<ArchiveOpenMode> {
        busy.reset();
        keyWindow.setArchiveMark(offerUpdate);
        if (!keyWindow.collectKeys())
            return std::nullopt;
        const auto accumulated = keys.KeyAccumulator();
        std::copy(accumulated.begin(), accumulated.end(), key.begin());
        keys.zeroAccumulator(); // the archive keeps its own copy once it is open
        busy.emplace(window);
        return keyWindow.archiveOpenMode();
    };

    OpenedArchive archive(context, context.port());
    const ArchiveOpenEnd end = archive.open(path, askForKeys);
    busy.reset();
    if (end != ArchiveOpenEnd::Declined)
        windows.rememberArchiveFolder(path);
    if (end != ArchiveOpenEnd::Opened) {
        keys.zeroAccumulator();
        window.resetToFilesMode();
        focusList(window);
        return false;
    }
    window.showOpenArchive();
    focusList(window);
    return true;
}

void runOpenArchive(MainWindow& window, ApplicationContext& context, bool offerUpdate)
{
    if (!memoryAvailable(context.port()))
        return;
    if (!makeRoom(window, context)) {
        focusList(window);
        return;
    }
    ArchiveReadingWindows& windows = ArchiveReadingWindows::of(window, context);
    const std::optional<ChosenArchiveFile> chosen = windows.chooseArchive();
    if (!chosen) {
        window.resetToFilesMode();
        focusList(window);
        return;
    }
    (void)openArchiveFile(window, context, ApplyOpenFilter(chosen->name, chosen->filter), offerUpdate);
}

} // namespace zorv
