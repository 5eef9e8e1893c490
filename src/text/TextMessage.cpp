/*
 * Converts text between editor line ends and the CR LF used inside a message. The length pass and
 * the copy pass apply the same bare-LF test, so the copy fills exactly the counted bytes.
 */
#include "text/TextMessage.h"

#include <string>

namespace zorv {

namespace {

bool isBareLineFeed(std::string_view text, std::size_t i)
{
    return text[i] == '\n' && (i == 0 || text[i - 1] != '\r');
}

} // namespace

// Each bare LF adds one byte: "a\nb\r\n" has size 5 and one bare LF, giving 6.
std::size_t messageTextLength(std::string_view text)
{
    std::size_t length = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isBareLineFeed(text, i))
            ++length;
    }
    return length;
}

void copyWithMessageLineEnds(std::string_view text, std::uint8_t* out)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isBareLineFeed(text, i))
            *out++ = '\r';
        *out++ = static_cast<std::uint8_t>(text[i]);
    }
}

void toLocalLineEnds(std::string& text)
{
    std::size_t kept = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        text[kept++] = text[i];
    }
    text.resize(kept);
}

} // namespace zorv
