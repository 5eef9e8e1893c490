#pragma once

#include <optional>

#include <Qt>

namespace zorv {

// What a person can ask of the texts mode by a button or a key in the pane.
enum class TextCommand {
    Encrypt,
    Decrypt,
    EncryptAndSend,
    PasteAndDecrypt,
    Copy,
    Paste,
    Send,
    Load,
    Save,
    GenerateKey,
    Files,
    Escape,
    SelectAll,
    RecipientInformation,
    Note,
};

// The command a key stands for in the pane, or none. A Ctrl or Shift combination counts
// only with exactly that one modifier; the keypad's Enter is Enter.
std::optional<TextCommand> TextCommandForKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace zorv
