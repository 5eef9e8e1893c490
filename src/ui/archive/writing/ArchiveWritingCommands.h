#pragma once

#include <string>

#include <QObject>

namespace zorv {

class ApplicationContext;
class CommandRegistry;
class KeyWindows;
class MainView;
class SaveArchiveWindow;

// The archive writing family of one main window: "Encrypt" in files mode and "Update" in
// update mode, registered in the window's registry, with the save-archive window they keep.
// Owned by the main window, as its child.
class ArchiveWritingCommands : public QObject {
public:
    ArchiveWritingCommands(MainView& view, ApplicationContext& context, KeyWindows& keys);

    void registerCommands(CommandRegistry& registry);

    MainView& view() const { return m_view; }
    ApplicationContext& context() const { return m_context; }
    KeyWindows& keys() const { return m_keys; }
    // Made once, as a child of the main window, and kept: the volume size, the
    // self-decrypting box and the dialogs' folders stay as the person left them.
    SaveArchiveWindow& saveWindow();
    // The archive about to be written: the open dialog starts there next.
    void announceArchiveChosen(const std::string& archiveName) const;

private:
    MainView& m_view;
    ApplicationContext& m_context;
    KeyWindows& m_keys;
    const CommandRegistry* m_registry = nullptr;
    SaveArchiveWindow* m_saveWindow = nullptr;
};

} // namespace zorv
