#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "text/TextMessage.h"

namespace zorv {

class Interaction;
class ZorvCipher;

enum class TextDecryptOutcome {
    EmptyText,        // nothing to decrypt; nothing was said
    IncorrectFormat,  // fewer than 37 bytes decoded; reported, the armoured text stays
    Authenticated,    // decrypted and the MAC matches
    MacErrorKept,     // the MAC differs and the user kept the decrypted bytes
    MacErrorRestored, // the MAC differs and the armoured text was put back
    OutOfMemory,      // reported; the armoured text stays
};

struct TextDecryptResult {
    TextDecryptOutcome outcome = TextDecryptOutcome::EmptyText;
    // The decrypted text (CR LF line ends as sent) that the pane shows at the end, which the
    // caller wipes when it lets go of it; empty when the pane ends with the armoured text it
    // had before the command (to be put back if showDecrypted replaced it meanwhile).
    std::optional<std::string> paneText;
};

// Called with the decrypted text before the MAC is reported, so that the user sees what
// came out before deciding whether to keep it.
using ShowDecryptedText = std::function<void(const std::string& text)>;

// Decrypts an armoured message from the editor (line breaks, spaces and tabs anywhere are
// ignored) with the key entered in the key input window. Reports go through port; the
// cipher context is wiped, the key and the vector and every work buffer are zeroed on
// every path.
TextDecryptResult decryptText(std::string_view paneText, const TextKeys& keys, ZorvCipher& cipher, Interaction& port,
                              const ShowDecryptedText& showDecrypted = {});

} // namespace zorv
