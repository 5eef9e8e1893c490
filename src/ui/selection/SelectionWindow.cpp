/*
 * A modal window for browsing folders and putting their folders and files on the main list.
 * refresh() reads the current location through BuildBrowseList with the filter text and fills the
 * tree, so that row n of the tree is line n of m_lines; every command relies on that match. Enter
 * or a double click goes through navigate, which adds a file or calls moveTo for a folder or the
 * parent line; moveTo puts the old location back when reading fails. Adding gathers rows into
 * addRows, which hands them to AddLines and emits listChanged. Most commands first pass
 * memoryTest, and one event filter on every child catches the window's keys.
 */
#include "ui/selection/SelectionWindow.h"

#include <algorithm>
#include <utility>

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
#include "ui/selection/SelectionTexts.h"
#include "ui/shell/ControlHelp.h"
#include "ui/shell/DialogKeys.h"
#include "ui/shell/ShellTexts.h"
#include "ui/shell/StatusLine.h"

namespace zorv {

namespace {

using namespace selectiontext;

// Column 0 of each row stores the index of its line in m_lines under this role.
constexpr int kLineRole = Qt::UserRole;

} // namespace

// Starts at the root; nothing is listed until showModal calls refresh.
SelectionWindow::SelectionWindow(ApplicationContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_location("/")
{
    setModal(true);
    setWindowTitle(shown(kCaption));
    // A member callable, by default Qt's folder dialog; chooseNewLocation goes through this
    // member.
    m_folderPicker = [](QWidget* owner, const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(owner, title, start);
    };
    buildLayout();
    buildMenu();
    pressOnlyFocusedButtonOnEnter(*this);
    describeControls();
    // Must come last: the event filter goes only on the children that exist when connectControls
    // runs, the menu included.
    connectControls();
}

void SelectionWindow::buildLayout()
{
    m_locationField = new QLineEdit(this);
    m_newLocationButton = new QPushButton(shown(kNewLocationCaption), this);
    auto* locationRow = new QHBoxLayout;
    locationRow->addWidget(m_locationField, 1);
    locationRow->addWidget(m_newLocationButton);

    m_list = new QTreeWidget(this);
    m_list->setColumnCount(2);
    m_list->setHeaderLabels({shown(kNameColumn), shown(kSizeColumn)});
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_list->setAllColumnsShowFocus(true);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->header()->setStretchLastSection(false);
    // The name column takes the spare width; the size column is only as wide as its longest text.
    m_list->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_list->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);

    m_filterLabel = new QLabel(shown(kFilterLabel), this);
    // Starts with the default filter, the same text the Default button puts back.
    m_filterField = new QLineEdit(QString::fromLatin1(kDefaultFilter), this);
    m_filterLabel->setBuddy(m_filterField);
    m_defaultFilterButton = new QPushButton(shown(kDefaultFilterCaption), this);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(m_filterLabel);
    filterRow->addWidget(m_filterField, 1);
    filterRow->addWidget(m_defaultFilterButton);

    auto* group = new QGroupBox(shown(kGroupCaption), this);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addLayout(locationRow);
    groupLayout->addWidget(m_list, 1);
    groupLayout->addLayout(filterRow);

    m_addButton = new QPushButton(shown(kAddCaption), this);
    m_addAllButton = new QPushButton(shown(kAddAllCaption), this);
    m_finishButton = new QPushButton(shown(kFinishCaption), this);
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
    m_menu->addAction(shown(kAddMenuItem), this, &SelectionWindow::addSelected);
    m_menu->addAction(shown(kAddAllMenuItem), this, &SelectionWindow::addAll);
    m_menu->addAction(shown(kNewLocationMenuItem), this, &SelectionWindow::chooseNewLocation);
    m_menu->addAction(shown(kFinishMenuItem), this, &SelectionWindow::finish);
    // The position comes in viewport coordinates, so it is mapped from the viewport, not from the
    // list.
    connect(m_list, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { m_menu->popup(m_list->viewport()->mapToGlobal(at)); });
}

void SelectionWindow::describeControls()
{
    Interaction& port = m_context.port();
    setControlHelp(*m_locationField, port, {shown(kLocationName), shown(kLocationHint), shown(kLocationHelp)});
    setControlHelp(*m_newLocationButton, port,
                   {shown(kNewLocationName), shown(kNewLocationHint), shown(kNewLocationHelp)});
    // The list's name, description and hint are set one by one, with the hint kept for
    // kHintDurationMs.
    m_list->setAccessibleName(shown(kListName));
    m_list->setAccessibleDescription(shown(kListHelp));
    m_list->setToolTip(shown(kListHint));
    m_list->setToolTipDuration(kHintDurationMs);
    setControlHelp(*m_filterField, port, {shown(kFilterLabel), shown(kFilterHint), shown(kFilterHelp)});
    setControlHelp(*m_defaultFilterButton, port,
                   {shown(kDefaultFilterCaption), shown(kDefaultFilterHint), shown(kDefaultFilterHelp)});
    setControlHelp(*m_addButton, port, {shown(kAddCaption), shown(kAddHint), shown(kAddHelp)});
    setControlHelp(*m_addAllButton, port, {shown(kAddAllCaption), shown(kAddAllHint), shown(kAddAllHelp)});
    setControlHelp(*m_finishButton, port, {shown(kFinishCaption), shown(kFinishHint), shown(kFinishHelp)});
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
    // The top-level index equals the m_lines index, so the double-clicked row can be navigated
    // directly.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item) { navigate(m_list->indexOfTopLevelItem(item)); });
    // Insert and Ctrl+Space work wherever the focus is; buttons and the list would take
    // Ctrl+Space for themselves.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

void SelectionWindow::showModal()
{
    // Reads the folder on every opening, because the list is empty after finish, then puts the
    // focus on the list before blocking in exec.
    refresh();
    m_list->setFocus(Qt::OtherFocusReason);
    exec();
}

// The names as listed, top to bottom, from column 0 of each row.
QStringList SelectionWindow::shownNames() const
{
    QStringList names;
    for (int row = 0; row < m_list->topLevelItemCount(); ++row)
        names << m_list->topLevelItem(row)->text(0);
    return names;
}

void SelectionWindow::moveTo(std::string folder)
{
    // The new location must be in place before refresh reads it; on failure the old one comes
    // back, and the field shows it again.
    std::string previous = std::exchange(m_location, std::move(folder));
    if (!refresh()) {
        m_location = std::move(previous);
        m_locationField->setText(QString::fromStdString(m_location));
    }
}

bool SelectionWindow::refresh()
{
    try {
        // Only std::bad_alloc is caught here; m_lines is replaced only when the build succeeds.
        m_lines = BuildBrowseList(m_location, m_filterField->text().toStdString(), CompareNamesInLocale);
    } catch (const std::bad_alloc&) {
        // Both are emptied together, so tree rows and m_lines never disagree.
        m_lines.clear();
        m_list->clear();
        m_context.port().ShowMessageBox(kBrowsingOutOfMemory, kButtonOk, MessageKind::Error);
        return false;
    }
    // Shows the location just read, replacing whatever was typed in the field.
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
    // The rows are built first and added in one call after clearing the tree.
    m_list->clear();
    m_list->addTopLevelItems(items);
    m_list->scrollToTop();
    // The first row gets the keyboard focus, but NoUpdate leaves the selection empty, so Space
    // adds nothing until a row is selected.
    if (!items.isEmpty())
        m_list->setCurrentItem(items.first(), 0, QItemSelectionModel::NoUpdate);
    return true;
}

void SelectionWindow::navigate(int row)
{
    // Ignores -1 (no current row when Enter is pressed) and any row beyond m_lines.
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
        // The name of the folder being left: for /data/music it is music; at / it is empty.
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
    // memoryTest comes last, so its check runs only when a move to another existing folder is due;
    // every other case puts the current location back in the field.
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
    const QString chosen = m_folderPicker(this, shown(kFolderPickerTitle), QString::fromStdString(m_location));
    // QFileDialog returns an empty string when the picker is cancelled, and the location then
    // stays.
    if (chosen.isEmpty())
        return;
    const std::optional<std::string> folder = NormaliseFolderText(chosen.toStdString());
    // An unchanged choice, or one that is not a folder, leaves the list as it is.
    if (folder.has_value() && *folder != m_location && isFolder(*folder))
        moveTo(*folder);
}

void SelectionWindow::addSelected()
{
    std::vector<int> rows;
    for (QTreeWidgetItem* item : m_list->selectedItems())
        rows.push_back(m_list->indexOfTopLevelItem(item));
    // selectedItems follows the order of selection, not of rows; sorting adds lines in list order,
    // so rows 5, 2, 3 become 2, 3, 5.
    std::sort(rows.begin(), rows.end());
    addRows(rows);
}

void SelectionWindow::addAll()
{
    // Every row, the parent line included; addRows skips that one.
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
        // Each entry carries the name, whether it is a folder, and the size from the browse line.
        lines.push_back({line.name, line.type == BrowseLineType::Folder, line.size});
    }
    // A choice of only the parent line adds nothing and emits no change.
    if (lines.empty())
        return;
    // Hands the names over together with the current location.
    AddLines(m_context.list(), m_context.port(), m_location, lines);
    emit listChanged();
}

void SelectionWindow::finish()
{
    // Frees the listing before closing; the next showModal reads the folder again.
    m_lines.clear();
    m_list->clear();
    done(QDialog::Accepted);
}

void SelectionWindow::reject()
{
    // Esc and the close button come here, so the window always ends Accepted through finish.
    finish();
}

bool SelectionWindow::memoryTest()
{
    // Passes the shell's out-of-memory text to MemoryAvailable; a false result stops the calling
    // command.
    return MemoryAvailable(m_context.port(), shownString(kShellContext, kCommandOutOfMemory));
}

bool SelectionWindow::handleListKey(QKeyEvent* event)
{
    if (isEnterKey(event)) {
        // No current row gives -1, which navigate ignores.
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
        // Window keys come first, so Insert and Ctrl+Space win over any control's own use of them.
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
    // Sized and centred on the first show only; later shows keep the size and place the window
    // had. For example, a 1920 by 1040 work area asks for at least 864 by 624, never more than the
    // work area.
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
