/*
 * Estimates how many bytes of random key a typed text is worth, by counting exactly how many texts
 * of its length could be formed from the character classes it uses. Characters are sorted into
 * classes by ASCII ranges, and each class has a symbol count. The count of possible texts is then
 * compared with powers of 256. EntropyEstimate folds the result into the key set's largest key
 * size.
 */
#include "keys/generation/EntropyEstimate.h"

#include <algorithm>
#include <array>

#include "interaction/Utf8.h"
#include "keys/ExactNatural.h"

namespace zorv {

namespace {

constexpr unsigned kMaxEstimate = 64;
// Digit through Other are the first five enumerators, so a class cast to size_t indexes present
// directly.
constexpr std::size_t kClassCount = 5; // every class but the space

} // namespace

CharacterClass classifyCharacter(unsigned char c)
{
    if (c >= '0' && c <= '9')
        return CharacterClass::Digit;
    if (c >= 'a' && c <= 'z')
        return CharacterClass::Lower;
    if (c >= 'A' && c <= 'Z')
        return CharacterClass::Upper;
    if (c == ' ')
        return CharacterClass::Space;
    if ((c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E))
        return CharacterClass::Special;
    // Control characters and DEL also fall here.
    return CharacterClass::Other;
}

unsigned classSymbols(CharacterClass characterClass)
{
    switch (characterClass) {
    case CharacterClass::Digit:
        return 10;
    case CharacterClass::Lower:
        return 23;
    case CharacterClass::Upper:
        return 23;
    case CharacterClass::Special:
        return 32;
    case CharacterClass::Other:
        return 10;
    case CharacterClass::Space:
        return 0;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

unsigned rawEntropyEstimate(std::string_view text)
{
    if (text.empty())
        return 0;

    // The text is counted in characters: a character beyond ASCII takes several bytes of
    // UTF-8 but is one symbol of the class "other" to whoever types it.
    unsigned length = 0;
    std::array<bool, kClassCount> present{};
    for (std::size_t i = 0; i < text.size(); ++length) {
        // A length of 0 is treated as 1, so i always advances and the loop ends.
        const std::size_t bytes = std::max<std::size_t>(Utf8SequenceLength(text, i), 1);
        const CharacterClass characterClass =
            bytes == 1 ? classifyCharacter(static_cast<unsigned char>(text[i])) : CharacterClass::Other;
        if (characterClass != CharacterClass::Space)
            present[static_cast<std::size_t>(characterClass)] = true;
        i += bytes;
    }
    unsigned symbols = 0;
    unsigned classes = 0;
    for (std::size_t i = 0; i < kClassCount; ++i) {
        if (present[i]) {
            symbols += classSymbols(static_cast<CharacterClass>(i));
            ++classes;
        }
    }
    // With symbols set to 1 the count below is 1, which gives an estimate of 0.
    if (symbols == 0) // spaces only
        symbols = 1;

    ExactNatural texts = ExactNatural::power(symbols, length);
    // Example: "ab12" uses Lower and Digit (33 symbols) over length 4. That gives 33^4 - 23^4 -
    // 10^4 = 1185921 - 279841 - 10000 = 896080, which has bitLength 20, and (20 - 1) / 8 = 2
    // bytes.
    if (classes >= 2) {
        for (std::size_t i = 0; i < kClassCount; ++i) {
            if (present[i])
                texts -= ExactNatural::power(classSymbols(static_cast<CharacterClass>(i)), length);
        }
    }
    if (texts.isZero())
        return 0;
    // The largest r with 256^r <= texts: texts >= 1 has 2^(bitLength - 1) <= texts.
    const std::size_t wholeBytes = (texts.bitLength() - 1) / 8;
    // The result never exceeds the number of characters or 64.
    return static_cast<unsigned>(std::min<std::size_t>({wholeBytes, length, kMaxEstimate}));
}

unsigned EntropyEstimate(std::string_view text, std::uint8_t& largestKeySize)
{
    unsigned estimate = rawEntropyEstimate(text);
    // Example: with largest at 3, an estimate of 2 is returned unchanged and largest stays 3. With
    // largest at 0, an estimate of 0 becomes 1, and so does largest.
    if (estimate >= largestKeySize) {
        estimate = std::max(estimate, 1u);
        largestKeySize = static_cast<std::uint8_t>(estimate);
    }
    return estimate;
}

} // namespace zorv
