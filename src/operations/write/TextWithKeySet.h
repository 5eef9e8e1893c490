#pragma once

#include <string_view>

#include "keys/SecureBuffer.h"
#include "text/TextDecryption.h"
#include "text/TextEncryption.h"

namespace zorv {

class Interaction;
class KeySet;
class ZorvCipher;

// The keys of one text encryption on the desktop. The key generation module leaves the key
// and the vector in the key set; the key input window then reuses the key set to take the
// keys a second time. So each step moves what it left out of the key set at once, and the
// key set holds no key of this encryption while the next window runs. Everything is zeroed
// when the object goes away, whatever happened.
class TextEncryptionKeys {
public:
    // Takes the accumulator and the vector of the key generation module; both are zeroed
    // in the key set.
    explicit TextEncryptionKeys(KeySet& keySet);
    TextEncryptionKeys(const TextEncryptionKeys&) = delete;
    TextEncryptionKeys& operator=(const TextEncryptionKeys&) = delete;

    // After the key input window: entered when it was accepted, and then the accumulator
    // it left is the key entered again. The key set's accumulator is zeroed either way.
    void takeVerification(bool entered);

    // Mixes fresh system randomness into the vector, so two encryptions in one millisecond
    // never share a vector, then asks about the verification and encrypts. The keys are
    // used up: a second call finds them zero.
    TextEncryptResult encrypt(std::string_view text, ZorvCipher& cipher, Interaction& port);

private:
    SecureBytes m_key;
    SecureBytes m_vector;
    SecureBytes m_verificationKey;
    KeySet& m_keySet;
    bool m_entered = false;
};

// Decrypts a message with the accumulator the key input window left in the key set; the
// key set's accumulator and vector are zeroed before anything is decrypted.
TextDecryptResult DecryptTextWithKeySet(std::string_view text, KeySet& keySet, ZorvCipher& cipher, Interaction& port,
                                        const ShowDecryptedText& showDecrypted = {});

} // namespace zorv
