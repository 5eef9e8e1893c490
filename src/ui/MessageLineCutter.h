#pragma once

#include <functional>

#include <QString>
#include <QStringList>

namespace zorv {

// Cuts a message into lines that fit: each line is the longest start of the rest that fits,
// ended after its last space so that words stay whole; a word longer than a line (a long
// path) is cut where the line is full. Every character stays, spaces at the line ends
// included, so the lines joined give the message again. A line that fits nothing holds
// one character.
//
// Characters are Unicode code points: a cut never splits a surrogate pair.
QStringList cutIntoLines(const QString& text, const std::function<bool(const QString& line)>& fits);

} // namespace zorv
