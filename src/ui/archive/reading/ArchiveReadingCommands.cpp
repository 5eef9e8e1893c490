/*
 * Binds the main window's four archive reading commands to their flows and hands each flow the
 * same lazily made ArchiveReadingWindows, so the windows and what they remember are shared across
 * commands. Nothing is built until a command runs, the written-archive notice arrives or a chooser
 * is set; from then on the windows live as children of the main window.
 */
#include "ui/archive/reading/ArchiveReadingCommands.h"

#include <QMainWindow>

#include "ui/archive/reading/ArchiveReadingFlows.h"
#include "ui/archive/reading/ArchiveReadingWindows.h"
#include "ui/view/CommandRegistry.h"
#include "ui/view/MainView.h"

namespace zorv {

ArchiveReadingCommands::ArchiveReadingCommands(MainView& view, ApplicationContext& context, KeyWindows& keys)
    : QObject(&view.window()), m_view(view), m_context(context), m_keys(keys)
{
}

void ArchiveReadingCommands::registerCommands(CommandRegistry& registry)
{
    registry.add(MainCommand::OpenArchive, [this] { runOpenArchive(m_view, windows(), m_context); });
    registry.add(MainCommand::Decrypt, [this] { runDecrypt(m_view, windows(), m_context); });
    registry.add(MainCommand::ArchiveInfo, [this] { runArchiveInfo(m_view, windows(), m_context); });
    registry.add(MainCommand::DeleteArchive, [this] { runDeleteArchive(m_view, windows(), m_context); });
    // After an archive is written the open dialog starts at it.
    registry.onArchiveWritten([this](const std::string& name) { windows().pointAtWrittenArchive(name); });
}

// The zorv:: qualifier is needed because this member's name hides the free flow function of the
// same name.
bool ArchiveReadingCommands::openArchiveFile(const std::string& path, bool offerUpdate)
{
    return zorv::openArchiveFile(m_view, windows(), m_context, path, offerUpdate);
}

void ArchiveReadingCommands::setArchiveFileChooser(ArchiveFileChooser chooser)
{
    windows().setArchiveFileChooser(std::move(chooser));
}

ArchiveReadingWindows& ArchiveReadingCommands::windows()
{
    if (m_windows == nullptr)
        m_windows = new ArchiveReadingWindows(m_view.window(), m_context, m_keys);
    return *m_windows;
}

} // namespace zorv
