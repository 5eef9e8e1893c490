#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace zorv {

// Cuts a message into lines of equal length until every line fits: for n = 1, 2, ... the
// text is cut into n pieces of (length / n) characters, the remainder on a line of its
// own, and the first n whose lines all fit wins. Cuts fall on character positions, not
// word boundaries, so a long path breaks just as readily as a sentence. When nothing
// fits, the text ends up one character per line.
//
// Characters are Unicode code points: a cut never splits a surrogate pair.
QStringList cutIntoLines(const QString& text, const std::function<bool(const QString& line)>& fits);

} // namespace zorv
