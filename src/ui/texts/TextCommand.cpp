/*
 * Looks up a key and its modifiers in a fixed table of the texts mode's command keys and returns
 * the entry that matches exactly.
 */
#include "ui/texts/TextCommand.h"

#include <array>

namespace zorv {

namespace {

struct TextKey {
    int key;
    Qt::KeyboardModifiers modifiers;
    TextCommand command;
};

// Each key and modifier pair appears once, so the order of the entries does not change the result.
const std::array<TextKey, 15> kTextKeys = {{
    {Qt::Key_Return, Qt::ControlModifier, TextCommand::Encrypt},
    {Qt::Key_Return, Qt::ShiftModifier, TextCommand::Decrypt},
    {Qt::Key_Space, Qt::ControlModifier, TextCommand::EncryptAndSend},
    {Qt::Key_Space, Qt::ShiftModifier, TextCommand::PasteAndDecrypt},
    {Qt::Key_Insert, Qt::ControlModifier, TextCommand::Copy},
    {Qt::Key_Delete, Qt::ControlModifier, TextCommand::Paste},
    {Qt::Key_End, Qt::ControlModifier, TextCommand::Send},
    {Qt::Key_O, Qt::ControlModifier, TextCommand::Load},
    {Qt::Key_S, Qt::ControlModifier, TextCommand::Save},
    {Qt::Key_K, Qt::ControlModifier, TextCommand::GenerateKey},
    {Qt::Key_Tab, Qt::ControlModifier, TextCommand::Files},
    {Qt::Key_Escape, Qt::NoModifier, TextCommand::Escape},
    {Qt::Key_A, Qt::ControlModifier, TextCommand::SelectAll},
    {Qt::Key_I, Qt::ControlModifier, TextCommand::RecipientInformation},
    {Qt::Key_F1, Qt::NoModifier, TextCommand::Note},
}};

} // namespace

std::optional<TextCommand> TextCommandForKey(int key, Qt::KeyboardModifiers modifiers)
{
    // Clearing the keypad flag lets keypad keys match like the main ones.
    modifiers &= ~Qt::KeypadModifier; // it only says where the key lies
    if (key == Qt::Key_Enter)
        key = Qt::Key_Return;
    for (const TextKey& entry : kTextKeys) {
        // Equality, not inclusion: Ctrl+Shift+Return matches neither the Ctrl entry nor the Shift
        // entry.
        if (entry.key == key && entry.modifiers == modifiers)
            return entry.command;
    }
    return std::nullopt;
}

} // namespace zorv
