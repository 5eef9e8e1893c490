#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "list/EntryList.h"
#include "list/ListMode.h"

namespace zorv {

enum class RowType : int { Parent = 0, Folder = 1, File = 2 };

inline constexpr const char* kParentLineName = " . .";
inline constexpr int kNoStateImage = 255;

// One line of the main list at the level shown. Its texts are copies; they are wiped when
// the row goes away.
struct ListRow {
    ListRow() = default;
    ~ListRow();
    ListRow(ListRow&&) noexcept = default;
    ListRow& operator=(ListRow&&) noexcept = default;
    ListRow(const ListRow&) = delete;
    ListRow& operator=(const ListRow&) = delete;

    std::string path;     // the entry's path (folders end with '/'); "" for the parent line
    std::string name;     // last component; " . ." for the parent line
    std::string location; // the folder that holds it, without a trailing '/'
    RowType type = RowType::File;
    int stateImage = kNoStateImage;
    std::int64_t size = 0;

    // "" for the parent line, else the size text of the entry's size.
    std::string sizeText() const;
};

// The state image of a row: none (-1) for state 0, then 4 -> 0, 3 -> 1, 1 -> 2, 5 -> 3, 6 -> 4,
// 8 -> 9, 9 -> 8 in decryption mode and 11 otherwise, anything else 12.
inline constexpr int kStateImageNone = -1;
int StateImage(ListMode mode, std::uint8_t state);

// How names and locations are ordered: negative, zero or positive like strcmp. The windows
// may put a locale-aware comparison here.
using NameOrder = int (*)(std::string_view, std::string_view);
// Letter case ignored (ASCII), then byte order so that the order is total.
int CompareNamesIgnoringCase(std::string_view a, std::string_view b);

// One row per top-level entry (kinds 1 and 2), sorted by type, location and name.
std::vector<ListRow> RootLevelRows(const EntryList& list, ListMode mode, NameOrder order);
// The parent line, then one row per folder (kind 3) and file (kind 4) directly inside folder
// (given without its trailing '/'), sorted by type and name.
std::vector<ListRow> FolderLevelRows(const EntryList& list, ListMode mode, std::string_view folder, NameOrder order);

} // namespace zorv
