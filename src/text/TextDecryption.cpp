/*
 * Decrypts an armoured text message and checks its MAC. The Base64 text decodes to ciphertext,
 * then the MAC, then the vector. The ciphertext is decrypted in place, and the MAC is compared in
 * constant time. The plaintext is handed to showDecrypted before the user is asked what to do.
 * Guards zero the key, the vector, the cipher context and every buffer on each return, including
 * out of memory.
 */
#include "text/TextDecryption.h"

#include <new>
#include <vector>

#include "cipher/ZorvCipher.h"
#include "interaction/Interaction.h"
#include "platform/SecureWipe.h"
#include "text/Base64.h"

namespace zorv {

namespace {

constexpr const char* kIncorrectFormat = "Text for decryption has incorrect format. Decryption cannot proceed";
constexpr const char* kMacOk = "MAC: OK - Decryption finished successfully";
constexpr const char* kMacError = "MAC: Error - text corrupted or incorrect key used. Restore previous text?";
constexpr const char* kOutOfMemory = "Memory allocation error. Decryption cannot proceed";

class KeyMaterialGuard {
public:
    KeyMaterialGuard(const TextKeys& keys, ZorvCipher& cipher) : m_keys(keys), m_cipher(cipher) {}
    ~KeyMaterialGuard()
    {
        m_cipher.ZorvWipe();
        SecureZero(m_keys.key.data(), m_keys.key.size());
        SecureZero(m_keys.vector.data(), m_keys.vector.size());
    }
    KeyMaterialGuard(const KeyMaterialGuard&) = delete;
    KeyMaterialGuard& operator=(const KeyMaterialGuard&) = delete;

private:
    const TextKeys& m_keys;
    ZorvCipher& m_cipher;
};

} // namespace

TextDecryptResult decryptText(std::string_view paneText, const TextKeys& keys, ZorvCipher& cipher, Interaction& port,
                              const ShowDecryptedText& showDecrypted)
{
    // Made first, so it is destroyed last, after the message and plaintext wipes, on every return
    // and after the catch.
    const KeyMaterialGuard guard(keys, cipher);
    if (paneText.empty())
        return {TextDecryptOutcome::EmptyText, std::nullopt};

    std::vector<std::uint8_t> message;
    const WipeOnExit wipeMessage(message);
    // Moving a short string leaves its bytes in the object's own storage: wipe that too.
    std::string plaintext;
    const WipeOnExit wipePlaintext(plaintext);
    try {
        message = Base64_Unit::decode(paneText);
        if (message.size() < kTextMessageMinimum) {
            port.ShowMessageBox(kIncorrectFormat, kButtonOk, MessageKind::Error);
            return {TextDecryptOutcome::IncorrectFormat, std::nullopt};
        }

        // The vector is read from the end of the message itself, not from keys.vector.
        const std::size_t length = message.size() - kTextMessageOverhead;
        const std::uint8_t* storedMac = message.data() + length;
        const std::uint8_t* vector = storedMac + kTextMacSize;
        cipher.ZorvInitKeyIv(keys.key.data(), kTextKeySize, vector, kTextVectorSize);
        // Decrypts in place: message now holds the plaintext, followed by the stored MAC and the
        // vector.
        cipher.ZorvDecryptMac(message.data(), length);
        cipher.ZorvMacFinal();
        const bool authentic = ConstantTimeEqual(cipher.MacValue(), storedMac, kTextMacSize);
        // The cipher context is wiped as soon as the MAC is known, before any text leaves this
        // function.
        cipher.ZorvWipe();

        plaintext.assign(reinterpret_cast<const char*>(message.data()), length);
        // Shown whether or not the MAC matched.
        if (showDecrypted)
            showDecrypted(plaintext);
        if (authentic) {
            port.ShowMessageBox(kMacOk, kButtonOk, MessageKind::Information);
            return {TextDecryptOutcome::Authenticated, std::move(plaintext)};
        }
        const int answer = port.ShowMessageBox(kMacError, kButtonYes | kButtonNo | kButtonCancel, MessageKind::Error);
        // Only No keeps the decrypted text; Yes and Cancel both put the armoured text back.
        if (answer == kButtonNo)
            return {TextDecryptOutcome::MacErrorKept, std::move(plaintext)};
        return {TextDecryptOutcome::MacErrorRestored, std::nullopt};
    } catch (const std::bad_alloc&) {
        port.ShowMessageBox(kOutOfMemory, kButtonOk, MessageKind::Error);
        return {TextDecryptOutcome::OutOfMemory, std::nullopt};
    }
}

} // namespace zorv
