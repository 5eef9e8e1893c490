#pragma once

#include <cstddef>
#include <vector>

namespace zorv {

// How a key is laid out for copying by hand: its characters in groups of four, each group a
// box split into one cell per character, the groups in rows. The zoom window draws it in
// pixels; the printed template uses the same rules in millimetres.
struct KeyGridMetrics {
    int left = 0;         // x of the first group of every row
    int top = 0;          // top of the first row
    int cellWidth = 0;    // width of one character's cell
    int rowHeight = 0;    // height of a box
    int groupGap = 0;     // space after a group
    int rowGap = 0;       // space between the bottom of a row and the top of the next
    int rightLimit = 0;   // a group starts a new row unless x + 4 cells stays left of this
    int groupsPerRow = 0; // 5 upright, 7 across
};

struct KeyGroupBox {
    int left = 0;
    int top = 0;
    int cells = 0; // 1..4 characters
    int row = 0;   // counted from 0
};

inline constexpr int kKeyGroupSize = 4;

// The boxes for a key of keyLength characters, in reading order. A group goes on the
// current row while the row has room for it; otherwise it starts the next row (where it is
// placed even if the row is too narrow, so a layout always ends).
std::vector<KeyGroupBox> layoutKeyGroups(std::size_t keyLength, const KeyGridMetrics& metrics);

// The bottom of the last row (the top's row bottom for an empty key).
int keyGridBottom(const std::vector<KeyGroupBox>& boxes, const KeyGridMetrics& metrics);

} // namespace zorv
