/*
 * Checks UTF-8 one lead byte at a time, and counts characters by stepping over each valid sequence
 * or over a single byte that starts none.
 */
#include "interaction/Utf8.h"

#include <algorithm>
#include <cstdint>

namespace zorv {

// i must be below text.size(), because the lead byte is read before any bounds check. E.g. C3 A9
// gives code 0x03 << 6 | 0x29 = 0xE9, which is at least 0x80, so the length is 2.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i)
{
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
    const std::uint32_t smallest = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
    if (code < smallest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
        return 0;
    return length;
}

std::size_t Utf8CharacterCount(std::string_view text)
{
    std::size_t characters = 0;
    // Stepping at least 1 moves past bytes that start no sequence, so "a\xFFb" counts 3 and the
    // loop always advances.
    for (std::size_t i = 0; i < text.size(); ++characters)
        i += std::max<std::size_t>(Utf8SequenceLength(text, i), 1);
    return characters;
}

} // namespace zorv
