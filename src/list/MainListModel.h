#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "list/EntryList.h"
#include "list/ListCounters.h"
#include "list/ListMode.h"
#include "list/ListRows.h"
#include "list/SelectionAdd.h"
#include "list/SelectionRules.h"

namespace zorv {

class Interaction;

inline constexpr const char* kOperationOutOfMemory = "Memory allocation error. Operation aborted";
inline constexpr const char* kViewingOutOfMemory = "Memory allocation error. Viewing archive content is not possible";

// Everything the main list shows and does, without the window: the mode, the level being
// browsed and its rows, the counters and the controls they enable, and the actions of each
// mode. The window only displays this model and forwards the user's commands to it.
class MainListModel {
public:
    MainListModel(EntryList& list, Interaction& port);

    EntryList& list() { return m_list; }
    ListMode mode() const { return m_mode; }
    // Switches modes; entering texts mode remembers the mode it came from.
    void setMode(ListMode mode);
    ListMode modeBeforeTexts() const { return m_modeBeforeTexts; }

    // The level being browsed: 0 is the root level; deeper levels show currentFolder()
    // (no trailing '/').
    int depth() const { return m_depth; }
    const std::string& currentFolder() const { return m_currentFolder; }
    const std::vector<ListRow>& rows() const { return m_rows; }
    const ListCounters& counters() const { return m_counters; }
    const ListControls& controls() const { return m_controls; }

    void setNameOrder(NameOrder order) { m_order = order; }

    void showRootLevel();
    // Shows the current level again (after any change of the list).
    void refreshLevel();
    // Opens the parent line or a folder line (Enter, double click); other lines do nothing.
    void navigate(std::size_t row);
    void recount();
    void resetCounters();
    // Empties everything and returns to files mode.
    void resetToFilesMode();
    // Empties rows and list only (while an archive is being opened).
    void clear();

    // A command on the chosen rows: nothing when the first of them is the parent line or the
    // mode does not offer the command.
    void applyToLines(LineCommand command, const std::vector<std::size_t>& chosenRows);
    void applyToAll(ListCommand command);
    // Takes every ignored entry (state 5) off the list and shows the root level.
    void removeIgnored();
    // Puts lines of the selection window on the list, then recounts and redraws.
    AddResult addLines(std::string_view location, const std::vector<AddLine>& lines);

private:
    bool memoryTest();
    void showFolderLevel();
    bool walkIfPending(const std::string& prefix);
    void setRows(std::vector<ListRow> rows);

    EntryList& m_list;
    Interaction& m_port;
    ListMode m_mode = ListMode::Files;
    ListMode m_modeBeforeTexts = ListMode::Files;
    int m_depth = 0;
    std::string m_currentFolder;
    std::vector<ListRow> m_rows;
    ListCounters m_counters;
    ListControls m_controls;
    NameOrder m_order = CompareNamesIgnoringCase;
};

} // namespace zorv
