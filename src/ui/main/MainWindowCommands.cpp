// What the main window does for each command: the list's commands go to the list model, the
// Escape flow and the switch to texts mode are run here, the rest by the family that
// registered it.
#include <QCheckBox>
#include <QPushButton>
#include <QTreeView>

#include "interaction/Interaction.h"
#include "interaction/MemoryProbe.h"
#include "operations/ApplicationContext.h"
#include "operations/Workspace.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MainWindowTexts.h"

namespace zorv {

namespace {

std::optional<LineCommand> lineCommandFor(MainCommand command)
{
    switch (command) {
    case MainCommand::Select:
        return LineCommand::Select;
    case MainCommand::Unselect:
        return LineCommand::Unselect;
    case MainCommand::Overwrite:
        return LineCommand::Overwrite;
    case MainCommand::Remove:
        return LineCommand::Remove;
    case MainCommand::Clear:
        return LineCommand::Clear;
    default:
        return std::nullopt;
    }
}

std::optional<ListCommand> listCommandFor(MainCommand command)
{
    switch (command) {
    case MainCommand::SelectAll:
        return ListCommand::SelectAll;
    case MainCommand::UnselectAll:
        return ListCommand::UnselectAll;
    case MainCommand::OverwriteAll:
        return ListCommand::OverwriteAll;
    case MainCommand::RemoveAll:
        return ListCommand::RemoveAll;
    case MainCommand::ClearAll:
        return ListCommand::ClearAll;
    default:
        return std::nullopt;
    }
}

bool askOkCancel(Interaction& port, const std::string& text)
{
    return port.ShowMessageBox(text, kButtonOk | kButtonCancel, MessageKind::Information) == kButtonOk;
}

} // namespace

void MainWindow::runCommand(MainCommand command)
{
    performCommand(command);
    // The window was closed while the command's operation ran and the operation has stopped.
    if (m_context.port().QuitRequested())
        close();
}

void MainWindow::performCommand(MainCommand command)
{
    if (!isAvailable(command))
        return;
    // The list's commands leave the focus on the list, wherever they came from, so the
    // next key acts on the lines again.
    if (const std::optional<LineCommand> onLines = lineCommandFor(command)) {
        m_listModel.applyToLines(*onLines, chosenRows());
        showListAgain(true);
        focusList();
        return;
    }
    if (const std::optional<ListCommand> onList = listCommandFor(command)) {
        m_listModel.applyToAll(*onList);
        showListAgain(true);
        focusList();
        return;
    }
    if (const CommandRegistry::Handler* provided = m_commands.find(command, mode())) {
        (*provided)();
        return;
    }
    switch (command) {
    case MainCommand::OpenLine:
        openCurrentLine();
        return;
    case MainCommand::ToggleTexts:
        toggleTexts();
        return;
    case MainCommand::Escape:
        escapePressed();
        return;
    case MainCommand::Note:
        showNote();
        return;
    default:
        return;
    }
}

void MainWindow::escapePressed()
{
    if (mode() == ListMode::Texts)
        return; // the texts family's, where it is offered
    endSavedKeysWipe();
    if (!MemoryAvailable()) {
        resetToFilesMode();
        return;
    }
    if (mode() == ListMode::Files) {
        if (escapeInFilesMode())
            close();
        return;
    }
    const std::string& name = m_context.openArchive().name;
    const ListCounters& counters = m_listModel.counters();
    const bool planned =
        mode() == ListMode::Decryption
            ? counters.count[kStateDecrypt] > 0
            : counters.count[kStateRemove] > 0 || counters.count[kStateOverwrite] > 0 || counters.any(kStateSelected);
    const char* ending = !planned                         ? mainwindow::kCloseArchiveShortEnd
                         : mode() == ListMode::Decryption ? mainwindow::kCloseArchiveDecryptEnd
                                                          : mainwindow::kCloseArchiveUpdateEnd;
    if (askOkCancel(m_context.port(),
                    mainwindow::shownString(mainwindow::kCloseArchiveStart) + name + mainwindow::shownString(ending)))
        closeArchive();
    else
        focusList();
}

// True when the list is empty and the window is to close.
bool MainWindow::escapeInFilesMode()
{
    Interaction& port = m_context.port();
    const ListCounters& counters = m_listModel.counters();
    if (counters.any(kStateIgnored)) {
        if (askOkCancel(port, mainwindow::shownString(mainwindow::kRemoveIgnoredQuestion))) {
            m_listModel.removeIgnored();
            showListAgain(false);
        }
        focusList();
        return false;
    }
    if (!counters.any(kStateSelected))
        return true;
    if (askOkCancel(port, mainwindow::shownString(mainwindow::kClearListQuestion)))
        resetToFilesMode();
    focusList();
    return false;
}

void MainWindow::closeArchive()
{
    m_context.workspace().close();
    m_controls.compress->setChecked(false);
    resetToFilesMode();
    focusList();
}

void MainWindow::showNote()
{
    m_context.port().ShowInformation(mainwindow::shownString(mainwindow::kWipeNote));
}

} // namespace zorv
