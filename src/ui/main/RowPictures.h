#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

#include "list/ListRows.h"

namespace zorv {

// The pictures of the main list: what a line is (the parent line, a folder, a file) and,
// left of it, what is planned for it. Every planned state has its own colour and its own
// sign, on a disc that stands out on light and dark backgrounds alike.
class RowPictures {
public:
    // The state picture and the line's picture side by side; a line with nothing planned
    // keeps the room of the state picture empty, so names stay in one column. Pictures are
    // drawn once per kind of line and state.
    QIcon icon(RowType type, int stateImage);
    // The state picture in words, for screen readers; empty when nothing is planned.
    static QString stateDescription(int stateImage);
    // The resource of a state picture; empty for none.
    static QString stateResource(int stateImage);
    static QString typeResource(RowType type);

    static constexpr int kPictureSize = 16;
    static constexpr int kGap = 2;

private:
    QHash<int, QIcon> m_drawn;
};

} // namespace zorv
