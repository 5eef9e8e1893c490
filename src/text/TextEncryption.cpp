/*
 * Encrypts editor text into an armoured message. encryptText first runs verifyKeys on the second
 * key entry, then hands the text to encryptVerifiedText, which callers may also use directly. That
 * function builds the message as text, then the MAC, then the vector, encrypts the text in place
 * and Base64-encodes the whole buffer. Each entry point sets up its own KeyMaterialGuard, so the
 * keys and cipher are wiped on every return.
 */
#include "text/TextEncryption.h"

#include <algorithm>
#include <array>
#include <new>
#include <vector>

#include "cipher/ZorvCipher.h"
#include "interaction/Interaction.h"
#include "platform/SecureWipe.h"
#include "text/Base64.h"

namespace zorv {

namespace {

constexpr const char* kKeysDifferent = "Keys are different. Please re-input them. Encryption will not proceed";
constexpr const char* kKeysEqual = "Keys are equal. Text will be encrypted";
constexpr const char* kVerificationAborted = "Key verification aborted. Text will be encrypted";
constexpr const char* kOutOfMemory = "Memory allocation error. Encryption cannot proceed";

// Zeroes everything the command was given, on whichever path it leaves.
class KeyMaterialGuard {
public:
    KeyMaterialGuard(const TextKeys& keys, const KeyVerification& verification, ZorvCipher& cipher)
        : m_keys(keys), m_verification(verification), m_cipher(cipher)
    {
    }
    ~KeyMaterialGuard()
    {
        m_cipher.ZorvWipe();
        SecureZero(m_keys.key.data(), m_keys.key.size());
        SecureZero(m_keys.vector.data(), m_keys.vector.size());
        SecureZero(m_verification.key.data(), m_verification.key.size());
    }
    KeyMaterialGuard(const KeyMaterialGuard&) = delete;
    KeyMaterialGuard& operator=(const KeyMaterialGuard&) = delete;

private:
    const TextKeys& m_keys;
    const KeyVerification& m_verification;
    ZorvCipher& m_cipher;
};

// The questions after the second entry of the keys; Encrypted when the encryption goes on.
TextEncryptOutcome verifyKeys(const TextKeys& keys, const KeyVerification& verification, Interaction& port)
{
    if (verification.entered) {
        // Compares in constant time; the verification key is zeroed at once on both paths, before
        // any dialog.
        const bool equal = ConstantTimeEqual(keys.key.data(), verification.key.data(), kTextKeySize);
        SecureZero(verification.key.data(), verification.key.size());
        if (!equal) {
            port.ShowMessageBox(kKeysDifferent, kButtonOk, MessageKind::Error);
            return TextEncryptOutcome::KeysDifferent;
        }
        // Any answer but OK, including closing the box, cancels the encryption.
        if (port.ShowMessageBox(kKeysEqual, kButtonOk | kButtonCancel, MessageKind::Information) != kButtonOk)
            return TextEncryptOutcome::Cancelled;
        return TextEncryptOutcome::Encrypted;
    }
    SecureZero(verification.key.data(), verification.key.size());
    // When no second entry was made, the user may still go on after a caution.
    if (port.ShowMessageBox(kVerificationAborted, kButtonOk | kButtonCancel, MessageKind::Caution) != kButtonOk)
        return TextEncryptOutcome::Cancelled;
    return TextEncryptOutcome::Encrypted;
}

} // namespace

TextEncryptResult encryptText(std::string_view paneText, const TextKeys& keys, const KeyVerification& verification,
                              ZorvCipher& cipher, Interaction& port)
{
    // Empty text returns before any question, with the keys still zeroed by the guard.
    const KeyMaterialGuard guard(keys, verification, cipher);
    if (paneText.empty())
        return {TextEncryptOutcome::EmptyText, std::nullopt};

    const TextEncryptOutcome verified = verifyKeys(keys, verification, port);
    if (verified != TextEncryptOutcome::Encrypted)
        return {verified, std::nullopt};
    // encryptVerifiedText sets up its own guard, so the keys are zeroed once when it returns and
    // again when this guard ends.
    return encryptVerifiedText(paneText, keys, cipher, port);
}

TextEncryptResult encryptVerifiedText(std::string_view paneText, const TextKeys& keys, ZorvCipher& cipher,
                                      Interaction& port, TextLineEnds lineEnds)
{
    // The guard takes a KeyVerification; this one is marked not entered and refers to a local
    // all-zero array.
    std::array<std::uint8_t, kTextKeySize> unusedVerificationKey{};
    const KeyVerification noVerification{false, unusedVerificationKey};
    const KeyMaterialGuard guard(keys, noVerification, cipher);
    if (paneText.empty())
        return {TextEncryptOutcome::EmptyText, std::nullopt};

    std::vector<std::uint8_t> message;
    const WipeOnExit wipeMessage(message);
    try {
        const bool exact = lineEnds == TextLineEnds::Exact;
        // With converted line ends, messageTextLength gives the length that
        // copyWithMessageLineEnds will write, so the buffer is sized once with room for the MAC
        // and the vector.
        const std::size_t length = exact ? paneText.size() : messageTextLength(paneText);
        message.resize(length + kTextMessageOverhead);
        if (exact)
            std::copy(paneText.begin(), paneText.end(), message.begin());
        else
            copyWithMessageLineEnds(paneText, message.data());

        // The vector comes from keys and is appended in the clear below, so that decryptText can
        // read it back from the message's end.
        cipher.ZorvInitKeyIv(keys.key.data(), kTextKeySize, keys.vector.data(), kTextVectorSize);
        cipher.ZorvEncryptMac(message.data(), length);
        cipher.ZorvMacFinal();
        // The MAC follows the ciphertext directly, at offset length.
        std::copy_n(cipher.MacValue(), kTextMacSize, message.begin() + static_cast<std::ptrdiff_t>(length));
        std::copy_n(keys.vector.begin(), kTextVectorSize,
                    message.begin() + static_cast<std::ptrdiff_t>(length + kTextMacSize));

        // The whole buffer is armoured (ciphertext, MAC, vector); wipeMessage then zeroes the
        // binary buffer.
        return {TextEncryptOutcome::Encrypted, Base64_Unit::encode(message)};
    } catch (const std::bad_alloc&) {
        port.ShowMessageBox(kOutOfMemory, kButtonOk, MessageKind::Error);
        return {TextEncryptOutcome::OutOfMemory, std::nullopt};
    }
}

} // namespace zorv
