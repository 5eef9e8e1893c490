#pragma once

#include <string_view>

#include "keys/KeyAlphabet.h"

namespace zorv {

class KeySet;

// Replaces KeyText with KeyTextLength characters of the key set's alphabet, drawn from
// the cipher's keystream by rejection sampling: a keystream byte at or above the sampling
// bound is replaced by the next one, so every character is equally likely.
void GenerateKeyText(KeySet& keySet);

// True when the text holds at least one character of every group the alphabet selects.
bool holdsEverySelectedSet(std::string_view text, const KeyAlphabet& alphabet);

// GenerateKeyText, repeated until the text holds a character of every selected group.
// Returns the number of texts generated. KeyTextLength is never smaller than the number
// of selected groups, so the repetition ends.
unsigned generateCompleteKeyText(KeySet& keySet);

} // namespace zorv
