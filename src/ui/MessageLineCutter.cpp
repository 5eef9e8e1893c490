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

bool isSpace(const QString& text, qsizetype at)
{
    return at < text.size() && text.at(at) == QLatin1Char(' ');
}

} // namespace

QStringList cutIntoLines(const QString& text, const std::function<bool(const QString& line)>& fits)
{
    const std::vector<qsizetype> starts = characterStarts(text);
    const std::size_t length = starts.size() - 1;
    const auto piece = [&](std::size_t first, std::size_t last) {
        return text.mid(starts[first], starts[last] - starts[first]);
    };
    QStringList lines;
    std::size_t first = 0;
    while (first < length && !fits(piece(first, length))) {
        // The longest start of the rest that fits (at least one character), found by halving:
        // a longer piece is never narrower.
        std::size_t fitting = first + 1;
        std::size_t tooLong = length;
        while (tooLong - fitting > 1) {
            const std::size_t middle = fitting + (tooLong - fitting) / 2;
            (fits(piece(first, middle)) ? fitting : tooLong) = middle;
        }
        // Words stay whole: the line ends after its last space, a space just past it included.
        std::size_t cut = fitting;
        if (isSpace(text, starts[fitting])) {
            cut = fitting + 1;
        } else {
            for (std::size_t end = fitting; end > first + 1; --end) {
                if (isSpace(text, starts[end - 1])) {
                    cut = end;
                    break;
                }
            }
        }
        lines.append(piece(first, cut));
        first = cut;
    }
    if (first < length || lines.isEmpty())
        lines.append(piece(first, length));
    return lines;
}

} // namespace zorv
