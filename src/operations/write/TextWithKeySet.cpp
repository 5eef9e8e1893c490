/*
 * Moves text keys out of the key set into owned SecureBytes as soon as each window leaves them,
 * then encrypts or decrypts with them. TextEncryptionKeys takes the key and the vector at
 * construction. takeVerification takes the repeated key later, and encrypt mixes in system
 * randomness before handing all three to encryptText. DecryptTextWithKeySet does the same taking
 * for a single decryption.
 */
#include "operations/write/TextWithKeySet.h"

#include <algorithm>

#include "interaction/Interaction.h"
#include "keys/KeySet.h"
#include "operations/write/FreshVector.h"

namespace zorv {

namespace {

constexpr const char* kNoRandomness = "The system's random source gave no random bytes. Encryption cannot proceed";

std::span<std::uint8_t, kTextKeySize> keySpan(SecureBytes& bytes)
{
    // The buffers are built with exactly these sizes, so each span covers a whole buffer.
    return std::span<std::uint8_t, kTextKeySize>(bytes.data(), kTextKeySize);
}

std::span<std::uint8_t, kTextVectorSize> vectorSpan(SecureBytes& bytes)
{
    return std::span<std::uint8_t, kTextVectorSize>(bytes.data(), kTextVectorSize);
}

void takeAccumulator(KeySet& keySet, SecureBytes& into)
{
    // The accumulator is copied out and then zeroed in the key set, so only this buffer holds the
    // key afterwards.
    std::copy(keySet.KeyAccumulator().begin(), keySet.KeyAccumulator().end(), into.data());
    keySet.zeroAccumulator();
}

} // namespace

TextEncryptionKeys::TextEncryptionKeys(KeySet& keySet)
    : m_key(kTextKeySize), m_vector(kTextVectorSize), m_verificationKey(kTextKeySize), m_keySet(keySet)
{
    takeAccumulator(keySet, m_key);
    std::copy(keySet.InitializationVector().begin(), keySet.InitializationVector().end(), m_vector.data());
    keySet.zeroVector();
}

void TextEncryptionKeys::takeVerification(bool entered)
{
    m_entered = entered;
    // When the window was not accepted, m_verificationKey stays as it was built.
    if (entered)
        takeAccumulator(m_keySet, m_verificationKey);
    m_keySet.zeroAccumulator();
}

TextEncryptResult TextEncryptionKeys::encrypt(std::string_view text, ZorvCipher& cipher, Interaction& port)
{
    const TextKeys keys{keySpan(m_key), vectorSpan(m_vector)};
    const KeyVerification verification{m_entered, keySpan(m_verificationKey)};
    // Empty text skips the mix. When the random source fails, all three keys are zeroed and
    // Cancelled is returned, so nothing is encrypted.
    if (!text.empty() && !MixSystemRandomness(keys.vector)) {
        m_key.zero();
        m_vector.zero();
        m_verificationKey.zero();
        port.ShowMessageBox(kNoRandomness, kButtonOk, MessageKind::Error);
        return {TextEncryptOutcome::Cancelled, std::nullopt};
    }
    return encryptText(text, keys, verification, cipher, port);
}

TextDecryptResult DecryptTextWithKeySet(std::string_view text, KeySet& keySet, ZorvCipher& cipher, Interaction& port,
                                        const ShowDecryptedText& showDecrypted)
{
    SecureBytes key(kTextKeySize);
    SecureBytes vector(kTextVectorSize); // the message brings its own; this one is only zeroed
    // The accumulator is taken and the key set's vector zeroed before decryption starts.
    takeAccumulator(keySet, key);
    keySet.zeroVector();
    return decryptText(text, TextKeys{keySpan(key), vectorSpan(vector)}, cipher, port, showDecrypted);
}

} // namespace zorv
