/*
 * Implements the key set. Its setters keep the key size, the alphabet and the key text length
 * consistent. FoldKey mixes each key text into the accumulator through the shared cipher. The
 * remaining steps open, close and wipe a key-entry session. In the key input window a session runs
 * beginKeyEntry, then nextInputKey for each key and acceptInputKeys for the last, and ends in
 * endKeyEntry, which keeps the accumulator only when acceptance was recorded.
 */
#include "keys/KeySet.h"

#include <algorithm>
#include <cstring>

#include "cipher/ZorvCipher.h"

namespace zorv {

KeySet::KeySet(ZorvCipher& cipher) : m_cipher(cipher)
{
    // The alphabet is built before the length is computed, because the key text length depends on
    // both the alphabet and the key size.
    m_alphabet = buildKeyAlphabet(CharacterSets{});
    recomputeKeyTextLength();
}

void KeySet::FoldKey()
{
    std::uint8_t* buffer = m_workBuffer.data();
    const std::string_view text = KeyText();
    if (text.empty()) {
        m_cipher.ZorvKsa(m_constantKey.data(), kAccumulatorSize, false);
    } else {
        // The first chunk's schedule run starts from the reset permutation; the later
        // chunks go on from where the previous one left it.
        for (std::size_t position = 0; position < text.size(); position += kChunkLength) {
            // For a 70-character text the chunks are 63 characters at position 0, padded with 1
            // constant-key byte, and 7 at position 63, padded with 57.
            const std::size_t chunk = std::min(kChunkLength, text.size() - position);
            std::memcpy(buffer, text.data() + position, chunk);
            std::memcpy(buffer + chunk, m_constantKey.data(), kAccumulatorSize - chunk);
            m_cipher.ZorvKsa(buffer, kAccumulatorSize, position != 0);
        }
        // Only the first 64 of the 160 work-buffer bytes held text, and they are wiped before the
        // keystream is drawn.
        SecureZero(buffer, kAccumulatorSize);
    }
    m_cipher.ZorvXor(m_accumulator.data(), kAccumulatorSize);
}

bool KeySet::IdenticalKeysTest(std::span<const std::uint8_t, kAccumulatorSize> accumulator)
{
    const auto zeros = std::count(accumulator.begin(), accumulator.end(), std::uint8_t{0});
    // Exactly 30 zero bytes still pass; 31 or more fail.
    return zeros <= static_cast<std::ptrdiff_t>(kMostZeroBytes);
}

VectorDisplay KeySet::makeVector(const ClockReading& reading)
{
    return MakeVector(m_cipher, reading, std::span<std::uint8_t, kVectorSize>(m_vector.data(), kVectorSize));
}

void KeySet::makeVectorSilent(const ClockReading& reading)
{
    MakeVectorSilent(m_cipher, reading, std::span<std::uint8_t, kVectorSize>(m_vector.data(), kVectorSize));
}

bool KeySet::setKeySize(unsigned size)
{
    if (size < kMinKeySize || size > kMaxKeySize)
        return false;
    // The range check above keeps this narrowing to uint8_t lossless.
    m_keySize = static_cast<std::uint8_t>(size);
    recomputeKeyTextLength();
    return true;
}

void KeySet::setCharacterSets(CharacterSets sets)
{
    // The previous samplingBound is handed on, so only the character groups change.
    m_alphabet = buildKeyAlphabet(sets, m_alphabet.samplingBound);
    recomputeKeyTextLength();
}

void KeySet::recomputeKeyTextLength()
{
    m_keyTextLength = computeKeyTextLength(m_keySize, m_alphabet);
}

bool KeySet::setKeyFileCopies(int copies)
{
    if (copies < 1 || copies > 999)
        return false;
    m_keyFileCopies = copies;
    return true;
}

bool KeySet::setCopySpacingKB(int spacing)
{
    if (spacing < 0 || spacing > 99999)
        return false;
    m_copySpacingKB = spacing;
    return true;
}

void KeySet::resetPermutation()
{
    m_cipher.ZorvResetPermutation();
}

void KeySet::wipeAll()
{
    m_keyText.clear();
    m_secondInput.clear();
    m_accumulator.zero();
    m_vector.zero();
    m_workBuffer.zero();
    m_keysAccepted = false;
    resetPermutation();
}

void KeySet::beginKeyEntry()
{
    m_keysAccepted = false;
    zeroAccumulator();
    wipeKeyText();
    m_keyNumber = 1;
}

void KeySet::endKeyEntry(KeyWindow window)
{
    // Runs for every close, so neither the typed text nor the folding scratch survives the window,
    // accepted or not.
    wipeKeyText();
    zeroWorkBuffer();
    resetPermutation();
    if (window == KeyWindow::GenerationModule)
        wipeSecondInput();
    if (!m_keysAccepted) {
        zeroAccumulator();
        if (window == KeyWindow::GenerationModule)
            zeroVector();
    }
}

void KeySet::nextInputKey()
{
    // Folding must come before wipeKeyText, since FoldKey reads the current key text.
    FoldKey();
    ++m_keyNumber;
    wipeKeyText();
}

void KeySet::acceptInputKeys()
{
    // The key text is not wiped here; endKeyEntry does that when the window closes.
    FoldKey();
    m_keysAccepted = true;
}

} // namespace zorv
