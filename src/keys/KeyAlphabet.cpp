/*
 * Builds the character set for generated keys from the selected groups of KeyCharacterTable, and
 * sizes key texts by exact counting. computeKeyTextLength reads the group counts that
 * buildKeyAlphabet records in the alphabet.
 */
#include "keys/KeyAlphabet.h"

#include <algorithm>

#include "keys/ExactNatural.h"

namespace zorv {

namespace {

constexpr std::string_view kDigits = KeyCharacterTable.substr(0, 10);
constexpr std::string_view kLower = KeyCharacterTable.substr(10, 23);
constexpr std::string_view kUpper = KeyCharacterTable.substr(33, 23);

} // namespace

KeyAlphabet buildKeyAlphabet(CharacterSets sets, std::uint8_t previousSamplingBound)
{
    KeyAlphabet alphabet;
    std::size_t size = 0;
    const auto append = [&](std::string_view group) {
        std::copy(group.begin(), group.end(), alphabet.characters.begin() + static_cast<std::ptrdiff_t>(size));
        size += group.size();
    };
    if (sets.digits) {
        append(kDigits);
        alphabet.digitCount = static_cast<std::uint8_t>(kDigits.size());
    }
    if (sets.lower) {
        append(kLower);
        alphabet.lowerCount = static_cast<std::uint8_t>(kLower.size());
    }
    if (sets.upper) {
        append(kUpper);
        alphabet.upperCount = static_cast<std::uint8_t>(kUpper.size());
    }
    alphabet.size = static_cast<std::uint8_t>(size);
    // E.g. size 33 gives 33 * 7 = 231, and size 56 gives 56 * 4 = 224.
    alphabet.samplingBound = size == 0 ? previousSamplingBound : static_cast<std::uint8_t>(size * (256 / size));
    return alphabet;
}

std::uint8_t computeKeyTextLength(unsigned keySize, const KeyAlphabet& alphabet)
{
    const unsigned size = alphabet.size;
    if (size == 0)
        return 0;
    // With one group the texts made of one group alone are all there is; they are not
    // taken away.
    const bool mixed = size > 32;
    const std::size_t keyBits = 8u * keySize;

    // Shorter texts cannot be enough, since no alphabet here reaches 256 characters. E.g. keySize
    // 1 with digits alone: 10 and 100 fit in 8 bits, 1000 needs 10, so the length is 3.
    unsigned length = keySize;
    for (;;) {
        ExactNatural texts = ExactNatural::power(size, length);
        if (mixed) {
            for (const unsigned groupSize : {alphabet.digitCount, alphabet.lowerCount, alphabet.upperCount}) {
                if (groupSize != 0)
                    texts -= ExactNatural::power(groupSize, length);
            }
        }
        // 256^keySize > texts exactly when texts < 2^keyBits.
        if (texts.bitLength() > keyBits)
            break;
        ++length;
    }
    length = std::max(length, static_cast<unsigned>(alphabet.sets().count()));
    return static_cast<std::uint8_t>(std::min(length, 255u));
}

} // namespace zorv
