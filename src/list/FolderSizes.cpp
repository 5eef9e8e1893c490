#include "list/FolderSizes.h"

#include <cstdint>

namespace zorv {

namespace {

// One pass from the deepest paths up: each node learns the bytes of the counted files at
// or below it, and each chosen folder takes the sum of what lies below its own path.
template <typename CountsFile, typename TakesSum>
void sumIntoFolders(EntryList& list, CountsFile countsFile, TakesSum takesSum)
{
    list.index().forEachNodeChildrenFirst([&](const PathIndexNode& node, NodeScratch below) {
        const std::int64_t inside = below.sum;
        std::int64_t here = inside;
        for (SelectionEntry* entry : node.entries()) {
            if (entry->kind() == kKindFile && countsFile(*entry)) {
                here += entry->size();
            } else if (isFolderKind(entry->kind()) && takesSum(*entry)) {
                entry->setSize(inside);
            }
        }
        return NodeScratch{0, here};
    });
}

} // namespace

void UpdateFolderSizes(EntryList& list)
{
    const auto written = [](std::uint8_t state) {
        return state == kStateNone || state == kStateOverwrite || state == kStateSelected;
    };
    sumIntoFolders(
        list, [&](const SelectionEntry& file) { return written(file.state()); },
        [&](const SelectionEntry& folder) {
            const std::uint8_t state = folder.state();
            return written(state) || state == kStateNewFolder || state == kStatePartly;
        });
}

void SumTopLevelFolderSizes(EntryList& list)
{
    sumIntoFolders(
        list, [](const SelectionEntry&) { return true; },
        [](const SelectionEntry& folder) {
            return folder.kind() == kKindTopFolder && folder.pendingScan() != kScanPendingTopLevel;
        });
}

} // namespace zorv
