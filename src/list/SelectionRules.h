#pragma once

#include <optional>
#include <string>
#include <vector>

#include "list/EntryList.h"
#include "list/ListMode.h"

namespace zorv {

// What the buttons, keys and menu items of the list ask for, on chosen lines...
enum class LineCommand { Select, Unselect, Overwrite, Remove, Clear };
// ... and on the whole list.
enum class ListCommand { SelectAll, UnselectAll, OverwriteAll, RemoveAll, ClearAll };

// The state changes a command makes on a chosen line.
enum class LineRule {
    Qualify,           // Select (files), Unselect (decryption), Clear (update): then the folder clean-up
    Disqualify,        // Unselect (files), Remove (update)
    Overwrite,         // Overwrite (update)
    MarkForDecryption, // Select (decryption)
};
// The state changes a command makes on the whole list.
enum class ListRule {
    Reset,                // Select All (files), Unselect All (decryption), Clear All (update)
    UnselectAll,          // Unselect All (files)
    RemoveAll,            // Remove All (update)
    OverwriteAll,         // Overwrite All (update)
    MarkAllForDecryption, // Select All (decryption)
};

// The rule behind a command in a mode; none where the mode does not offer the command.
std::optional<LineRule> LineRuleFor(ListMode mode, LineCommand command);
std::optional<ListRule> ListRuleFor(ListMode mode, ListCommand command);

// Applies a line rule to every entry at or inside each line path (folder paths end with
// '/') and to the folders (kinds 1 and 3) around it, line after line; Qualify then runs the
// folder clean-up once.
void ApplyLineRule(EntryList& list, LineRule rule, const std::vector<std::string>& linePaths);
// Applies a list rule to every entry of kinds 1 to 4.
void ApplyListRule(EntryList& list, ListRule rule);

// A folder in state 8 becomes 4 when every file inside it is in state 4; then a folder in
// state 9 becomes 0 when nothing inside it is in state 1, 3, 4, 5 or 6.
void FolderCleanUp(EntryList& list);

} // namespace zorv
