#pragma once

#include <cstddef>
#include <string_view>

namespace zorv {

// Texts here are bytes, UTF-8 where they come from a person. These functions read them as
// characters: a valid UTF-8 sequence is one character, and so is every byte that is not
// part of one.

// The length of the valid UTF-8 sequence that starts at byte i of text (1 for ASCII), or 0
// when none starts there (overlong forms, surrogates and code points beyond Unicode
// included).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t i);

// The number of characters in text.
std::size_t Utf8CharacterCount(std::string_view text);

} // namespace zorv
