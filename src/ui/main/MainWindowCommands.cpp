// What the main window does for each command: the list's commands go to the list model,
// the Escape and Wipe flows are run here, the rest is handed to the parts that provide it.
#include <QCheckBox>
#include <QPushButton>
#include <QTreeView>

#include "interaction/Interaction.h"
#include "interaction/MemoryProbe.h"
#include "operations/ApplicationContext.h"
#include "operations/write/SavedKeysAtStartUp.h"
#include "operations/write/Wiping.h"
#include "ui/archive/reading/ArchiveReadingFlows.h"
#include "ui/archive/reading/ArchiveReadingWindows.h"
#include "ui/archive/writing/EncryptFlow.h"
#include "ui/archive/writing/UpdateFlow.h"
#include "ui/keys/KeyInputWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MainWindowTexts.h"
#include "ui/main/WindowBusy.h"
#include "ui/main/WipeRoundsBox.h"
#include "ui/texts/TextsMode.h"
#include "wipe/WipeRounds.h"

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
    switch (command) {
    case MainCommand::OpenLine:
        openCurrentLine();
        return;
    case MainCommand::Encrypt:
        encryptSelected();
        return;
    case MainCommand::Wipe:
        wipeSelected();
        return;
    case MainCommand::Decrypt:
        decryptMarked();
        return;
    case MainCommand::Update:
        updateArchive();
        return;
    case MainCommand::AddFiles:
        emit selectionWindowRequested();
        return;
    case MainCommand::OpenArchive:
        openArchive();
        return;
    case MainCommand::ArchiveInfo:
        showArchiveInfo();
        return;
    case MainCommand::DeleteArchive:
        deleteArchive();
        return;
    case MainCommand::GenerateKey:
        generateKey();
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
    case MainCommand::About:
        emit aboutWindowRequested();
        return;
    default:
        return;
    }
}

void MainWindow::escapePressed()
{
    if (mode() == ListMode::Texts) {
        textsEscape();
        return;
    }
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
    m_context.openArchive().clear();
    m_context.keys().zeroAccumulator();
    m_controls.compress->setChecked(false);
    resetToFilesMode();
    focusList();
}

void MainWindow::wipeSelected()
{
    m_controls.rounds->takeTypedText(); // a count typed but not yet confirmed counts
    const bool savedKeys = m_context.savedKeysListed();
    std::function<void()> afterCleanRun;
    if (savedKeys)
        afterCleanRun = [this] { (void)CheckSavedKeysAfterWipe(m_context.keys(), SavedKeysFilePath()); };

    WipeButtonResult result;
    {
        // The window stays out of reach from the analysis to the summary.
        const WindowBusy busy(*this);
        result = WipeSelectedEntries(m_context, m_context.port(), wipeRounds(), afterCleanRun);
    }

    switch (result.outcome) {
    case WipeButtonOutcome::MemoryTestFailed:
    case WipeButtonOutcome::Declined:
        break;
    case WipeButtonOutcome::AnalysisAborted:
        m_context.setSavedKeysListed(false);
        m_listModel.recount();
        m_listModel.refreshLevel();
        showListAgain(true);
        break;
    default:
        if (savedKeys && result.outcome == WipeButtonOutcome::Finished)
            setWipeRounds(kDefaultWipeRounds);
        m_context.setSavedKeysListed(false);
        resetToFilesMode();
        break;
    }
    focusList();
}

void MainWindow::showNote()
{
    m_context.port().ShowInformation(mainwindow::shownString(mainwindow::kWipeNote));
}

void MainWindow::textsEscape()
{
    m_texts->escape();
}

// The archives and the texts share the one key input window, with what it remembers: the
// one already made for this window, or the archive reading windows' one.
KeyInputWindow& MainWindow::keyInputWindow()
{
    if (auto* made = findChild<KeyInputWindow*>(QString(), Qt::FindDirectChildrenOnly))
        return *made;
    return ArchiveReadingWindows::of(*this, m_context).keyInput();
}

void MainWindow::pointOpenDialogAt(const std::string& archiveName)
{
    ArchiveReadingWindows::of(*this, m_context).pointAtWrittenArchive(archiveName);
}

// Later work fills these; each is reached only while its button is enabled.
KeyGenerationOutcome MainWindow::generateKeys(KeyPurpose purpose)
{
    if (!m_generateKeys)
        return {};
    return m_generateKeys(this, purpose);
}

void MainWindow::encryptSelected()
{
    if (mode() == ListMode::Files && isAvailable(MainCommand::Encrypt))
        EncryptFlow(*this, m_context).run();
}

void MainWindow::decryptMarked()
{
    runDecrypt(*this, m_context);
}

void MainWindow::updateArchive()
{
    if (mode() == ListMode::Update)
        UpdateFlow(*this, m_context).run();
}

void MainWindow::openArchive()
{
    runOpenArchive(*this, m_context);
}

void MainWindow::showArchiveInfo()
{
    runArchiveInfo(*this, m_context);
}

void MainWindow::deleteArchive()
{
    runDeleteArchive(*this, m_context);
}

// "Generate key" only makes and saves keys: nothing is encrypted with them, so the keys
// accepted by Finish are wiped at once.
void MainWindow::generateKey()
{
    generateKeys(KeyPurpose::KeysOnly);
    m_context.keys().zeroAccumulator();
    m_context.keys().zeroVector();
}

} // namespace zorv
