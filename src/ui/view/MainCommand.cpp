/*
 * Maps a key press to the main window's command for the current list mode through one fixed table,
 * and decides which keys texts mode leaves to its editor and which commands the decrypting program
 * offers. Before any lookup, the modifiers are reduced to one of four exact combinations; any
 * other combination matches no row. The Enter key on the keypad counts as Return.
 */
#include "ui/view/MainCommand.h"

#include <array>

namespace zorv {

namespace {

enum class Modifiers { None, Ctrl, Shift, CtrlShift };

std::optional<Modifiers> exactModifiers(Qt::KeyboardModifiers modifiers)
{
    // The keypad flag only says where the key sits on the keyboard.
    modifiers &= ~Qt::KeypadModifier;
    if (modifiers == Qt::NoModifier)
        return Modifiers::None;
    if (modifiers == Qt::ControlModifier)
        return Modifiers::Ctrl;
    if (modifiers == Qt::ShiftModifier)
        return Modifiers::Shift;
    if (modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return Modifiers::CtrlShift;
    // Alt, Meta, or any other added modifier gives no match, so such a press runs no command and
    // counts as no editing key.
    return std::nullopt;
}

int sameKey(int key)
{
    // The table lists only Key_Return, so this lets keypad Enter match the same rows.
    return key == Qt::Key_Enter ? Qt::Key_Return : key;
}

// One line of the keyboard table: the key, its modifiers and the command in files,
// decryption, update and texts mode (none where the mode has no such key). Texts mode has
// no list to act on and leaves every other key to its editor.
struct KeyBinding {
    int key;
    Modifiers modifiers;
    std::optional<MainCommand> files;
    std::optional<MainCommand> decryption;
    std::optional<MainCommand> update;
    std::optional<MainCommand> texts;
};

using C = MainCommand;
constexpr auto kNone = std::nullopt;

// The 18 rows share no key-and-modifier pair, so at most one row matches. For example, Ctrl +
// Return gives Encrypt in files mode, Decrypt in decryption mode and nothing in texts mode, where
// only Ctrl + Tab, Ctrl + K, Escape and F12 have commands.
const std::array<KeyBinding, 18> kKeyTable = {{
    {Qt::Key_Space, Modifiers::None, C::Select, C::Select, C::Overwrite, kNone},
    {Qt::Key_Space, Modifiers::Ctrl, C::SelectAll, C::SelectAll, C::OverwriteAll, kNone},
    {Qt::Key_Delete, Modifiers::None, C::Unselect, C::Unselect, C::Remove, kNone},
    {Qt::Key_Backspace, Modifiers::None, C::Unselect, C::Unselect, C::Clear, kNone},
    {Qt::Key_Delete, Modifiers::Ctrl, C::UnselectAll, C::UnselectAll, C::RemoveAll, kNone},
    {Qt::Key_Backspace, Modifiers::Ctrl, C::UnselectAll, C::UnselectAll, C::ClearAll, kNone},
    {Qt::Key_Return, Modifiers::None, C::OpenLine, C::OpenLine, C::OpenLine, kNone},
    {Qt::Key_Return, Modifiers::Ctrl, C::Encrypt, C::Decrypt, C::Update, kNone},
    {Qt::Key_Return, Modifiers::CtrlShift, C::Wipe, kNone, kNone, kNone},
    {Qt::Key_Insert, Modifiers::None, C::AddFiles, kNone, C::AddFiles, kNone},
    {Qt::Key_Insert, Modifiers::Ctrl, C::OpenArchive, C::OpenArchive, C::OpenArchive, kNone},
    {Qt::Key_Tab, Modifiers::Ctrl, C::ToggleTexts, C::ToggleTexts, C::ToggleTexts, C::ToggleTexts},
    {Qt::Key_I, Modifiers::Ctrl, kNone, C::ArchiveInfo, C::ArchiveInfo, kNone},
    {Qt::Key_D, Modifiers::Ctrl, kNone, kNone, C::DeleteArchive, kNone},
    {Qt::Key_K, Modifiers::Ctrl, C::GenerateKey, C::GenerateKey, C::GenerateKey, C::GenerateKey},
    {Qt::Key_Escape, Modifiers::None, C::Escape, C::Escape, C::Escape, C::Escape},
    {Qt::Key_F1, Modifiers::None, C::Note, kNone, C::Note, kNone},
    {Qt::Key_F12, Modifiers::None, C::About, C::About, C::About, C::About},
}};

} // namespace

std::optional<MainCommand> CommandForKey(ListMode mode, int key, Qt::KeyboardModifiers modifiers)
{
    const std::optional<Modifiers> exact = exactModifiers(modifiers);
    if (!exact)
        return std::nullopt;
    key = sameKey(key);
    for (const KeyBinding& binding : kKeyTable) {
        // The first matching row decides. If that row has no command for the mode, the nullopt in
        // that column is returned and the scan stops.
        if (binding.key != key || binding.modifiers != *exact)
            continue;
        switch (mode) {
        case ListMode::Files:
            return binding.files;
        case ListMode::Decryption:
            return binding.decryption;
        case ListMode::Update:
            return binding.update;
        case ListMode::Texts:
            return binding.texts;
        }
    }
    // No row has this key with these modifiers.
    return std::nullopt;
}

// Returns true for exactly nine commands and false for every other command.
bool OfferedWhenDecryptingOnly(MainCommand command)
{
    switch (command) {
    case MainCommand::Select:
    case MainCommand::Unselect:
    case MainCommand::SelectAll:
    case MainCommand::UnselectAll:
    case MainCommand::OpenLine:
    case MainCommand::Decrypt:
    case MainCommand::ArchiveInfo:
    case MainCommand::Escape:
    case MainCommand::About:
        return true;
    default:
        return false;
    }
}

bool IsEditingKey(int key, Qt::KeyboardModifiers modifiers)
{
    const std::optional<Modifiers> exact = exactModifiers(modifiers);
    // Any Ctrl key except those listed here is left to the editor. For example, Ctrl + C counts as
    // editing, while Ctrl + K does not, so it can reach GenerateKey.
    if (exact == Modifiers::Ctrl && key != Qt::Key_Tab && key != Qt::Key_Return && key != Qt::Key_Enter &&
        key != Qt::Key_Insert && key != Qt::Key_K && key != Qt::Key_I && key != Qt::Key_D)
        return true; // copying, pasting, undoing, moving by words
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        // Plain or shifted Space, Delete and Backspace count as editing; with Ctrl they were
        // already decided as editing above.
        return exact == Modifiers::None || exact == Modifiers::Shift;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Only a plain Return or Enter counts as editing. With Shift, or with Ctrl (excluded
        // above), it ends up here as false.
        return exact == Modifiers::None;
    default:
        // Every other key, such as Escape, F1 or F12, counts as no editing key.
        return false;
    }
}

} // namespace zorv
