#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "keys/ConstantKey.h"
#include "keys/InitializationVector.h"
#include "keys/KeyAlphabet.h"
#include "keys/SecureBuffer.h"

namespace zorv {

class ZorvCipher;

// The two windows that collect keys into the key set.
enum class KeyWindow { InputWindow, GenerationModule };

// The keys of the operation in hand. Any number of key texts are entered one after
// another; each is folded into the 64-byte KeyAccumulator by XOR, so the accumulator
// does not depend on their order, and it is the key of every encryption and decryption
// together with the InitializationVector.
//
// There is one key set in the program; the key generation module and the key input
// window work on it in turn, and on the one cipher context it is given. Everything in it
// that holds key material lives in locked memory and is wiped with zeros when it is
// emptied or released.
class KeySet {
public:
    static constexpr std::size_t kAccumulatorSize = 64;
    static constexpr std::size_t kVectorSize = 16;
    static constexpr std::size_t kWorkBufferSize = 160;
    static constexpr std::size_t kMaxKeyTextLength = 155;
    static constexpr std::size_t kKeyBlockSize = 156; // a saved key: text, "<" and filler
    static constexpr std::size_t kChunkLength = 63;   // key text characters per folded chunk
    static constexpr unsigned kMostZeroBytes = 30;    // more zero bytes fail IdenticalKeysTest
    static constexpr unsigned kMinKeySize = 1;
    static constexpr unsigned kMaxKeySize = 64;
    static constexpr std::uint8_t kDefaultKeySize = 16;
    static constexpr std::uint8_t kSamplesPerKeyByte = 1;
    static constexpr int kDefaultKeyFileCopies = 5;
    static constexpr int kDefaultCopySpacingKB = 50;
    static constexpr std::string_view kKeyFileHeader = "sxa58dvb3k2z74gp9eck";

    explicit KeySet(ZorvCipher& cipher);
    KeySet(const KeySet&) = delete;
    KeySet& operator=(const KeySet&) = delete;

    ZorvCipher& cipher() { return m_cipher; }

    // The current key in text form (at most kMaxKeyTextLength bytes; a longer text is
    // refused and nothing changes).
    std::string_view KeyText() const { return m_keyText.view(); }
    bool setKeyText(std::string_view text) { return m_keyText.assign(text); }
    bool appendKeyTextCharacter(char character) { return m_keyText.push_back(character); }
    void wipeKeyText() { m_keyText.clear(); }

    // The first typing of a key typed twice; while a key is saved, its key block.
    std::string_view secondInput() const { return m_secondInput.view(); }
    bool setSecondInput(std::string_view text) { return m_secondInput.assign(text); }
    void wipeSecondInput() { m_secondInput.clear(); }

    std::span<const std::uint8_t, kAccumulatorSize> KeyAccumulator() const
    {
        return std::span<const std::uint8_t, kAccumulatorSize>(m_accumulator.data(), kAccumulatorSize);
    }
    void zeroAccumulator() { m_accumulator.zero(); }

    // XORs the contribution of KeyText into the accumulator: the text in chunks of up to
    // 63 characters, each filled up to 64 bytes with the leading bytes of the constant key
    // and mixed one after another into a fresh permutation (the constant key alone for an
    // empty text), then the next 64 keystream bytes. KeyText itself stays as it is.
    void FoldKey();
    // Passed unless more than 30 of the 64 accumulator bytes are zero, which is what two
    // equal keys folded into one accumulator leave behind.
    bool IdenticalKeysTest() const { return IdenticalKeysTest(KeyAccumulator()); }
    // FoldKey, then IdenticalKeysTest: what every window does with each key of a set.
    bool FoldKeyAndTest()
    {
        FoldKey();
        return IdenticalKeysTest();
    }
    static bool IdenticalKeysTest(std::span<const std::uint8_t, kAccumulatorSize> accumulator);

    std::span<const std::uint8_t, kVectorSize> InitializationVector() const
    {
        return std::span<const std::uint8_t, kVectorSize>(m_vector.data(), kVectorSize);
    }
    VectorDisplay makeVector(const ClockReading& reading);
    VectorDisplay makeVector() { return makeVector(readClock()); }
    void makeVectorSilent(const ClockReading& reading);
    void makeVectorSilent() { makeVectorSilent(readClock()); }
    void zeroVector() { m_vector.zero(); }

    // Scratch space of the key text generator and of FoldKey.
    SecureBytes& workBuffer() { return m_workBuffer; }
    void zeroWorkBuffer() { m_workBuffer.zero(); }

    // The size of generated keys, 1..64 bytes; a value outside is refused. Changing it
    // recomputes KeyTextLength.
    std::uint8_t KeySize() const { return m_keySize; }
    bool setKeySize(unsigned size);
    std::uint8_t LargestKeySize() const { return m_largestKeySize; }
    void setLargestKeySize(std::uint8_t size) { m_largestKeySize = size; }
    std::uint8_t SamplesPerKeyByte() const { return kSamplesPerKeyByte; }

    // The character groups of generated keys; changing them rebuilds the alphabet and
    // recomputes KeyTextLength.
    CharacterSets characterSets() const { return m_alphabet.sets(); }
    void setCharacterSets(CharacterSets sets);
    const KeyAlphabet& alphabet() const { return m_alphabet; }
    std::uint8_t KeyTextLength() const { return m_keyTextLength; }
    void recomputeKeyTextLength();

    std::uint32_t KeyNumber() const { return m_keyNumber; }
    void setKeyNumber(std::uint32_t number) { m_keyNumber = number; }
    bool KeysAccepted() const { return m_keysAccepted; }
    void setKeysAccepted(bool accepted) { m_keysAccepted = accepted; }

    int KeyFileCopies() const { return m_keyFileCopies; }
    bool setKeyFileCopies(int copies); // 1..999
    int CopySpacingKB() const { return m_copySpacingKB; }
    bool setCopySpacingKB(int spacing); // 0..99999
    std::string_view KeyFileHeader() const { return kKeyFileHeader; }

    const ConstantKeyBytes& constantKey() const { return m_constantKey; }
    void setConstantKey(const ConstantKeyBytes& key) { m_constantKey = key; }

    // Leaves the cipher context holding nothing derived from a key. Every later user of
    // the context starts with a reset schedule run.
    void resetPermutation();

    // Opening either key window: no keys accepted, accumulator zero, key text wiped, key 1.
    void beginKeyEntry();
    // Closing either key window, however it closes: the key text, the work buffer and the
    // cipher's permutation are cleared (the module also wipes the second input). Unless
    // the keys were accepted the accumulator is zeroed, and the module also zeroes the vector.
    void endKeyEntry(KeyWindow window);

    // Shutdown: every key store (texts, accumulator, vector, work buffer) overwritten with
    // zeros and the cipher's permutation reset.
    void wipeAll();

    // The key input window's "Next key": fold the key, go on with the next one.
    void nextInputKey();
    // The key input window's accepting buttons: fold the last key and accept the keys.
    void acceptInputKeys();

private:
    ZorvCipher& m_cipher;
    SecureBytes m_accumulator{kAccumulatorSize};
    SecureBytes m_vector{kVectorSize};
    SecureBytes m_workBuffer{kWorkBufferSize};
    SecureText m_keyText{kMaxKeyTextLength};
    SecureText m_secondInput{kKeyBlockSize};
    ConstantKeyBytes m_constantKey = kConstantKey;
    KeyAlphabet m_alphabet;
    std::uint8_t m_keySize = kDefaultKeySize;
    std::uint8_t m_largestKeySize = 0;
    std::uint8_t m_keyTextLength = 0;
    std::uint32_t m_keyNumber = 1;
    bool m_keysAccepted = false;
    int m_keyFileCopies = kDefaultKeyFileCopies;
    int m_copySpacingKB = kDefaultCopySpacingKB;
};

} // namespace zorv
