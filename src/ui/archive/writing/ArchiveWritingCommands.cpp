/*
 * Registers Encrypt for files mode and Update for update mode; each call of a command builds a
 * fresh flow that reads the view, context and keys back through this family. The save-archive
 * window is created on first use and then reused.
 */
#include "ui/archive/writing/ArchiveWritingCommands.h"

#include <QMainWindow>

#include "ui/archive/SaveArchiveWindow.h"
#include "ui/archive/writing/EncryptFlow.h"
#include "ui/archive/writing/UpdateFlow.h"
#include "ui/view/CommandRegistry.h"
#include "ui/view/MainView.h"

namespace zorv {

ArchiveWritingCommands::ArchiveWritingCommands(MainView& view, ApplicationContext& context, KeyWindows& keys)
    : QObject(&view.window()), m_view(view), m_context(context), m_keys(keys)
{
}

void ArchiveWritingCommands::registerCommands(CommandRegistry& registry)
{
    m_registry = &registry;
    registry.add(MainCommand::Encrypt, ListMode::Files, [this] { EncryptFlow(*this).run(); });
    registry.add(MainCommand::Update, ListMode::Update, [this] { UpdateFlow(*this).run(); });
}

SaveArchiveWindow& ArchiveWritingCommands::saveWindow()
{
    // Created on first use with the main window as its parent, so Qt deletes it with the window;
    // every later call returns the same window.
    if (m_saveWindow == nullptr)
        m_saveWindow = new SaveArchiveWindow(m_context, &m_view.window());
    return *m_saveWindow;
}

void ArchiveWritingCommands::announceArchiveChosen(const std::string& archiveName) const
{
    // Until registerCommands has run there is no registry, and the announcement is dropped.
    if (m_registry != nullptr)
        m_registry->announceArchiveWritten(archiveName);
}

} // namespace zorv
