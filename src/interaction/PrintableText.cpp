/*
 * Escapes names and messages for printing, byte by byte. EscapeStoredName writes control bytes, C1
 * controls and a backslash before 'x' as \xHH, and passes valid UTF-8 sequences through whole.
 * UnescapeStoredName turns each \xHH back into its byte. EscapeForTerminal splits a text at LF,
 * drops the CR before each LF, escapes each line through EscapeStoredName and joins the lines with
 * LF again.
 */
#include "interaction/PrintableText.h"

#include <cstdint>

#include "interaction/Utf8.h"

namespace zorv {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void appendEscaped(std::string& out, unsigned char byte)
{
    out += "\\x";
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

bool isControl(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7F;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isC1Control(std::string_view text, std::size_t i)
{
    return static_cast<unsigned char>(text[i]) == 0xC2 && i + 1 < text.size() &&
           static_cast<unsigned char>(text[i + 1]) >= 0x80 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
}

} // namespace

std::string EscapeStoredName(std::string_view name, NonUtf8 nonUtf8)
{
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // Escaping the backslash when 'x' follows keeps a literal \x41 in a name from reading back
        // as one byte: it becomes \x5cx41, and unescaping gives back the backslash, then the plain
        // "x41".
        if (isControl(byte) || (byte == '\\' && i + 1 < name.size() && name[i + 1] == 'x')) {
            appendEscaped(out, byte);
            ++i;
            continue;
        }
        if (byte < 0x80) {
            out += name[i++];
            continue;
        }
        // C2 followed by 80..9F is the UTF-8 form of a C1 control, so both bytes are escaped and
        // the sequence never reaches the terminal whole.
        if (isC1Control(name, i)) {
            appendEscaped(out, byte);
            appendEscaped(out, static_cast<unsigned char>(name[i + 1]));
            i += 2;
            continue;
        }
        // A length of 0 means no valid UTF-8 sequence starts here; only this one byte is handled,
        // and the scan goes on at the next.
        const std::size_t length = Utf8SequenceLength(name, i);
        if (length == 0) {
            if (nonUtf8 == NonUtf8::Escape)
                appendEscaped(out, byte);
            else
                out += name[i];
            ++i;
            continue;
        }
        out.append(name.substr(i, length));
        i += length;
    }
    return out;
}

std::string UnescapeStoredName(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        // Four bytes are needed from i (i + 3 < size), and both digits may be upper or lower case.
        // A \x without two hex digits after it is copied as it stands.
        if (text[i] == '\\' && i + 3 < text.size() && text[i + 1] == 'x' && hexValue(text[i + 2]) >= 0 &&
            hexValue(text[i + 3]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 2]) * 16 + hexValue(text[i + 3]));
            i += 4;
            continue;
        }
        out += text[i++];
    }
    return out;
}

std::string EscapeForTerminal(std::string_view text)
{
    std::string out;
    std::size_t start = 0;
    // The loop runs up to i == size, so the last line is flushed even when no LF ends it.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '\n')
            continue;
        std::string_view line = text.substr(start, i - start);
        // A CR is dropped only before an LF; a CR that ends the text stays in the line and is
        // escaped as \x0d.
        if (!line.empty() && line.back() == '\r' && i < text.size())
            line.remove_suffix(1);
        out += EscapeStoredName(line);
        if (i < text.size())
            out += '\n';
        start = i + 1;
    }
    return out;
}

} // namespace zorv
