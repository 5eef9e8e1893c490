#include "ui/MessageLineCutter.h"

#include <algorithm>
#include <vector>

namespace zorv {

namespace {

// Where each character starts in the UTF-16 text, plus the end of the text.
std::vector<qsizetype> characterStarts(const QString& text)
{
    std::vector<qsizetype> starts;
    starts.reserve(static_cast<std::size_t>(text.size()) + 1);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool secondHalfOfPair = i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate();
        if (!secondHalfOfPair)
            starts.push_back(i);
    }
    starts.push_back(text.size());
    return starts;
}

QStringList cutIntoPieces(const QString& text, const std::vector<qsizetype>& starts, std::size_t pieceCount)
{
    const std::size_t length = starts.size() - 1;
    const std::size_t pieceLength = length / pieceCount;
    const auto piece = [&](std::size_t first, std::size_t last) {
        return text.mid(starts[first], starts[last] - starts[first]);
    };
    QStringList lines;
    lines.reserve(static_cast<qsizetype>(pieceCount) + 1);
    for (std::size_t i = 0; i < pieceCount; ++i)
        lines.append(piece(i * pieceLength, (i + 1) * pieceLength));
    if (pieceCount * pieceLength < length)
        lines.append(piece(pieceCount * pieceLength, length));
    return lines;
}

} // namespace

QStringList cutIntoLines(const QString& text, const std::function<bool(const QString& line)>& fits)
{
    const std::vector<qsizetype> starts = characterStarts(text);
    const std::size_t length = starts.size() - 1;
    QStringList lines{text};
    for (std::size_t n = 1; n <= length; ++n) {
        lines = cutIntoPieces(text, starts, n);
        if (std::all_of(lines.cbegin(), lines.cend(), fits))
            break;
    }
    return lines;
}

} // namespace zorv
