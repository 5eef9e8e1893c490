#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zorv {

// Digits, then lower-case and upper-case letters without i, l and o in either case, so
// that a key written on paper cannot be misread.
inline constexpr std::string_view KeyCharacterTable = "0123456789abcdefghjkmnpqrstuvwxyzABCDEFGHJKMNPQRSTUVWXYZ";

// Which groups of KeyCharacterTable generated keys use.
struct CharacterSets {
    bool digits = true; // "Digits 0..9"
    bool lower = true;  // "Letters a..z"
    bool upper = false; // "Letters A..Z"

    bool none() const { return !digits && !lower && !upper; }
    int count() const { return int(digits) + int(lower) + int(upper); }
    static constexpr CharacterSets all() { return {true, true, true}; }
    friend bool operator==(const CharacterSets&, const CharacterSets&) = default;
};

// The characters generated keys are drawn from, with the companions the generator needs.
struct KeyAlphabet {
    std::array<char, 56> characters{}; // the selected groups in table order, the rest zero
    std::uint8_t size = 0;             // 10, 23, 33, 46 or 56; 0 when no group is selected
    std::uint8_t samplingBound = 0;    // the largest multiple of size not above 256
    std::uint8_t digitCount = 0;
    std::uint8_t lowerCount = 0;
    std::uint8_t upperCount = 0;

    std::string_view view() const { return {characters.data(), size}; }
    CharacterSets sets() const { return {digitCount != 0, lowerCount != 0, upperCount != 0}; }
};

// Builds the alphabet of the selected groups. With no group selected the size is 0 and
// the sampling bound stays what it was (previousSamplingBound).
KeyAlphabet buildKeyAlphabet(CharacterSets sets, std::uint8_t previousSamplingBound = 0);

// The number of characters of a generated key of keySize bytes: the smallest length m
// from keySize on whose texts outnumber the keySize-byte keys, 256^keySize <=
// A^m - d^m - l^m - u^m, counting only texts that mix the selected groups (for a single
// group simply A^m). Counted exactly.
//
// The length is never below the number of selected groups: a text must hold a character
// of every selected group, which two characters cannot do for three groups. This raises
// only the one-byte key over all three groups, from 2 characters to 3.
std::uint8_t computeKeyTextLength(unsigned keySize, const KeyAlphabet& alphabet);

} // namespace zorv
