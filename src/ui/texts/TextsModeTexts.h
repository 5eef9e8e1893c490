#pragma once

// Every text of the main window's texts mode in one place: captions, hints, right-click
// help, the questions and reports of its commands, and its dialog titles.

#include "ui/main/MainWindowTexts.h"

namespace zorv::textsmode {

using mainwindow::ControlText;

// The command buttons beside the pane ("&&" shows as one ampersand).
inline constexpr ControlText kEncrypt = {
    "Encrypt [C Ent]", "Encrypt the text (Ctrl + Enter)",
    "Encrypts the text of the pane into a message that only the holders of the keys can read. New keys are made "
    "in the key generation module and entered once more for verification; the pane then holds the encrypted "
    "message, ready to be copied or sent. Keys: Ctrl + Enter."};
inline constexpr ControlText kDecrypt = {
    "Decrypt [S Ent]", "Decrypt the message in the pane (Shift + Enter)",
    "Decrypts the message in the pane with the keys entered in the key input window and checks that it is "
    "unchanged (MAC). Line breaks, spaces and tabs that a mail program added do not matter. Keys: Shift + Enter."};
inline constexpr ControlText kEncryptAndSend = {
    "Encrypt && Send [CS]", "Ctrl + Space",
    "Encrypts the text as \"Encrypt\" does, then copies the message to the clipboard and opens an empty message "
    "in the default mail program, where it can be pasted. Keys: Ctrl + Space."};
inline constexpr ControlText kPasteAndDecrypt = {
    "Paste && Decrypt [SS]", "Shift + Space",
    "Replaces the text of the pane by the text of the clipboard, then decrypts it as \"Decrypt\" does. "
    "Keys: Shift + Space."};
inline constexpr ControlText kCopy = {"Copy [C Ins]", "Copy the whole text to the clipboard (Ctrl + Insert)",
                                      "Copies the whole text of the pane to the clipboard. Keys: Ctrl + Insert."};
inline constexpr ControlText kPaste = {
    "Paste [C Del]", "Replace the text by the clipboard's text (Ctrl + Delete)",
    "Replaces the whole text of the pane by the text of the clipboard. Keys: Ctrl + Delete."};
inline constexpr ControlText kSend = {
    "Send [C End]", "Copy the text and open the mail program (Ctrl + End)",
    "Copies the whole text of the pane to the clipboard and opens an empty message in the default mail program, "
    "where it can be pasted. Keys: Ctrl + End."};
inline constexpr ControlText kLoad = {" Load [Co]", "Load the pane from a text file (Ctrl + O)",
                                      "Replaces the text of the pane by the text of a file. Keys: Ctrl + O."};
inline constexpr ControlText kSave = {
    " Save [Cs]", "Save the pane to a text file (Ctrl + S)",
    "Saves the text of the pane to a text file, with the line ends of text files (CR LF). Keys: Ctrl + S."};

// The options under the pane.
inline constexpr ControlText kWrapText = {
    "Wrap text", "Wrap long lines at the edge of the pane",
    "Checked by default. When checked, long lines are wrapped at the edge of the pane; when unchecked, they run on "
    "and the pane scrolls sideways. Only the display changes, never the text."};
inline constexpr ControlText kTabInText = {
    "Tab in text", "Let Tab insert a tab character",
    "Unchecked by default. When checked, the Tab key inserts a tab character into the text; when unchecked, Tab "
    "moves to the next control."};
inline constexpr ControlText kFontSize = {
    "Font size", "The size of the pane's font in points",
    "The size of the pane's font: 8, 10, 12, 14, 18 or 24 points. The arrows (or the Up and Down keys) step "
    "through the sizes; a number typed here is applied with Enter or when the field is left."};
inline constexpr ControlText kPane = {
    "Text pane", "",
    "The text to encrypt, or the message to decrypt. Ctrl + Enter encrypts, Shift + Enter decrypts, Ctrl + Insert "
    "copies the whole text and Ctrl + Delete replaces it by the clipboard's text; Ctrl + A selects all. A plain "
    "Enter or Space ends what Undo can take back. F1 shows a note, Ctrl + I offers a text for the recipient of a "
    "message."};

// Captions of the Escape button in texts mode.
inline constexpr const char* kExitCaption = "Exit [Esc]";
inline constexpr const char* kClearCaption = "Clear [Esc]";

// Questions and reports.
inline constexpr const char* kOutOfMemory = "Memory allocation error. Operation aborted";
inline constexpr const char* kClearQuestion = "Clear all text?";
inline constexpr const char* kPasteQuestion = "Clear all text and paste new text from clipboard?";
inline constexpr const char* kLoadWarning = "All text will be cleared and new text from file will be loaded";
inline constexpr const char* kReadFailed = "No access in reading text from file ";
inline constexpr const char* kWriteFailed = "No access in writing text to file ";
inline constexpr const char* kReplaceStart = "File ";
inline constexpr const char* kReplaceEnd = " already exists. Replace it with new file?";
inline constexpr const char* kMailFailed =
    "The default mail program could not be started. The text is in the clipboard: paste it into a new message";
inline constexpr const char* kRecipientQuestion =
    "Clear all text and paste information for recipient of encrypted message?";

// The dialogs.
inline constexpr const char* kOpenTitle = "Select text file to open";
inline constexpr const char* kSaveTitle = "Select text file to save";

// F1 in the pane.
inline constexpr const char* kNote =
    "NOTE: A text is encrypted in place: the pane then holds a message of letters, digits, \"+\", \"/\" and \"=\" "
    "in lines of 40 characters, which carries its own initialisation vector and MAC. Send it by mail (\"Send\" "
    "opens the mail program with the message in the clipboard) and give the keys to the recipient in another way: "
    "in person, on paper or as a key file. The recipient pastes the message into this pane and decrypts it with "
    "the same keys; a changed message or a wrong key is reported, never silently accepted. Every encryption makes "
    "new keys, so no two messages share a key unless the same keys are entered on purpose.";

// Ctrl+I: a text for the recipient of a message, who may not know the program yet.
inline constexpr const char* kRecipientInformation =
    "The message below was encrypted with ZORV Data Security. To read it, open ZORV Data Security, switch to "
    "texts mode (Texts [C Tab]), paste the whole message into the pane (Paste [C Del]) and press Decrypt [S Ent]. "
    "Enter the keys you received from the sender in the key input window, one after another, and press "
    "Finish [Ent]. The program checks that the message arrived unchanged before it shows it.";

} // namespace zorv::textsmode
