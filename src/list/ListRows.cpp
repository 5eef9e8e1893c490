/*
 * Builds and orders the rows of the main list. The root level shows every top-level entry. A
 * deeper level shows the parent line and the entries directly inside one folder. Each row holds
 * copies of the entry's path parts, its state image and its size. Rows sort by type (parent line,
 * folders, files), then by the given name order. At the root level the location comes before the
 * name, because entries there come from different folders.
 */
#include "list/ListRows.h"

#include <algorithm>

#include "interaction/SizeText.h"
#include "list/PathRelation.h"

namespace zorv {

namespace {

ListRow rowFor(const SelectionEntry& entry, ListMode mode)
{
    ListRow row;
    row.path = entry.path();
    row.name = NameOf(row.path);
    row.location = LocationOf(row.path);
    row.type = isFolderKind(entry.kind()) ? RowType::Folder : RowType::File;
    row.stateImage = StateImage(mode, entry.state());
    row.size = entry.size();
    return row;
}

void sortRows(std::vector<ListRow>& rows, bool byLocation, NameOrder order)
{
    std::sort(rows.begin(), rows.end(), [byLocation, order](const ListRow& a, const ListRow& b) {
        // The RowType values put the parent line first, then folders, then files.
        if (a.type != b.type) {
            return a.type < b.type;
        }
        if (byLocation) {
            // Only at the root level can rows differ in location.
            if (const int location = order(a.location, b.location); location != 0) {
                return location < 0;
            }
        }
        return order(a.name, b.name) < 0;
    });
}

unsigned char lowerAscii(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    // Only A to Z are folded. Other bytes, including those above 127, compare as they are.
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

} // namespace

ListRow::~ListRow()
{
    WipeString(path);
    WipeString(name);
    WipeString(location);
}

std::string ListRow::sizeText() const
{
    return type == RowType::Parent ? std::string() : SizeText(size);
}

int StateImage(ListMode mode, std::uint8_t state)
{
    switch (state) {
    case 0:
        return kStateImageNone;
    case 1:
        return 2;
    case 3:
        return 1;
    case 4:
        return 0;
    case 5:
        return 3;
    case 6:
        return 4;
    case 8:
        return 9;
    case 9:
        // This is the only state whose image depends on the mode. States 2 and 7, and any above 9,
        // fall to 12.
        return mode == ListMode::Decryption ? 8 : 11;
    default:
        return 12;
    }
}

int CompareNamesIgnoringCase(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char left = lowerAscii(a[i]);
        const unsigned char right = lowerAscii(b[i]);
        if (left != right) {
            return left < right ? -1 : 1;
        }
    }
    if (a.size() != b.size()) {
        // When the names are equal up to the shorter length, the shorter name comes first, so "ab"
        // sorts before "abc".
        return a.size() < b.size() ? -1 : 1;
    }
    // When the letters are the same apart from case, byte order breaks the tie. So "Ab" comes
    // before "ab", and only identical strings compare as 0.
    return a.compare(b);
}

std::vector<ListRow> RootLevelRows(const EntryList& list, ListMode mode, NameOrder order)
{
    std::vector<ListRow> rows;
    for (const SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        // Only top-level kinds appear here. Their subfolders and files are shown at folder levels.
        if (entry->kind() == kKindTopFolder || entry->kind() == kKindTopFile) {
            rows.push_back(rowFor(*entry, mode));
        }
    }
    sortRows(rows, true, order);
    return rows;
}

std::vector<ListRow> FolderLevelRows(const EntryList& list, ListMode mode, std::string_view folder, NameOrder order)
{
    std::vector<ListRow> rows;
    ListRow parent;
    parent.name = kParentLineName;
    parent.location = folder;
    parent.type = RowType::Parent;
    // The parent line has no path and no state image. Its location is the folder being shown.
    parent.stateImage = kNoStateImage;
    rows.push_back(std::move(parent));

    // The folder as a key ending in a separator, which is how folder nodes are looked up in the
    // index.
    std::string prefix = JoinPath(folder, "");
    if (const PathIndexNode* node = list.index().find(prefix)) {
        list.index().forEachChild(*node, [&](const PathIndexNode& child) {
            // A node can hold entries of several kinds. Only kind 3 under a folder node and kind 4
            // under a file node are shown here.
            const int shownKind = child.isFolder() ? kKindFolder : kKindFile;
            for (const SelectionEntry* entry : child.entries()) {
                if (entry->kind() == shownKind) {
                    rows.push_back(rowFor(*entry, mode));
                }
            }
        });
    }
    // The prefix copy holds a path, so it is wiped before returning.
    WipeString(prefix);
    // All rows share one location here, so only type and name order them.
    sortRows(rows, false, order);
    return rows;
}

} // namespace zorv
