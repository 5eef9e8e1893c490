#pragma once

#include <cstdint>
#include <string_view>

namespace zorv {

// The groups a typed character belongs to for the strength estimate. The space belongs
// to none: it adds to the length, not to the number of symbols.
enum class CharacterClass { Digit, Lower, Upper, Special, Other, Space };

CharacterClass classifyCharacter(unsigned char character);
// How many symbols a class counts for: digits 10, letters 23 per case (generated keys
// leave out i, l and o), special 32, other 10, the space 0.
unsigned classSymbols(CharacterClass characterClass);

// The length in bytes (0..64) of a random binary key with no more combinations than the
// texts of this length over the classes the text uses, leaving out the texts of one class
// alone when it uses several. Counted exactly. The text is UTF-8 and its length is counted
// in characters (interaction/Utf8.h); every character beyond ASCII is of the class "other".
unsigned rawEntropyEstimate(std::string_view text);

// rawEntropyEstimate, and the update of the key set's largest key size: an estimate not
// below the largest size so far is raised to at least 1 and becomes the new largest
// size; a smaller one changes nothing. Returns the estimate after that rule; E x 8 is
// the figure shown in bits.
unsigned EntropyEstimate(std::string_view text, std::uint8_t& largestKeySize);

} // namespace zorv
