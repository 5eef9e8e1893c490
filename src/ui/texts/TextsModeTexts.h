#pragma once

#include <QtGlobal>

#include "ui/ControlText.h"
#include "ui/Translation.h"

// Every text of the main window's texts mode in one place: captions, hints, right-click
// help, the questions and reports of its commands, and its dialog titles.

namespace zorv::textsmode {

using zorv::ControlText;

// The translation context of every text below, and the text as the person reads it.
inline constexpr const char* kContext = "TextsMode";
// Gives a QString for Qt controls; shownString below gives a std::string for the Interaction
// message boxes, which load and save join directly to a path.
inline QString shown(const char* text)
{
    return shownText(kContext, text);
}
// The zorv:: qualification is needed: an unqualified call would find only this one-argument
// shownString in textsmode and stop there, so the two-argument call would not compile.
inline std::string shownString(const char* text)
{
    return zorv::shownString(kContext, text);
}

// The command buttons beside the pane ("&&" shows as one ampersand).
inline constexpr ControlText kEncrypt = {
    QT_TRANSLATE_NOOP("TextsMode", "Encrypt [C Ent]"),
    QT_TRANSLATE_NOOP("TextsMode", "Encrypt the text (Ctrl + Enter)"),
    QT_TRANSLATE_NOOP(
        "TextsMode",
        "Encrypts the text of the pane into a message that only the holders of the keys can read. New keys are made "
        "in the key generation module and entered once more for verification; the pane then holds the encrypted "
        "message, ready to be copied or sent. Keys: Ctrl + Enter.")};
// The part of each caption in brackets is the short form of its key, which the hint spells out: [S
// Ent] here is Shift + Enter and [C Ent] above is Ctrl + Enter.
inline constexpr ControlText kDecrypt = {
    QT_TRANSLATE_NOOP("TextsMode", "Decrypt [S Ent]"),
    QT_TRANSLATE_NOOP("TextsMode", "Decrypt the message in the pane (Shift + Enter)"),
    QT_TRANSLATE_NOOP(
        "TextsMode",
        "Decrypts the message in the pane with the keys entered in the key input window and checks that it is "
        "unchanged (MAC). Line breaks, spaces and tabs that a mail program added do not matter. Keys: Shift + Enter.")};
// Unlike the other commands, the hint here holds only the key combination. The button shows the
// caption's "&&" as one ampersand, and helpFor in TextsPanel makes the same change for the name a
// screen reader speaks.
inline constexpr ControlText kEncryptAndSend = {
    QT_TRANSLATE_NOOP("TextsMode", "Encrypt && Send [CS]"), QT_TRANSLATE_NOOP("TextsMode", "Ctrl + Space"),
    QT_TRANSLATE_NOOP(
        "TextsMode",
        "Encrypts the text as \"Encrypt\" does, then copies the message to the clipboard and opens an empty message "
        "in the default mail program, where it can be pasted. Keys: Ctrl + Space.")};
// [SS] is Shift + Space, just as [CS] in the caption above is Ctrl + Space.
inline constexpr ControlText kPasteAndDecrypt = {
    QT_TRANSLATE_NOOP("TextsMode", "Paste && Decrypt [SS]"), QT_TRANSLATE_NOOP("TextsMode", "Shift + Space"),
    QT_TRANSLATE_NOOP(
        "TextsMode",
        "Replaces the text of the pane by the text of the clipboard, then decrypts it as \"Decrypt\" does. "
        "Keys: Shift + Space.")};
inline constexpr ControlText kCopy = {
    QT_TRANSLATE_NOOP("TextsMode", "Copy [C Ins]"),
    QT_TRANSLATE_NOOP("TextsMode", "Copy the whole text to the clipboard (Ctrl + Insert)"),
    QT_TRANSLATE_NOOP("TextsMode", "Copies the whole text of the pane to the clipboard. Keys: Ctrl + Insert.")};
// The help describes a paste that replaces the whole pane, not one that inserts at the cursor.
inline constexpr ControlText kPaste = {
    QT_TRANSLATE_NOOP("TextsMode", "Paste [C Del]"),
    QT_TRANSLATE_NOOP("TextsMode", "Replace the text by the clipboard's text (Ctrl + Delete)"),
    QT_TRANSLATE_NOOP("TextsMode",
                      "Replaces the whole text of the pane by the text of the clipboard. Keys: Ctrl + Delete.")};
inline constexpr ControlText kSend = {
    QT_TRANSLATE_NOOP("TextsMode", "Send [C End]"),
    QT_TRANSLATE_NOOP("TextsMode", "Copy the text and open the mail program (Ctrl + End)"),
    QT_TRANSLATE_NOOP(
        "TextsMode",
        "Copies the whole text of the pane to the clipboard and opens an empty message in the default mail program, "
        "where it can be pasted. Keys: Ctrl + End.")};
// A lowercase letter in the brackets stands for the letter key: [Co] is Ctrl + O here, and [Cs]
// below is Ctrl + S.
inline constexpr ControlText kLoad = {
    QT_TRANSLATE_NOOP("TextsMode", " Load [Co]"),
    QT_TRANSLATE_NOOP("TextsMode", "Load the pane from a text file (Ctrl + O)"),
    QT_TRANSLATE_NOOP("TextsMode", "Replaces the text of the pane by the text of a file. Keys: Ctrl + O.")};
// The help promises CR LF line ends. Save itself passes the pane's text on without changing its
// line ends, so any change to them happens in WriteTextFile.
inline constexpr ControlText kSave = {
    QT_TRANSLATE_NOOP("TextsMode", " Save [Cs]"),
    QT_TRANSLATE_NOOP("TextsMode", "Save the pane to a text file (Ctrl + S)"),
    QT_TRANSLATE_NOOP(
        "TextsMode",
        "Saves the text of the pane to a text file, with the line ends of text files (CR LF). Keys: Ctrl + S.")};

// The options under the pane.
inline constexpr ControlText kWrapText = {
    QT_TRANSLATE_NOOP("TextsMode", "Wrap text"),
    QT_TRANSLATE_NOOP("TextsMode", "Wrap long lines at the edge of the pane"),
    QT_TRANSLATE_NOOP(
        "TextsMode",
        "Checked by default. When checked, long lines are wrapped at the edge of the pane; when unchecked, they run on "
        "and the pane scrolls sideways. Only the display changes, never the text.")};
// The defaults in these help texts must agree with the panel: TextsPanel creates Wrap text checked
// and Tab in text unchecked.
inline constexpr ControlText kTabInText = {
    QT_TRANSLATE_NOOP("TextsMode", "Tab in text"), QT_TRANSLATE_NOOP("TextsMode", "Let Tab insert a tab character"),
    QT_TRANSLATE_NOOP(
        "TextsMode",
        "Unchecked by default. When checked, the Tab key inserts a tab character into the text; when unchecked, Tab "
        "moves to the next control.")};
// The sizes listed here are only words in the help; nothing in this header limits the field to
// them.
inline constexpr ControlText kFontSize = {
    QT_TRANSLATE_NOOP("TextsMode", "Font size"),
    QT_TRANSLATE_NOOP("TextsMode", "The size of the pane's font in points"),
    QT_TRANSLATE_NOOP(
        "TextsMode",
        "The size of the pane's font: 8, 10, 12, 14, 18 or 24 points. The arrows (or the Up and Down keys) step "
        "through the sizes; a number typed here is applied with Enter or when the field is left.")};
// No hint is given for the pane. Its help lists the keys that the pane answers itself, which
// differ from the keys that run the command buttons.
inline constexpr ControlText kPane = {
    QT_TRANSLATE_NOOP("TextsMode", "Text pane"), "",
    QT_TRANSLATE_NOOP(
        "TextsMode",
        "The text to encrypt, or the message to decrypt. Ctrl + Enter encrypts, Shift + Enter decrypts, Ctrl + Insert "
        "copies the whole text and Ctrl + Delete replaces it by the clipboard's text; Ctrl + A selects all. A plain "
        "Enter or Space ends what Undo can take back. F1 shows a note, Ctrl + I offers a text for the recipient of a "
        "message.")};

// Captions of the Escape button in texts mode.
inline constexpr const char* kExitCaption = QT_TRANSLATE_NOOP("TextsMode", "Exit [Esc]");
// escapeCaption picks this caption while the pane holds text, and kExitCaption while the pane is
// empty.
inline constexpr const char* kClearCaption = QT_TRANSLATE_NOOP("TextsMode", "Clear [Esc]");

// Questions and reports.
inline constexpr const char* kClearQuestion = QT_TRANSLATE_NOOP("TextsMode", "Clear all text?");
inline constexpr const char* kPasteQuestion =
    QT_TRANSLATE_NOOP("TextsMode", "Clear all text and paste new text from clipboard?");
inline constexpr const char* kLoadWarning =
    QT_TRANSLATE_NOOP("TextsMode", "All text will be cleared and new text from file will be loaded");
// This report and the next end in a space because the code appends the path directly after them.
inline constexpr const char* kReadFailed = QT_TRANSLATE_NOOP("TextsMode", "No access in reading text from file ");
inline constexpr const char* kWriteFailed = QT_TRANSLATE_NOOP("TextsMode", "No access in writing text to file ");
// The replace question is built as kReplaceStart + path + kReplaceEnd, so translators see two
// halves that must still read well once the path sits between them.
inline constexpr const char* kReplaceStart = QT_TRANSLATE_NOOP("TextsMode", "File ");
inline constexpr const char* kReplaceEnd = QT_TRANSLATE_NOOP("TextsMode", " already exists. Replace it with new file?");
inline constexpr const char* kMailFailed = QT_TRANSLATE_NOOP(
    "TextsMode",
    "The default mail program could not be started. The text is in the clipboard: paste it into a new message");
inline constexpr const char* kRecipientQuestion =
    QT_TRANSLATE_NOOP("TextsMode", "Clear all text and paste information for recipient of encrypted message?");

// The dialogs.
inline constexpr const char* kOpenTitle = QT_TRANSLATE_NOOP("TextsMode", "Select text file to open");
inline constexpr const char* kSaveTitle = QT_TRANSLATE_NOOP("TextsMode", "Select text file to save");

// F1 in the pane.
inline constexpr const char* kNote = QT_TRANSLATE_NOOP(
    "TextsMode",
    "NOTE: A text is encrypted in place: the pane then holds a message of letters, digits, \"+\", \"/\" and \"=\" "
    "in lines of 40 characters, which carries its own initialisation vector and MAC. Send it by mail (\"Send\" "
    "opens the mail program with the message in the clipboard) and give the keys to the recipient in another way: "
    "in person, on paper or as a key file. The recipient pastes the message into this pane and decrypts it with "
    "the same keys; a changed message or a wrong key is reported, never silently accepted. Every encryption makes "
    "new keys, so no two messages share a key unless the same keys are entered on purpose.");

// Ctrl+I: a text for the recipient of a message, who may not know the program yet.
inline constexpr const char* kRecipientInformation = QT_TRANSLATE_NOOP(
    "TextsMode",
    "The message below was encrypted with ZORV Data Security. To read it, open ZORV Data Security, switch to "
    "texts mode (Texts [C Tab]), paste the whole message into the pane (Paste [C Del]) and press Decrypt [S Ent]. "
    "Enter the keys you received from the sender in the key input window, one after another, and press "
    "Finish [Ent]. The program checks that the message arrived unchanged before it shows it.");

} // namespace zorv::textsmode
