#include "ui/main/MainWindow.h"

#include <algorithm>
#include <optional>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeView>

#include "interaction/Interaction.h"
#include "operations/ApplicationContext.h"
#include "ui/ActivationReturn.h"
#include "ui/DisplayText.h"
#include "ui/LocaleNameOrder.h"
#include "ui/QtInteraction.h"
#include "ui/WindowPlacement.h"
#include "ui/main/MainListTableModel.h"
#include "ui/main/MainWindowTexts.h"
#include "ui/main/WipeRoundsBox.h"
#include "ui/shell/ShellTexts.h"
#include "ui/view/WindowBusy.h"
#include "wipe/WipeRounds.h"

namespace zorv {

namespace {

QString latin(const char* text)
{
    return mainwindow::shown(text);
}

} // namespace

MainWindow::MainWindow(ApplicationContext& context, QWidget* parent)
    : QMainWindow(parent), m_context(context), m_listModel(context.list(), context.port())
{
    setWindowTitle(latin(mainwindow::kTitle));
    m_listModel.setNameOrder(CompareNamesInLocale);

    auto* central = new QWidget(this);
    m_controls = BuildMainWindowControls(*central, context.port());
    setCentralWidget(central);
    m_controls.statusLine = new QLabel(shownText(kShellContext, kStatusLineText), this);
    statusBar()->addWidget(m_controls.statusLine, 1);
    statusBar()->setSizeGripEnabled(false);

    m_tableModel = new MainListTableModel(m_listModel, this);
    m_controls.list->setModel(m_tableModel);
    QHeaderView* header = m_controls.list->header();
    header->setStretchLastSection(true);
    header->resizeSection(MainListTableModel::NameColumn, 260);
    header->resizeSection(MainListTableModel::SizeColumn, 90);

    SetInteractionOwner(context.port(), *this);
    ActivationReturn::install();
    connectControls();
    watchKeys();
    m_listModel.showRootLevel();
    showMode();
    showListAgain(false);
}

MainWindow::~MainWindow()
{
    // The view lets go of the rows before the list model that holds them goes away.
    m_controls.list->setModel(nullptr);
}

void MainWindow::connectControls()
{
    const MainWindowControls& c = m_controls;
    const std::initializer_list<std::pair<QPushButton*, MainCommand>> buttons = {
        {c.filesUnselect, MainCommand::Unselect},
        {c.filesSelect, MainCommand::Select},
        {c.filesSelectAll, MainCommand::SelectAll},
        {c.filesUnselectAll, MainCommand::UnselectAll},
        {c.encrypt, MainCommand::Encrypt},
        {c.wipe, MainCommand::Wipe},
        {c.decryptionSelect, MainCommand::Select},
        {c.decryptionUnselect, MainCommand::Unselect},
        {c.decryptionSelectAll, MainCommand::SelectAll},
        {c.decryptionUnselectAll, MainCommand::UnselectAll},
        {c.decrypt, MainCommand::Decrypt},
        {c.decryptionArchiveInfo, MainCommand::ArchiveInfo},
        {c.updateRemove, MainCommand::Remove},
        {c.updateOverwrite, MainCommand::Overwrite},
        {c.updateClear, MainCommand::Clear},
        {c.updateClearAll, MainCommand::ClearAll},
        {c.update, MainCommand::Update},
        {c.updateArchiveInfo, MainCommand::ArchiveInfo},
        {c.deleteArchive, MainCommand::DeleteArchive},
        {c.generateKey, MainCommand::GenerateKey},
        {c.files, MainCommand::ToggleTexts},
        {c.addFiles, MainCommand::AddFiles},
        {c.openArchive, MainCommand::OpenArchive},
        {c.texts, MainCommand::ToggleTexts},
        {c.note, MainCommand::Note},
        {c.about, MainCommand::About},
        {c.escape, MainCommand::Escape},
    };
    for (const auto& [button, command] : buttons)
        connect(button, &QPushButton::clicked, this, [this, command = command] { runCommand(command); });

    for (QCheckBox* box : {c.compress, c.wipeAfter}) {
        connect(box, &QCheckBox::clicked, this, [this] {
            updateEncryptCaption();
            focusList();
        });
    }
    connect(c.rounds, &WipeRoundsBox::roundsTaken, this,
            [this](std::uint16_t rounds) { m_context.setWipeRounds(rounds); });
    connect(c.list, &QTreeView::doubleClicked, this, [this](const QModelIndex& index) {
        m_controls.list->setCurrentIndex(index);
        openCurrentLine();
    });
}

// The keys of the keyboard table reach the window from the list and every control around
// it, before the control itself sees them; text fields keep the keys they need for typing.
void MainWindow::watchKeys()
{
    m_controls.list->installEventFilter(this);
    m_controls.list->viewport()->installEventFilter(this); // the right click arrives there
    for (QAbstractButton* button : centralWidget()->findChildren<QAbstractButton*>())
        button->installEventFilter(this);
    m_controls.rounds->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && handleKey(watched, *static_cast<QKeyEvent*>(event)))
        return true;
    if (event->type() == QEvent::ContextMenu &&
        (watched == m_controls.list || watched == m_controls.list->viewport())) {
        // The menu key opens the menu at the current line, the mouse at the line under it.
        const auto& request = *static_cast<QContextMenuEvent*>(event);
        const QModelIndex current = m_controls.list->currentIndex();
        const QPoint position = request.reason() == QContextMenuEvent::Keyboard && current.isValid()
                                    ? m_controls.list->visualRect(current).center()
                                    : m_controls.list->viewport()->mapFromGlobal(request.globalPos());
        showLineMenu(position);
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    // While an operation runs the window may hold the keyboard, but its commands are locked.
    if (WindowBusy::isBusy(*this) || !handleKey(this, *event))
        QMainWindow::keyPressEvent(event);
}

bool MainWindow::handleKey(QObject* watched, QKeyEvent& event)
{
    const int key = event.key();
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (watched == m_controls.rounds && IsEditingKey(key, modifiers))
        return false;
    if (qobject_cast<QCheckBox*>(watched) != nullptr && key == Qt::Key_Space && modifiers == Qt::NoModifier)
        return false; // Space ticks the box that has the focus
    const std::optional<MainCommand> command = CommandForKey(mode(), key, modifiers);
    if (!command)
        return false;
    if (!event.isAutoRepeat() || *command == MainCommand::Select || *command == MainCommand::Unselect ||
        *command == MainCommand::Overwrite || *command == MainCommand::Remove || *command == MainCommand::Clear)
        runCommand(*command);
    return true;
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        showWipeRounds();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    Interaction& port = m_context.port();
    if (port.Progress().running()) {
        // The operation runs inside one of this window's commands: it is asked to stop as its
        // Cancel asks (with its own question where it has one), and the window closes when the
        // command returns, unless the person declined.
        event->ignore();
        port.RequestQuit();
        return;
    }
    QMainWindow::closeEvent(event);
    // Nothing outlives the main window, whatever other window is still up.
    if (event->isAccepted())
        QCoreApplication::quit();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    // The content at a size that leaves the list room to show a good part of a folder.
    const QRect work = workAreaOf(*this);
    const QSize roomy = (work.size() * 11) / 20;
    resize(sizeHint().expandedTo(roomy).boundedTo(work.size()));
    centreInWorkArea(*this);
    focusList();
}

std::uint16_t MainWindow::wipeRounds() const
{
    return m_context.wipeRounds();
}

std::uint16_t MainWindow::takeWipeRounds()
{
    m_controls.rounds->takeTypedText(); // a count typed but not yet confirmed counts
    return wipeRounds();
}

void MainWindow::setWipeRounds(std::uint16_t rounds)
{
    m_controls.rounds->setRounds(rounds);
    m_context.setWipeRounds(m_controls.rounds->rounds());
}

void MainWindow::showWipeRounds()
{
    if (m_controls.rounds->rounds() != m_context.wipeRounds())
        m_controls.rounds->setRounds(m_context.wipeRounds());
}

bool MainWindow::savedKeysFlag() const
{
    return m_context.savedKeysListed();
}

// The saved key files are no longer waiting for their wipe: the rounds go back to one.
void MainWindow::endSavedKeysWipe()
{
    if (!m_context.savedKeysListed())
        return;
    m_context.setSavedKeysListed(false);
    setWipeRounds(kDefaultWipeRounds);
}

bool MainWindow::compressChecked() const
{
    return m_controls.compress->isChecked();
}

bool MainWindow::wipeAfterChecked() const
{
    return m_controls.wipeAfter->isChecked();
}

void MainWindow::setCompressChecked(bool checked)
{
    m_controls.compress->setChecked(checked);
}

void MainWindow::setWipeAfterChecked(bool checked)
{
    m_controls.wipeAfter->setChecked(checked);
}

void MainWindow::presetSavedKeysWipe()
{
    constexpr std::uint16_t kSavedKeysRounds = 10;
    m_context.setSavedKeysListed(true);
    setWipeRounds(kSavedKeysRounds);
}

void MainWindow::refreshList()
{
    {
        // Showing a level may walk a folder that is not walked yet, under the progress window.
        // A window that a flow keeps locked stays locked.
        std::optional<WindowBusy> busy;
        if (!WindowBusy::isBusy(*this))
            busy.emplace(*this);
        m_listModel.recount();
        m_listModel.refreshLevel();
    }
    showListAgain(true);
}

void MainWindow::showOpenArchive()
{
    const OpenArchiveState& archive = m_context.openArchive();
    m_archiveShown = true;
    m_listModel.setMode(archive.mode == ArchiveOpenMode::Update ? ListMode::Update : ListMode::Decryption);
    m_listModel.resetCounters();
    endSavedKeysWipe();
    m_controls.compress->setChecked(archive.compressed);
    m_listModel.recount();
    m_listModel.showRootLevel();
    showMode();
    showListAgain(false);
}

void MainWindow::resetToFilesMode()
{
    m_listModel.resetToFilesMode();
    if (m_decryptionOnly) {
        // The decrypting program has no files mode, and once the archive it showed is closed
        // it has nothing left to show.
        m_listModel.setMode(ListMode::Decryption);
        if (m_archiveShown)
            close();
    }
    showMode();
    showListAgain(false);
}

void MainWindow::showMode()
{
    const ListMode current = mode();
    const bool texts = current == ListMode::Texts;
    const bool files = current == ListMode::Files;
    const bool update = current == ListMode::Update;
    const MainWindowControls& c = m_controls;

    // What goes away is hidden before what comes is shown, so the window never has to make
    // room for both at once.
    const auto showOnly = [](std::initializer_list<std::pair<QWidget*, bool>> shown) {
        for (const auto& [control, visible] : shown) {
            if (!visible)
                control->hide();
        }
        for (const auto& [control, visible] : shown) {
            if (visible)
                control->show();
        }
    };
    showOnly({{c.listFrame, !texts}, {c.textsFrame, texts}});
    showOnly(
        {{c.filesActions, files}, {c.decryptionActions, current == ListMode::Decryption}, {c.updateActions, update}});
    if (!texts)
        c.listFrame->setTitle(latin(files    ? mainwindow::kFilesFrame
                                    : update ? mainwindow::kUpdateFrame
                                             : mainwindow::kDecryptionFrame));

    c.addFiles->setVisible(!texts);
    c.addFiles->setEnabled(files || update);
    c.openArchive->setVisible(!texts);
    c.texts->setVisible(!texts);
    for (QWidget* control : std::initializer_list<QWidget*>{c.compress, c.wipeAfter, c.roundsLabel, c.rounds, c.note})
        control->setVisible(files || update);

    const std::array<const char*, 4> labels =
        files    ? std::array<const char*, 4>{mainwindow::kCounterSelected, mainwindow::kCounterIgnored, "", ""}
        : update ? std::array<const char*, 4>{mainwindow::kCounterToAdd, mainwindow::kCounterIgnored,
                                              mainwindow::kCounterToOverwrite, mainwindow::kCounterToRemove}
                 : std::array<const char*, 4>{mainwindow::kCounterMarked, "", "", ""};
    // A counter a mode does not use is hidden; it keeps the name it has in update mode, where
    // every counter is used, so that no field is ever without a name.
    const std::array<const char*, 4> namesInUpdate = {mainwindow::kCounterToAdd, mainwindow::kCounterIgnored,
                                                      mainwindow::kCounterToOverwrite, mainwindow::kCounterToRemove};
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const QString label = latin(labels[i]);
        c.counterLabels[i]->setText(label);
        QString name = label.isEmpty() ? latin(namesInUpdate[i]) : label;
        if (name.endsWith(QLatin1Char(':')))
            name.chop(1);
        c.counterFields[i]->setAccessibleName(name);
    }
    if (m_decryptionOnly)
        hideOutsideDecryption();
    showControls();
}

void MainWindow::showControls()
{
    const ListMode current = mode();
    const ListControls& state = m_listModel.controls();
    const MainWindowControls& c = m_controls;

    for (std::size_t i = 0; i < c.counterFields.size(); ++i) {
        const bool visible = current != ListMode::Texts && state.fields[i].visible;
        c.counterLabels[i]->setVisible(visible);
        c.counterFields[i]->setVisible(visible);
        c.counterFields[i]->setText(fromBytes(state.fields[i].text));
    }
    if (current == ListMode::Files) {
        for (QPushButton* button : {c.filesUnselect, c.filesSelect, c.filesSelectAll, c.filesUnselectAll})
            button->setEnabled(state.selectionButtonsEnabled);
        c.encrypt->setEnabled(state.encryptEnabled);
        c.wipe->setEnabled(state.wipeEnabled);
        if (state.clearOptions) {
            c.compress->setChecked(false);
            c.wipeAfter->setChecked(false);
        }
        c.compress->setEnabled(state.optionsEnabled);
    } else if (current == ListMode::Update) {
        if (state.clearOptions)
            c.wipeAfter->setChecked(false);
        c.compress->setEnabled(false); // the archive's own setting
    }
    c.decrypt->setEnabled(state.decryptEnabled);
    for (QWidget* control : std::initializer_list<QWidget*>{c.wipeAfter, c.roundsLabel, c.rounds})
        control->setEnabled(state.optionsEnabled);
    updateEncryptCaption();
    showWipeRounds();
    const std::optional<QString> familyCaption = m_commands.caption(MainCommand::Escape, current);
    setCaption(*c.escape, familyCaption ? *familyCaption : latin(state.escapeCaption.c_str()));
}

void MainWindow::updateEncryptCaption()
{
    setCaption(*m_controls.encrypt, latin(EncryptCaption(compressChecked(), wipeAfterChecked()).c_str()));
}

void MainWindow::setCaption(QPushButton& button, const QString& caption)
{
    button.setText(caption);
    button.setAccessibleName(caption);
}

QPushButton* MainWindow::buttonFor(MainCommand command) const
{
    const MainWindowControls& c = m_controls;
    switch (mode()) {
    case ListMode::Files:
        switch (command) {
        case MainCommand::Select:
            return c.filesSelect;
        case MainCommand::Unselect:
            return c.filesUnselect;
        case MainCommand::SelectAll:
            return c.filesSelectAll;
        case MainCommand::UnselectAll:
            return c.filesUnselectAll;
        case MainCommand::Encrypt:
            return c.encrypt;
        case MainCommand::Wipe:
            return c.wipe;
        default:
            break;
        }
        break;
    case ListMode::Decryption:
        if (command == MainCommand::Decrypt)
            return c.decrypt;
        break;
    default:
        break;
    }
    if (command == MainCommand::AddFiles)
        return c.addFiles;
    return nullptr;
}

bool MainWindow::isAvailable(MainCommand command) const
{
    if (m_decryptionOnly && !OfferedWhenDecryptingOnly(command))
        return false;
    const QPushButton* button = buttonFor(command);
    return button == nullptr || button->isEnabled();
}

void MainWindow::toggleTexts()
{
    m_listModel.setMode(mode() == ListMode::Texts ? m_listModel.modeBeforeTexts() : ListMode::Texts);
    showMode();
    if (mode() == ListMode::Texts)
        m_controls.textPane->setFocus();
    else
        focusList();
}

std::vector<std::size_t> MainWindow::chosenRows() const
{
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : m_controls.list->selectionModel()->selectedRows())
        rows.push_back(static_cast<std::size_t>(index.row()));
    std::sort(rows.begin(), rows.end());
    const QModelIndex current = m_controls.list->currentIndex();
    if (rows.empty() && current.isValid())
        rows.push_back(static_cast<std::size_t>(current.row()));
    return rows;
}

// The rows were rebuilt: the view learns it, and when the level is the same the person's
// place and chosen lines stay where they were.
void MainWindow::showListAgain(bool keepChoice)
{
    QTreeView& list = *m_controls.list;
    const std::vector<std::size_t> chosen = keepChoice ? chosenRows() : std::vector<std::size_t>{};
    const int currentRow = keepChoice ? list.currentIndex().row() : -1;
    m_tableModel->reload();
    const int rows = m_tableModel->rowCount();
    if (rows > 0) {
        const int row = std::clamp(currentRow, 0, rows - 1);
        list.selectionModel()->setCurrentIndex(m_tableModel->index(row, 0), QItemSelectionModel::NoUpdate);
        for (const std::size_t chosenRow : chosen) {
            if (static_cast<int>(chosenRow) < rows)
                list.selectionModel()->select(m_tableModel->index(static_cast<int>(chosenRow), 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
    }
    showControls();
}

void MainWindow::openCurrentLine()
{
    const QModelIndex current = m_controls.list->currentIndex();
    if (!current.isValid())
        return;
    const int depthBefore = m_listModel.depth();
    const std::string folderLeft = m_listModel.currentFolder() + "/";
    {
        // Opening a folder not walked yet walks it under the progress window.
        const WindowBusy busy(*this);
        m_listModel.navigate(static_cast<std::size_t>(current.row()));
    }
    showListAgain(false);
    if (m_listModel.depth() < depthBefore) {
        // Back up: the folder just left stays the current line.
        const std::vector<ListRow>& rows = m_listModel.rows();
        const auto found =
            std::find_if(rows.begin(), rows.end(), [&](const ListRow& row) { return row.path == folderLeft; });
        if (found != rows.end())
            m_controls.list->setCurrentIndex(m_tableModel->index(static_cast<int>(found - rows.begin()), 0));
    }
    focusList();
}

void MainWindow::showLineMenu(const QPoint& position)
{
    const QModelIndex index = m_controls.list->indexAt(position);
    if (!index.isValid()) {
        m_context.port().ShowInformation(mainwindow::shownString(mainwindow::kListHelp));
        return;
    }
    struct Item {
        const char* text;
        MainCommand command;
    };
    std::vector<Item> items;
    switch (mode()) {
    case ListMode::Files:
        items = {{mainwindow::kMenuUnselect, MainCommand::Unselect},
                 {mainwindow::kMenuSelect, MainCommand::Select},
                 {mainwindow::kMenuSelectAll, MainCommand::SelectAll},
                 {mainwindow::kMenuUnselectAll, MainCommand::UnselectAll}};
        break;
    case ListMode::Decryption:
        items = {{mainwindow::kMenuSelect, MainCommand::Select},
                 {mainwindow::kMenuSelectAll, MainCommand::SelectAll},
                 {mainwindow::kMenuUnselect, MainCommand::Unselect},
                 {mainwindow::kMenuUnselectAll, MainCommand::UnselectAll}};
        break;
    case ListMode::Update:
        items = {{mainwindow::kMenuOverwrite, MainCommand::Overwrite},
                 {mainwindow::kMenuRemove, MainCommand::Remove},
                 {mainwindow::kMenuClear, MainCommand::Clear},
                 {mainwindow::kMenuClearAll, MainCommand::ClearAll}};
        break;
    case ListMode::Texts:
        return;
    }
    QMenu menu(this);
    for (const Item& item : items) {
        QAction* action = menu.addAction(latin(item.text));
        action->setEnabled(isAvailable(item.command));
        connect(action, &QAction::triggered, this, [this, command = item.command] { runCommand(command); });
    }
    menu.exec(m_controls.list->viewport()->mapToGlobal(position));
}

void MainWindow::setDecryptionOnly()
{
    m_decryptionOnly = true;
    m_listModel.setMode(ListMode::Decryption);
    showMode();
}

void MainWindow::hideOutsideDecryption()
{
    const MainWindowControls& c = m_controls;
    for (QWidget* control :
         std::initializer_list<QWidget*>{c.filesActions, c.updateActions, c.textsFrame, c.addFiles, c.openArchive,
                                         c.texts, c.compress, c.wipeAfter, c.roundsLabel, c.rounds, c.note, c.about})
        control->hide();
}

void MainWindow::focusList()
{
    // The activation comes back from every window that closes (ActivationReturn); a flow's
    // end asks for it once more, for a window whose own activation arrived after it closed.
    if (isVisible() && QApplication::activeWindow() != this)
        activateWindow();
    if (mode() == ListMode::Texts)
        return;
    // A list shown afresh has no chosen line (at most a current one without a highlight):
    // the current line, else the first, is chosen so that a person sees where Space and the
    // arrows act.
    QTreeView& list = *m_controls.list;
    list.setFocus();
    if (!list.selectionModel()->hasSelection() && list.model()->rowCount() > 0) {
        const QModelIndex current = list.currentIndex();
        const QModelIndex line = current.isValid() ? current : list.model()->index(0, 0);
        list.selectionModel()->setCurrentIndex(line, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
}

} // namespace zorv
