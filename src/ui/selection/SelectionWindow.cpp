#include "ui/selection/SelectionWindow.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "interaction/Interaction.h"
#include "interaction/MemoryProbe.h"
#include "list/MainListModel.h"
#include "list/SelectionAdd.h"
#include "operations/ApplicationContext.h"
#include "operations/FolderText.h"
#include "platform/FileSystem.h"
#include "ui/DisplayText.h"
#include "ui/LocaleNameOrder.h"
#include "ui/WindowPlacement.h"
#include "ui/shell/ControlHelp.h"
#include "ui/shell/DialogKeys.h"
#include "ui/shell/ShellTexts.h"
#include "ui/shell/StatusLine.h"

namespace zorv {

namespace {

// The window's texts.
const char* const kCaption = QT_TRANSLATE_NOOP("SelectionWindow", " Selection of Folders / Files");
const char* const kGroupCaption = QT_TRANSLATE_NOOP("SelectionWindow", "Choose Folders and Files to Encrypt or Wipe");
const char* const kNameColumn = QT_TRANSLATE_NOOP("SelectionWindow", "Folder / File Name");
const char* const kSizeColumn = QT_TRANSLATE_NOOP("SelectionWindow", "Size");
const char* const kNewLocationCaption = QT_TRANSLATE_NOOP("SelectionWindow", "[Ins]");
const char* const kFilterLabel = QT_TRANSLATE_NOOP("SelectionWindow", "Fltr");
const char* const kDefaultFilterCaption = QT_TRANSLATE_NOOP("SelectionWindow", "Default");
const char* const kAddCaption = QT_TRANSLATE_NOOP("SelectionWindow", "Add [Spc]");
const char* const kAddAllCaption = QT_TRANSLATE_NOOP("SelectionWindow", "Add All [C Spc]");
const char* const kFinishCaption = QT_TRANSLATE_NOOP("SelectionWindow", "Finish [Esc]");
const char* const kFolderPickerTitle = QT_TRANSLATE_NOOP("SelectionWindow", "Choose new location...");

constexpr int kLineRole = Qt::UserRole;

} // namespace

SelectionWindow::SelectionWindow(ApplicationContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_location("/")
{
    setModal(true);
    setWindowTitle(QCoreApplication::translate("SelectionWindow", kCaption));
    m_folderPicker = [](QWidget* owner, const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(owner, title, start);
    };
    buildLayout();
    buildMenu();
    pressOnlyFocusedButtonOnEnter(*this);
    describeControls();
    connectControls();
}

void SelectionWindow::buildLayout()
{
    m_locationField = new QLineEdit(this);
    m_newLocationButton = new QPushButton(QCoreApplication::translate("SelectionWindow", kNewLocationCaption), this);
    auto* locationRow = new QHBoxLayout;
    locationRow->addWidget(m_locationField, 1);
    locationRow->addWidget(m_newLocationButton);

    m_list = new QTreeWidget(this);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({QCoreApplication::translate("SelectionWindow", kNameColumn),
                             QCoreApplication::translate("SelectionWindow", kSizeColumn)});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setAllColumnsShowFocus(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->header()->setStretchLastSection(false);
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    m_filterLabel = new QLabel(QCoreApplication::translate("SelectionWindow", kFilterLabel), this);
    m_filterField = new QLineEdit(QString::fromLatin1(kDefaultFilter), this);
    m_filterLabel->setBuddy(m_filterField);
    m_defaultFilterButton =
        new QPushButton(QCoreApplication::translate("SelectionWindow", kDefaultFilterCaption), this);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(m_filterLabel);
    filterRow->addWidget(m_filterField, 1);
    filterRow->addWidget(m_defaultFilterButton);

    auto* group = new QGroupBox(QCoreApplication::translate("SelectionWindow", kGroupCaption), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(locationRow);
    groupLayout->addWidget(m_list, 1);
    groupLayout->addLayout(filterRow);

    m_addButton = new QPushButton(QCoreApplication::translate("SelectionWindow", kAddCaption), this);
    m_addAllButton = new QPushButton(QCoreApplication::translate("SelectionWindow", kAddAllCaption), this);
    m_finishButton = new QPushButton(QCoreApplication::translate("SelectionWindow", kFinishCaption), this);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    for (QPushButton* button : {m_addButton, m_addAllButton, m_finishButton})
        buttonRow->addWidget(button);
    buttonRow->addStretch();
    // Below the list there is always room for the filter and the buttons.
    m_list->setMinimumHeight(3 * m_addButton->sizeHint().height());

    m_statusLine = makeStatusLine(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group, 1);
    layout->addLayout(buttonRow);
    layout->addWidget(m_statusLine);
}

void SelectionWindow::buildMenu()
{
    m_menu = new QMenu(this);
    m_menu->addAction(QCoreApplication::translate("SelectionWindow", "Add"), this, &SelectionWindow::addSelected);
    m_menu->addAction(QCoreApplication::translate("SelectionWindow", "Add All"), this, &SelectionWindow::addAll);
    m_menu->addAction(QCoreApplication::translate("SelectionWindow", "New Location"), this,
                      &SelectionWindow::chooseNewLocation);
    m_menu->addAction(QCoreApplication::translate("SelectionWindow", "Finish"), this, &SelectionWindow::finish);
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_list->viewport()->mapToGlobal(at)); });
}

void SelectionWindow::describeControls()
{
    Interaction& port = m_context.port();
    setControlHelp(
        *m_locationField, port,
        {QCoreApplication::translate("SelectionWindow", "Location"),
         QCoreApplication::translate("SelectionWindow", "Folder shown in the list"),
         QCoreApplication::translate("SelectionWindow",
                                     "The folder whose folders and files are listed below. Type the full path of "
                                     "another folder (beginning with /) and press Enter to go there; a folder that "
                                     "does not exist leaves the location as it is.")});
    setControlHelp(*m_newLocationButton, port,
                   {QCoreApplication::translate("SelectionWindow", "Choose new location [Ins]"),
                    QCoreApplication::translate("SelectionWindow", "Choose another folder (Insert)"),
                    QCoreApplication::translate(
                        "SelectionWindow", "Opens a folder browser in which you choose the folder to be listed. Insert "
                                           "does the same from anywhere in this window.")});
    m_list->setAccessibleName(QCoreApplication::translate("SelectionWindow", "Folders and files"));
    m_list->setAccessibleDescription(QCoreApplication::translate(
        "SelectionWindow", "The folders and files of the location. Enter or a double click opens a folder (\" . .\" "
                           "goes up one folder) or adds a file. Space adds the selected lines, Ctrl+Space adds all "
                           "lines, Insert chooses a new location, Esc finishes. The right mouse button opens a menu "
                           "with the same commands."));
    m_list->setToolTip(
        QCoreApplication::translate("SelectionWindow", "Enter opens a folder, Space adds the selected lines"));
    m_list->setToolTipDuration(kHintDurationMs);
    setControlHelp(
        *m_filterField, port,
        {QCoreApplication::translate("SelectionWindow", kFilterLabel),
         QCoreApplication::translate("SelectionWindow", "Which files are listed"),
         QCoreApplication::translate("SelectionWindow",
                                     "Only files whose names match this pattern are listed; folders are always "
                                     "listed. * stands for any characters, ? for one character, [abc] for one of the "
                                     "characters in brackets and [a-z] for one of a range; letter case does not "
                                     "matter. *.* lists every file. Press Enter to apply the filter.")});
    setControlHelp(
        *m_defaultFilterButton, port,
        {QCoreApplication::translate("SelectionWindow", kDefaultFilterCaption),
         QCoreApplication::translate("SelectionWindow", "List every file (*.*)"),
         QCoreApplication::translate("SelectionWindow", "Puts the filter *.* back, so that every file is listed.")});
    setControlHelp(
        *m_addButton, port,
        {QCoreApplication::translate("SelectionWindow", kAddCaption),
         QCoreApplication::translate("SelectionWindow", "Add the selected folders and files (Space)"),
         QCoreApplication::translate("SelectionWindow",
                                     "Puts the selected folders and files on the main list, to be encrypted or "
                                     "wiped, or added to the open archive. A folder brings everything inside it.")});
    setControlHelp(
        *m_addAllButton, port,
        {QCoreApplication::translate("SelectionWindow", kAddAllCaption),
         QCoreApplication::translate("SelectionWindow", "Add every folder and file (Ctrl+Space)"),
         QCoreApplication::translate("SelectionWindow", "Puts every folder and file of the list on the main list.")});
    setControlHelp(
        *m_finishButton, port,
        {QCoreApplication::translate("SelectionWindow", kFinishCaption),
         QCoreApplication::translate("SelectionWindow", "Back to the main window (Esc)"),
         QCoreApplication::translate("SelectionWindow", "Closes this window and returns to the main list.")});
}

void SelectionWindow::connectControls()
{
    connect(m_locationField, &QLineEdit::editingFinished, this, &SelectionWindow::applyLocationField);
    connect(m_newLocationButton, &QPushButton::clicked, this, &SelectionWindow::chooseNewLocation);
    connect(m_filterField, &QLineEdit::editingFinished, this, &SelectionWindow::applyFilterField);
    connect(m_defaultFilterButton, &QPushButton::clicked, this, [this] {
        m_filterField->setText(QString::fromLatin1(kDefaultFilter));
        applyFilterField();
    });
    connect(m_addButton, &QPushButton::clicked, this, &SelectionWindow::addSelected);
    connect(m_addAllButton, &QPushButton::clicked, this, &SelectionWindow::addAll);
    connect(m_finishButton, &QPushButton::clicked, this, &SelectionWindow::finish);
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { navigate(m_list->indexOfTopLevelItem(item)); });
    // Insert and Ctrl+Space work wherever the focus is; buttons and the list would take
    // Ctrl+Space for themselves.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

void SelectionWindow::showModal()
{
    refresh();
    m_list->setFocus(Qt::OtherFocusReason);
    exec();
}

QStringList SelectionWindow::shownNames() const
{
    QStringList names;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        names << m_list->topLevelItem(row)->text(0);
    return names;
}

void SelectionWindow::moveTo(std::string folder)
{
    std::string previous = std::exchange(m_location, std::move(folder));
    if (!refresh()) {
        m_location = std::move(previous);
        m_locationField->setText(QString::fromStdString(m_location));
    }
}

bool SelectionWindow::refresh()
{
    try {
        m_lines = BuildBrowseList(m_location, m_filterField->text().toStdString(), CompareNamesInLocale);
    } catch (const std::bad_alloc&) {
        m_lines.clear();
        m_list->clear();
        m_context.port().ShowMessageBox(kBrowsingOutOfMemory, kButtonOk, MessageKind::Error);
        return false;
    }
    m_locationField->setText(QString::fromStdString(m_location));

    const QIcon parentIcon = style()->standardIcon(QStyle::SP_FileDialogToParent);
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(m_lines.size()));
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const BrowseLine& line = m_lines[i];
        auto* item = new QTreeWidgetItem({QString::fromStdString(line.name), QString::fromStdString(line.sizeText)});
        item->setData(0, kLineRole, static_cast<qulonglong>(i));
        item->setIcon(0, line.type == BrowseLineType::Parent   ? parentIcon
                         : line.type == BrowseLineType::Folder ? folderIcon
                                                               : fileIcon);
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        items.append(item);
    }
    m_list->clear();
    m_list->addTopLevelItems(items);
    m_list->scrollToTop();
    if (!items.isEmpty())
        m_list->setCurrentItem(items.first(), 0, QItemSelectionModel::NoUpdate);
    return true;
}

void SelectionWindow::navigate(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_lines.size())
        return;
    if (!memoryTest())
        return;
    const BrowseLine& line = m_lines[static_cast<std::size_t>(row)];
    switch (line.type) {
    case BrowseLineType::File:
        addRows({row});
        return;
    case BrowseLineType::Parent: {
        const std::string left = m_location.substr(m_location.find_last_of('/') + 1);
        moveTo(ParentFolder(m_location));
        // Back on the folder just left, so that the way down again is one key.
        const auto found = std::find_if(m_lines.begin(), m_lines.end(), [&left](const BrowseLine& each) {
            return each.type == BrowseLineType::Folder && each.name == left;
        });
        if (found != m_lines.end())
            m_list->setCurrentItem(m_list->topLevelItem(static_cast<int>(found - m_lines.begin())), 0,
                                   QItemSelectionModel::ClearAndSelect);
        return;
    }
    case BrowseLineType::Folder:
        moveTo(FolderJoin(m_location, line.name));
        return;
    }
}

void SelectionWindow::applyLocationField()
{
    const std::optional<std::string> folder = NormaliseFolderText(m_locationField->text().toStdString());
    if (folder.has_value() && *folder != m_location && isFolder(*folder) && memoryTest()) {
        moveTo(*folder);
        return;
    }
    m_locationField->setText(QString::fromStdString(m_location));
}

void SelectionWindow::applyFilterField()
{
    if (memoryTest())
        refresh();
}

void SelectionWindow::chooseNewLocation()
{
    if (!memoryTest())
        return;
    const QString chosen = m_folderPicker(this, QCoreApplication::translate("SelectionWindow", kFolderPickerTitle),
                                          QString::fromStdString(m_location));
    if (chosen.isEmpty())
        return;
    const std::optional<std::string> folder = NormaliseFolderText(chosen.toStdString());
    if (folder.has_value() && *folder != m_location && isFolder(*folder))
        moveTo(*folder);
}

void SelectionWindow::addSelected()
{
    std::vector<int> rows;
    for (QTreeWidgetItem* item : m_list->selectedItems())
        rows.push_back(m_list->indexOfTopLevelItem(item));
    std::sort(rows.begin(), rows.end());
    addRows(rows);
}

void SelectionWindow::addAll()
{
    std::vector<int> rows(m_lines.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<int>(i);
    addRows(rows);
}

void SelectionWindow::addRows(const std::vector<int>& rows)
{
    if (!memoryTest())
        return;
    std::vector<AddLine> lines;
    for (const int row : rows) {
        const BrowseLine& line = m_lines.at(static_cast<std::size_t>(row));
        if (line.type == BrowseLineType::Parent)
            continue;
        lines.push_back({line.name, line.type == BrowseLineType::Folder, line.size});
    }
    if (lines.empty())
        return;
    AddLines(m_context.list(), m_context.port(), m_location, lines);
    emit listChanged();
}

void SelectionWindow::finish()
{
    m_lines.clear();
    m_list->clear();
    done(QDialog::Accepted);
}

void SelectionWindow::reject()
{
    finish();
}

bool SelectionWindow::memoryTest()
{
    return MemoryAvailable(m_context.port(), kOperationOutOfMemory);
}

bool SelectionWindow::handleListKey(QKeyEvent* event)
{
    if (isEnterKey(event)) {
        navigate(m_list->currentIndex().isValid() ? m_list->currentIndex().row() : -1);
        return true;
    }
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        addSelected();
        return true;
    }
    return false;
}

bool SelectionWindow::handleWindowKey(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
        chooseNewLocation();
        return true;
    }
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::ControlModifier) {
        addAll();
        return true;
    }
    return false;
}

bool SelectionWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in a field applies it and goes no further: the dialog would also press its
    // default button.
    if ((watched == m_locationField || watched == m_filterField) && event->type() == QEvent::KeyPress &&
        isEnterKey(static_cast<QKeyEvent*>(event))) {
        if (watched == m_locationField)
            applyLocationField();
        else
            applyFilterField();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (handleWindowKey(key))
            return true;
        // The list would take Space as a selection key.
        if (watched == m_list && handleListKey(key))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SelectionWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!m_sized) {
        m_sized = true;
        const QRect work = workAreaOf(*this);
        const QSize wanted(std::max(sizeHint().width(), work.width() * 9 / 20),
                           std::max(sizeHint().height(), work.height() * 3 / 5));
        resize(wanted.boundedTo(work.size()));
        centreInWorkArea(*this);
    }
}

} // namespace zorv
