#pragma once

#include <string>

#include <QObject>

#include "ui/archive/reading/ArchiveFileDialog.h"

namespace zorv {

class ApplicationContext;
class ArchiveReadingWindows;
class CommandRegistry;
class KeyWindows;
class MainView;

// The archive reading family of one main window: " Open [C Ins]", "Decrypt [C Ent]",
// "Archive info [Ci]" and "Delete [Cd]", registered in the window's registry, with the
// windows they keep (made with the first flow). Owned by the main window, as its child.
class ArchiveReadingCommands : public QObject {
public:
    ArchiveReadingCommands(MainView& view, ApplicationContext& context, KeyWindows& keys);

    void registerCommands(CommandRegistry& registry);

    // Opens the archive at path as after the open dialog (see openArchiveFile).
    bool openArchiveFile(const std::string& path, bool offerUpdate = true);
    // The open dialog's stand-in, for tests.
    void setArchiveFileChooser(ArchiveFileChooser chooser);

private:
    ArchiveReadingWindows& windows();

    MainView& m_view;
    ApplicationContext& m_context;
    KeyWindows& m_keys;
    ArchiveReadingWindows* m_windows = nullptr;
};

} // namespace zorv
