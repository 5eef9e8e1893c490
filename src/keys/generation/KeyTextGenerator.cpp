/*
 * Draws key texts from the cipher's keystream and checks them against the selected character
 * groups. GenerateKeyText fills the key set's work buffer with keystream bytes and maps each byte
 * to an alphabet character. generateCompleteKeyText repeats that until holdsEverySelectedSet finds
 * a character of each selected group.
 */
#include "keys/generation/KeyTextGenerator.h"

#include "cipher/ZorvCipher.h"
#include "keys/KeySet.h"

namespace zorv {

namespace {

bool holdsOneOf(std::string_view text, std::string_view group)
{
    return text.find_first_of(group) != std::string_view::npos;
}

} // namespace

void GenerateKeyText(KeySet& keySet)
{
    ZorvCipher& cipher = keySet.cipher();
    const KeyAlphabet& alphabet = keySet.alphabet();
    const std::size_t length = keySet.KeyTextLength();
    std::uint8_t* buffer = keySet.workBuffer().data();

    if (length != 0)
        cipher.ZorvKeystream(buffer, length);
    keySet.wipeKeyText();
    if (alphabet.size == 0)
        return;
    for (std::size_t i = 0; i < length; ++i) {
        // A byte at or above the bound is overwritten in place by one fresh keystream byte, as
        // often as needed, before the modulo maps it into the alphabet.
        while (buffer[i] >= alphabet.samplingBound)
            cipher.ZorvKeystream(buffer + i, 1);
        keySet.appendKeyTextCharacter(alphabet.characters[buffer[i] % alphabet.size]);
    }
}

bool holdsEverySelectedSet(std::string_view text, const KeyAlphabet& alphabet)
{
    if (alphabet.digitCount != 0 && !holdsOneOf(text, KeyCharacterTable.substr(0, 10)))
        return false;
    if (alphabet.lowerCount != 0 && !holdsOneOf(text, KeyCharacterTable.substr(10, 23)))
        return false;
    if (alphabet.upperCount != 0 && !holdsOneOf(text, KeyCharacterTable.substr(33, 23)))
        return false;
    return true;
}

unsigned generateCompleteKeyText(KeySet& keySet)
{
    // A text shorter than the number of selected groups could never hold one character of each, so
    // the length is recomputed first.
    if (keySet.KeyTextLength() < keySet.alphabet().sets().count())
        keySet.recomputeKeyTextLength();
    unsigned rounds = 0;
    do {
        GenerateKeyText(keySet);
        ++rounds;
    } while (!holdsEverySelectedSet(keySet.KeyText(), keySet.alphabet()));
    return rounds;
}

} // namespace zorv
