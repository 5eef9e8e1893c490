/*
 * Places a key's four-character groups left to right in rows, starting a new row when the row's
 * group count or the right limit would be passed, and gives the bottom edge of the last row.
 */
#include "ui/keys/KeyGridLayout.h"

#include <algorithm>

namespace zorv {

std::vector<KeyGroupBox> layoutKeyGroups(std::size_t keyLength, const KeyGridMetrics& metrics)
{
    std::vector<KeyGroupBox> boxes;
    int x = metrics.left;
    int top = metrics.top;
    int row = 0;
    int groupsInRow = 0;
    for (std::size_t first = 0; first < keyLength; first += kKeyGroupSize) {
        // The right-limit test uses a full group of 4 cells even for a short last group.
        const bool fits =
            groupsInRow < metrics.groupsPerRow && x + kKeyGroupSize * metrics.cellWidth < metrics.rightLimit;
        if (!fits) {
            x = metrics.left;
            groupsInRow = 0;
            top += metrics.rowHeight + metrics.rowGap;
            ++row;
        }
        // Only the last group can be short: a 10-character key gives groups of 4, 4 and 2 cells.
        const int cells = static_cast<int>(std::min<std::size_t>(kKeyGroupSize, keyLength - first));
        boxes.push_back({x, top, cells, row});
        x += cells * metrics.cellWidth + metrics.groupGap;
        ++groupsInRow;
    }
    return boxes;
}

int keyGridBottom(const std::vector<KeyGroupBox>& boxes, const KeyGridMetrics& metrics)
{
    return (boxes.empty() ? metrics.top : boxes.back().top) + metrics.rowHeight;
}

} // namespace zorv
