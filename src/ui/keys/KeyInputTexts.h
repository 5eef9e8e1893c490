/*
 * Keeps every caption, hint, accessible name and help text of the key input window as an
 * untranslated constant marked with QT_TRANSLATE_NOOP, so translation tools collect them all under
 * one context while the code passes plain char pointers around. The two helpers turn such a
 * constant into its translated text at the moment it is shown: a QString for widgets, or a
 * std::string for code that works with standard strings.
 */
#pragma once

#include <QtGlobal>

#include "ui/Translation.h"

// The key input window's texts, word for word as the person reads them.
namespace zorv::keyinputtext {

// The translation context of every text below, and the text as the person reads it.
inline constexpr const char* kContext = "KeyInputWindow";
// Every literal context in the QT_TRANSLATE_NOOP calls below must equal kContext. A text marked
// under another context would be collected under that context but looked up under this one, and
// its translation would not be found.
inline QString shown(const char* text)
{
    return shownText(kContext, text);
}
// The call must be qualified. Inside this namespace the one-argument shownString hides the outer
// two-argument one, so an unqualified call would not compile.
inline std::string shownString(const char* text)
{
    return zorv::shownString(kContext, text);
}

// The leading space belongs to the source text, and so to the translation key. Trimming it here
// would stop existing translations from matching.
inline constexpr const char* kTitle = QT_TRANSLATE_NOOP("KeyInputWindow", " Key input");
inline constexpr const char* kVerificationTitle = QT_TRANSLATE_NOOP("KeyInputWindow", " Key verification");
inline constexpr const char* kVerificationLabel =
    QT_TRANSLATE_NOOP("KeyInputWindow", "Re-input the key for verification or press Cancel");

// The bracketed keys name the shortcuts handled in KeyInputWindow::handleWindowKey: Ins is Insert,
// S is Shift, C is Ctrl, Spc is Space and Ent is Enter. A shortcut changed there must be changed
// in these captions and in the hints below.
inline constexpr const char* kLoadCaption = QT_TRANSLATE_NOOP("KeyInputWindow", "Load key [Ins]");
inline constexpr const char* kClearCaption = QT_TRANSLATE_NOOP("KeyInputWindow", "Clear [S Esc]");
inline constexpr const char* kZoomCaption = QT_TRANSLATE_NOOP("KeyInputWindow", "Zoom key [C Spc]");
// These two captions also serve as the radio buttons' accessible names, because the window passes
// each button's own text as its name.
inline constexpr const char* kZoomVerticalCaption = QT_TRANSLATE_NOOP("KeyInputWindow", "Zoom - vertically");
inline constexpr const char* kZoomHorizontalCaption = QT_TRANSLATE_NOOP("KeyInputWindow", "Zoom - horizontally");
inline constexpr const char* kShowKeyCaption = QT_TRANSLATE_NOOP("KeyInputWindow", "Show key");
inline constexpr const char* kCancelCaption = QT_TRANSLATE_NOOP("KeyInputWindow", "Cancel [Esc]");
inline constexpr const char* kNextKeyCaption = QT_TRANSLATE_NOOP("KeyInputWindow", "Next key [C Ent]");
inline constexpr const char* kFinishCaption = QT_TRANSLATE_NOOP("KeyInputWindow", "Finish [Ent]");
inline constexpr const char* kOpenForUpdateCaption = QT_TRANSLATE_NOOP("KeyInputWindow", "Open for update [S Ent]");
inline constexpr const char* kOpenForDecryptionCaption =
    QT_TRANSLATE_NOOP("KeyInputWindow", "Open for decryption [Ent]");

// Accessible names and the hints shown when the pointer rests on a control.
inline constexpr const char* kStatusLineDescription =
    QT_TRANSLATE_NOOP("KeyInputWindow", "Key number and loading state");
// The key field has no caption of its own, so this is the name a screen reader gives it.
inline constexpr const char* kKeyFieldName = QT_TRANSLATE_NOOP("KeyInputWindow", "Key");
inline constexpr const char* kKeyFieldHint = QT_TRANSLATE_NOOP("KeyInputWindow", "Type the key here");
// Each hint repeats its button's shortcut with the key names written out in full.
inline constexpr const char* kLoadHint = QT_TRANSLATE_NOOP("KeyInputWindow", "Load the key from a key file (Insert)");
inline constexpr const char* kClearHint = QT_TRANSLATE_NOOP("KeyInputWindow", "Clear the key field (Shift+Esc)");
inline constexpr const char* kZoomHint = QT_TRANSLATE_NOOP("KeyInputWindow", "Show the key enlarged (Ctrl+Space)");
inline constexpr const char* kZoomOrientationHint = QT_TRANSLATE_NOOP("KeyInputWindow", "Orientation of the zoom");
inline constexpr const char* kShowKeyHint = QT_TRANSLATE_NOOP("KeyInputWindow", "Show the key in plain characters");
inline constexpr const char* kCancelHint = QT_TRANSLATE_NOOP("KeyInputWindow", "Close (Esc)");
inline constexpr const char* kNextKeyHint = QT_TRANSLATE_NOOP("KeyInputWindow", "Input the next key (Ctrl+Enter)");
inline constexpr const char* kFinishHint = QT_TRANSLATE_NOOP("KeyInputWindow", "Accept the keys (Enter)");
inline constexpr const char* kOpenForUpdateHint =
    QT_TRANSLATE_NOOP("KeyInputWindow", "Open the archive for update (Shift+Enter)");
inline constexpr const char* kOpenForDecryptionHint =
    QT_TRANSLATE_NOOP("KeyInputWindow", "Open the archive for decryption (Enter)");

// The help texts are the third, longer part of each control's help; the window passes them to
// setControlHelp together with the name and the hint.
inline constexpr const char* kKeyFieldHelp = QT_TRANSLATE_NOOP(
    "KeyInputWindow",
    "Key edit window - specifies the generated key. The key is visible only if option \"Show key\" is checked.");
inline constexpr const char* kLoadHelp = QT_TRANSLATE_NOOP("KeyInputWindow", "Enables to load key from file.");
inline constexpr const char* kZoomHelp = QT_TRANSLATE_NOOP(
    "KeyInputWindow",
    "Displays zoom of the key in a format compatible with the template which can be printed in the Key Generation "
    "Module. The zoom makes it easier to visually verify whether the key was input correctly.");
inline constexpr const char* kClearHelp = QT_TRANSLATE_NOOP("KeyInputWindow", "Clears key edit window.");
inline constexpr const char* kZoomOrientationHelp = QT_TRANSLATE_NOOP(
    "KeyInputWindow", "Specifies, whether the zoom of the key will take place in vertical or horizontal orientation.");
inline constexpr const char* kShowKeyHelp = QT_TRANSLATE_NOOP(
    "KeyInputWindow",
    "Unchecked by default. Specifies, whether the key is visible in the key edit window. Unchecking the \"Show key\" "
    "option allows to achieve better secrecy - the key will never appear on the screen.");
// Only one of these two is in use at a time. setVerification puts it in the Cancel button's
// accessible description, and a context menu request on Cancel shows that description.
inline constexpr const char* kCancelVerificationHelp =
    QT_TRANSLATE_NOOP("KeyInputWindow", "Closes the key input window. Key verification will be aborted.");
inline constexpr const char* kCancelDecryptionHelp =
    QT_TRANSLATE_NOOP("KeyInputWindow", "Closes the key input window. Decryption will be aborted.");
inline constexpr const char* kFinishHelp =
    QT_TRANSLATE_NOOP("KeyInputWindow", "Accepts the input key (or keys) and starts decryption.");
// The reference to "Join keys" matters to the person entering the keys: an accumulated key
// replaces its parts, so only that one key is entered here.
inline constexpr const char* kNextKeyHelp = QT_TRANSLATE_NOOP(
    "KeyInputWindow",
    "Allows to input the next key. Sequence of inputting the keys is irrelevant. When the keys were joined in the Key "
    "Generation Module with \"Join keys\", here only the resulting accumulated key should be input.");
inline constexpr const char* kOpenForUpdateHelp = QT_TRANSLATE_NOOP(
    "KeyInputWindow",
    "Opens archive in update mode. This mode allows to add or remove files/folders from an existing archive and to "
    "overwrite selected files/folders in the archive with new ones with the same names and locations, read from disk.");
inline constexpr const char* kOpenForDecryptionHelp = QT_TRANSLATE_NOOP(
    "KeyInputWindow",
    "Opens archive in decryption mode. This mode allows to decrypt selected files/folders stored in the encrypted "
    "archive.");

} // namespace zorv::keyinputtext
