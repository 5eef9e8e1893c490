#pragma once

#include <optional>

#include <Qt>

#include "list/ListMode.h"

namespace zorv {

// Everything a person can ask of the main window by a button, a key or the list's menu.
enum class MainCommand {
    Select,       // chosen lines
    Unselect,     // chosen lines
    Overwrite,    // chosen lines, update mode
    Remove,       // chosen lines, update mode
    Clear,        // chosen lines, update mode
    SelectAll,    // whole list
    UnselectAll,  // whole list
    OverwriteAll, // whole list, update mode
    RemoveAll,    // whole list, update mode
    ClearAll,     // whole list, update mode
    OpenLine,
    Encrypt,
    Wipe,
    Decrypt,
    Update,
    AddFiles,
    OpenArchive,
    ArchiveInfo,
    DeleteArchive,
    GenerateKey,
    ToggleTexts, // "Texts [C Tab]" and, in texts mode, "Files [C Tab]"
    Escape,
    Note,
    About,
};

// The command a key stands for in a mode, or none. A combination with Ctrl or Shift counts
// only with exactly those modifiers: Ctrl+Shift+Space is not Ctrl+Space. The keypad's
// Enter is Enter.
std::optional<MainCommand> CommandForKey(ListMode mode, int key, Qt::KeyboardModifiers modifiers);

// The commands of the decrypting program, which has only decryption mode: the list's, Decrypt,
// Archive info, Escape and the about window (F12).
bool OfferedWhenDecryptingOnly(MainCommand command);

// Keys that a text field needs for itself (typing, deleting, moving, Enter), so they stay
// with the field that has the focus instead of becoming commands.
bool IsEditingKey(int key, Qt::KeyboardModifiers modifiers);

} // namespace zorv
