/*
 * Holds the state behind the main list window and turns its commands into changes of the entry
 * list. Each action first checks that memory is available, then applies a rule, an addition or a
 * walk to the list. It then recounts the entries and rebuilds the rows of the level being shown. A
 * top-level folder that has not been walked yet is walked when it is opened, so its rows are
 * complete before they are built.
 */
#include "list/MainListModel.h"

#include "interaction/Interaction.h"
#include "interaction/MemoryProbe.h"
#include "list/FolderAnalysis.h"
#include "list/PathRelation.h"

namespace zorv {

MainListModel::MainListModel(EntryList& list, Interaction& port) : m_list(list), m_port(port)
{
    // The controls are those of files mode with zero counters from the start.
    resetCounters();
}

bool MainListModel::memoryTest()
{
    // When this reports no memory, the calling action does nothing at all.
    return MemoryAvailable(m_port, kOperationOutOfMemory);
}

void MainListModel::setMode(ListMode mode)
{
    // Only a real change into texts mode is remembered. Setting texts mode twice therefore keeps
    // the mode to return to.
    if (mode == ListMode::Texts && m_mode != ListMode::Texts) {
        m_modeBeforeTexts = m_mode;
    }
    m_mode = mode;
    // The controls follow the new mode using the counters as they stand. The list is not counted
    // again.
    m_controls = ControlsFor(m_mode, m_counters);
}

void MainListModel::setRows(std::vector<ListRow> rows)
{
    m_rows = std::move(rows);
}

void MainListModel::showRootLevel()
{
    m_depth = 0;
    WipeString(m_currentFolder);
    try {
        setRows(RootLevelRows(m_list, m_mode, m_order));
    } catch (const std::bad_alloc&) {
        m_rows.clear();
        m_port.ShowMessageBox(kViewingOutOfMemory, kButtonOk, MessageKind::Error);
    }
}

void MainListModel::refreshLevel()
{
    if (m_depth == 0) {
        showRootLevel();
    } else {
        showFolderLevel();
    }
}

bool MainListModel::walkIfPending(const std::string& prefix)
{
    const PathIndexNode* node = m_list.index().find(prefix);
    if (node == nullptr) {
        // With no node for the folder there is nothing to walk, and the level is shown as it is.
        return true;
    }
    SelectionEntry* pending = nullptr;
    for (SelectionEntry* entry : node->entries()) {
        const bool newState = entry->state() == kStateSelected || entry->state() == kStateIgnored;
        // Only a selected or ignored top-level folder whose walk is still pending needs one.
        if (entry->kind() == kKindTopFolder && newState && entry->pendingScan() == kScanPendingTopLevel) {
            pending = entry;
            break;
        }
    }
    if (pending == nullptr) {
        return true;
    }
    m_port.ProgressStart(kAnalysingFolderStructure, 0);
    const WalkOutcome outcome = AnalyseTopLevelFolder(m_list, m_port, *pending);
    m_port.ProgressFinish();
    switch (outcome) {
    case WalkOutcome::Completed:
        recount();
        return true;
    // Running out of memory ends everything: the list is emptied, the mode returns to files mode
    // and the counters go to zero.
    case WalkOutcome::OutOfMemory:
        resetToFilesMode();
        m_port.ShowMessageBox(kViewingOutOfMemory, kButtonOk, MessageKind::Error);
        return false;
    case WalkOutcome::Aborted:
        m_port.ShowMessageBox(kAnalysingAborted, kButtonOk, MessageKind::Caution);
        // An aborted walk leaves the folder unknown, so its level is not opened and the root level
        // is shown instead.
        showRootLevel();
        return false;
    }
    return false;
}

void MainListModel::showFolderLevel()
{
    std::string prefix = JoinPath(m_currentFolder, "");
    // The walk comes before the rows are built, so the rows include what the walk found. A false
    // result means walkIfPending has already changed the view.
    const bool shown = walkIfPending(prefix);
    WipeString(prefix);
    if (!shown) {
        return;
    }
    try {
        setRows(FolderLevelRows(m_list, m_mode, m_currentFolder, m_order));
    } catch (const std::bad_alloc&) {
        m_rows.clear();
        m_port.ShowMessageBox(kViewingOutOfMemory, kButtonOk, MessageKind::Error);
    }
}

void MainListModel::navigate(std::size_t row)
{
    if (row >= m_rows.size() || m_rows[row].type == RowType::File || !memoryTest()) {
        return;
    }
    if (m_rows[row].type == RowType::Parent) {
        --m_depth;
        // Going up one level makes the current folder's location the new current folder. If the
        // depth reaches 0, refreshLevel shows the root level and wipes the folder.
        m_currentFolder = std::string(LocationOf(m_currentFolder));
    } else {
        ++m_depth;
        // Going into a folder makes the row's path, without its trailing separator, the current
        // folder.
        m_currentFolder = std::string(WithoutTrailingSeparator(m_rows[row].path));
    }
    refreshLevel();
}

void MainListModel::recount()
{
    m_counters = Recount(m_list);
    m_controls = ControlsFor(m_mode, m_counters);
}

void MainListModel::resetCounters()
{
    m_counters = ListCounters{};
    m_controls = ControlsFor(m_mode, m_counters);
}

void MainListModel::clear()
{
    m_rows.clear();
    // Counters, controls and mode stay as they were. Callers recount or reset them.
    m_list.ChainClear();
    m_depth = 0;
    WipeString(m_currentFolder);
}

void MainListModel::resetToFilesMode()
{
    clear();
    m_mode = ListMode::Files;
    // The mode is set before the reset, so the controls computed are those of files mode.
    resetCounters();
}

void MainListModel::applyToLines(LineCommand command, const std::vector<std::size_t>& chosenRows)
{
    // Only the first chosen row decides whether the command runs. A parent line further on is
    // skipped below.
    if (chosenRows.empty() || chosenRows.front() >= m_rows.size() ||
        m_rows[chosenRows.front()].type == RowType::Parent) {
        return;
    }
    if (!memoryTest()) {
        return;
    }
    const std::optional<LineRule> rule = LineRuleFor(m_mode, command);
    if (!rule) {
        return;
    }
    std::vector<std::string> paths;
    for (const std::size_t row : chosenRows) {
        if (row < m_rows.size() && m_rows[row].type != RowType::Parent) {
            // Copies of the paths, wiped once the rule has used them.
            paths.push_back(m_rows[row].path);
        }
    }
    ApplyLineRule(m_list, *rule, paths);
    for (std::string& path : paths) {
        WipeString(path);
    }
    // The counts are taken before redrawing, so the level and the controls reflect the new states.
    recount();
    refreshLevel();
}

void MainListModel::applyToAll(ListCommand command)
{
    if (!memoryTest()) {
        return;
    }
    const std::optional<ListRule> rule = ListRuleFor(m_mode, command);
    if (!rule) {
        return;
    }
    ApplyListRule(m_list, *rule);
    recount();
    refreshLevel();
}

void MainListModel::removeIgnored()
{
    for (SelectionEntry* entry = m_list.head(); entry != nullptr; entry = entry->next()) {
        if (entry->state() == kStateIgnored) {
            m_list.markRemoved(*entry);
        }
    }
    recount();
    // Back to the root level, since the folder being shown may have lost all its entries.
    showRootLevel();
}

AddResult MainListModel::addLines(std::string_view location, const std::vector<AddLine>& lines)
{
    if (!memoryTest()) {
        // A default AddResult is returned when memory runs short, and the list is left untouched.
        return {};
    }
    const AddResult result = AddLines(m_list, m_port, location, lines);
    recount();
    if (result.backToTopLevel) {
        showRootLevel();
    } else {
        refreshLevel();
    }
    return result;
}

} // namespace zorv
