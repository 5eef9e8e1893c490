#include "text/Base64.h"

#include <array>

namespace zorv::Base64_Unit {

namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char kPadding = '=';
constexpr std::string_view kLineBreak = "\r\n";
// Every character below this one ("+", the lowest of the alphabet) is layout, not data.
constexpr unsigned char kFirstSignificant = '+';

// Alphabet characters to their values; "=" and every other character to 0.
constexpr std::array<std::uint8_t, 256> makeDecodeTable()
{
    std::array<std::uint8_t, 256> table{};
    for (std::size_t i = 0; i < kAlphabet.size(); ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    return table;
}
constexpr std::array<std::uint8_t, 256> kDecodeTable = makeDecodeTable();

bool isSignificant(char c)
{
    return static_cast<unsigned char>(c) >= kFirstSignificant;
}

// Index of the last significant character in text[0, end), or npos.
std::size_t lastSignificantBefore(std::string_view text, std::size_t end)
{
    while (end > 0) {
        --end;
        if (isSignificant(text[end]))
            return end;
    }
    return std::string_view::npos;
}

// How many trailing "=" (at most two) the text carries after its data.
std::size_t trailingPadding(std::string_view text)
{
    const std::size_t last = lastSignificantBefore(text, text.size());
    if (last == std::string_view::npos || text[last] != kPadding)
        return 0;
    const std::size_t previous = lastSignificantBefore(text, last);
    return previous != std::string_view::npos && text[previous] == kPadding ? 2 : 1;
}

} // namespace

std::string encode(std::span<const std::uint8_t> data)
{
    const std::size_t length = data.size();
    std::string text;
    text.reserve((length + 2) / 3 * 4 + length / kBytesPerLine * kLineBreak.size());

    std::size_t lineFill = 0;
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned group = (unsigned{data[i]} << 16) | (unsigned{data[i + 1]} << 8) | data[i + 2];
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kAlphabet[group & 63];
        lineFill += 4;
        if (lineFill == kLineLength) {
            text += kLineBreak;
            lineFill = 0;
        }
    }

    const std::size_t remaining = length - i;
    if (remaining == 1) {
        const unsigned group = unsigned{data[i]} << 16;
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kPadding;
        text += kPadding;
    } else if (remaining == 2) {
        const unsigned group = (unsigned{data[i]} << 16) | (unsigned{data[i + 1]} << 8);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += kAlphabet[(group >> 6) & 63];
        text += kPadding;
    }
    return text;
}

std::vector<std::uint8_t> decode(std::string_view text)
{
    std::vector<std::uint8_t> bytes;
    if (text.size() < 4)
        return bytes;
    // Sized once: the result is a secret after decryption, so it must never be copied
    // into a larger allocation behind the caller's back.
    bytes.resize(text.size() / 4 * 3 + 2);

    std::size_t count = 0;
    std::size_t position = 0; // place of the next significant character in its group of four
    std::uint8_t previous = 0;
    for (const char c : text) {
        if (!isSignificant(c))
            continue;
        const std::uint8_t value = kDecodeTable[static_cast<unsigned char>(c)];
        switch (position) {
        case 0:
            break;
        case 1:
            bytes[count++] = static_cast<std::uint8_t>((previous << 2) | (value >> 4));
            break;
        case 2:
            bytes[count++] = static_cast<std::uint8_t>((previous << 4) | (value >> 2));
            break;
        case 3:
            bytes[count++] = static_cast<std::uint8_t>((previous << 6) | value);
            break;
        }
        previous = value;
        position = (position + 1) & 3;
    }

    const std::size_t padding = trailingPadding(text);
    count = count > padding ? count - padding : 0;
    bytes.resize(count);
    return bytes;
}

} // namespace zorv::Base64_Unit
