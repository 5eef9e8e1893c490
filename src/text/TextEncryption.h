#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "text/TextMessage.h"

namespace zorv {

class Interaction;
class ZorvCipher;

// How the second entry of the keys ended. key is a buffer of its own (never the one in
// TextKeys): it holds the key entered again when entered is true. It is zeroed either way.
struct KeyVerification {
    bool entered = false;
    std::span<std::uint8_t, kTextKeySize> key;
};

enum class TextEncryptOutcome {
    EmptyText,     // nothing to encrypt; nothing was asked
    KeysDifferent, // the keys entered a second time differ from the first ones
    Cancelled,     // the user cancelled after the key verification
    Encrypted,     // the pane now holds the armoured message
    OutOfMemory,   // reported; the pane keeps its text
};

struct TextEncryptResult {
    TextEncryptOutcome outcome = TextEncryptOutcome::EmptyText;
    // The armoured message that replaces the pane's text; empty when the pane keeps its text.
    std::optional<std::string> paneText;

    // "Encrypt & Send" goes on to Send only then.
    bool ranToEnd() const { return outcome == TextEncryptOutcome::Encrypted; }
};

// Encrypts the editor's text (UTF-8; LF or CR LF line ends, CR LF in the message) into an
// armoured message, after the user has entered the keys from the key generation a second
// time (or cancelled that). The questions and reports go through port; the cipher context
// is wiped, and the key, the vector and the verification key are zeroed, on every path.
TextEncryptResult encryptText(std::string_view paneText, const TextKeys& keys, const KeyVerification& verification,
                              ZorvCipher& cipher, Interaction& port);

// The encryption itself, for callers that verified the keys on their own (the command
// line asks every key twice as it is typed). Same wiping as encryptText.
TextEncryptResult encryptVerifiedText(std::string_view paneText, const TextKeys& keys, ZorvCipher& cipher,
                                      Interaction& port, TextLineEnds lineEnds = TextLineEnds::ToMessage);

} // namespace zorv
