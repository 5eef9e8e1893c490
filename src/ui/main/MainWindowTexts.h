/*
 * Gathers every text the main window shows as plain English literals marked with
 * QT_TRANSLATE_NOOP, so Qt's translation tools collect them under "MainWindow" while the code
 * keeps ordinary const char pointers. Nothing is translated when these constants are defined.
 * shown and shownString look a text up in kContext only when it is displayed: the first for
 * widgets, the second for messages sent through the port. Each ControlText bundles the caption,
 * hint and help of one control, in the order the layout reads them. The ControlTexts feed the
 * three action columns, the bottom rows and the texts frame. The bare strings serve frames,
 * columns, counters, the list's menu, the changing captions and Escape's questions.
 */
#pragma once

#include <QtGlobal>

#include "ui/ControlText.h"
#include "ui/Translation.h"

// Every text of the main window in one place: captions, frame captions, column titles,
// hints, right-click help and the window's own questions.

namespace zorv::mainwindow {

// The translation context of every text below, and the text as the person reads it.
inline constexpr const char* kContext = "MainWindow";
// Returns a QString for captions, hints and help placed on widgets, translated in kContext.
inline QString shown(const char* text)
{
    return shownText(kContext, text);
}
// Returns a std::string for text handed to the port, such as the questions askOkCancel shows. The
// call inside names zorv:: explicitly because unqualified lookup would find this one-argument
// function first and stop, so the two-argument version would never be considered.
inline std::string shownString(const char* text)
{
    return zorv::shownString(kContext, text);
}

// What one control says: its caption, its hint and its right-click help.
using zorv::ControlText;

// The window's title text, translated like everything else here.
inline constexpr const char* kTitle = QT_TRANSLATE_NOOP("MainWindow", "ZORV Data Security");

// Each frame caption begins and ends with a space, and the spaces are part of the text translators
// receive. The layout puts kFilesFrame on the list frame and kTextsFrame on the texts frame when
// it builds them.
inline constexpr const char* kFilesFrame = QT_TRANSLATE_NOOP("MainWindow", " Folders and Files to Encrypt of Wipe ");
inline constexpr const char* kDecryptionFrame = QT_TRANSLATE_NOOP("MainWindow", " Folders and Files to Decrypt ");
inline constexpr const char* kUpdateFrame = QT_TRANSLATE_NOOP("MainWindow", " Folders and Files to Update in Archive ");
inline constexpr const char* kTextsFrame = QT_TRANSLATE_NOOP("MainWindow", " Text to Encrypt or Decrypt ");

// Titles of the list's three columns.
inline constexpr const char* kNameColumn = QT_TRANSLATE_NOOP("MainWindow", "Folder / File Name");
inline constexpr const char* kSizeColumn = QT_TRANSLATE_NOOP("MainWindow", "Size");
inline constexpr const char* kLocationColumn = QT_TRANSLATE_NOOP("MainWindow", "Location");

// The name that setControlHelp gets for both the list and its header.
inline constexpr const char* kListName = QT_TRANSLATE_NOOP("MainWindow", "List of folders and files");
// Becomes the list's accessible description and the right-click help of its header. The inner
// quotes around " . ." are escaped so they stay part of the text.
inline constexpr const char* kListHelp = QT_TRANSLATE_NOOP(
    "MainWindow",
    "The folders and files of the current job. Enter or a double click opens a folder, and the line \" . .\" "
    "goes back up. Space, Delete, Backspace and their Ctrl combinations change what is planned for the chosen "
    "lines or for the whole list; a right click on a line offers the same commands. The picture left of each "
    "name shows what is planned for it.");

// Files mode.
inline constexpr ControlText kFilesUnselect = {
    QT_TRANSLATE_NOOP("MainWindow", "Unselect [Del]"),
    QT_TRANSLATE_NOOP("MainWindow", "Unselect the chosen folders and files (Delete or Backspace)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Qualifies the chosen folders and files, with everything inside them, for ignoring: they are neither "
        "encrypted nor wiped. Keys: Delete or Backspace.")};
// The bracket in a caption gives the key in short, as the hint spells it out: [Spc] is Space and
// [C Spc] is Ctrl + Space.
inline constexpr ControlText kFilesSelect = {
    QT_TRANSLATE_NOOP("MainWindow", "Select [Spc]"),
    QT_TRANSLATE_NOOP("MainWindow", "Select the chosen folders and files (Space)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Qualifies the chosen folders and files, with everything inside them, for encryption or wiping. Key: Space.")};
// Ctrl with the single-line key acts on the whole list rather than on the chosen lines.
inline constexpr ControlText kFilesSelectAll = {
    QT_TRANSLATE_NOOP("MainWindow", "Select All [C Spc]"),
    QT_TRANSLATE_NOOP("MainWindow", "Select every folder and file on the list (Ctrl + Space)"),
    QT_TRANSLATE_NOOP("MainWindow",
                      "Qualifies every folder and file on the list for encryption or wiping. Keys: Ctrl + Space.")};
// Its help refers to Escape, which then offers, through kRemoveIgnoredQuestion, to take the
// ignored lines off the list.
inline constexpr ControlText kFilesUnselectAll = {
    QT_TRANSLATE_NOOP("MainWindow", "Unselect All [C Del]"),
    QT_TRANSLATE_NOOP("MainWindow", "Unselect every folder and file on the list (Ctrl + Delete)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Qualifies every folder and file on the list for ignoring. Escape then offers to take the ignored items off "
        "the list. Keys: Ctrl + Delete or Ctrl + Backspace.")};
// The same text as the first of kEncryptCaptions, so the button starts with a caption that is
// already among those the layout sizes it for.
inline constexpr ControlText kEncrypt = {
    QT_TRANSLATE_NOOP("MainWindow", "Encrypt [C Ent]"),
    QT_TRANSLATE_NOOP("MainWindow", "Encrypt the selected folders and files into an archive (Ctrl + Enter)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Encrypts the selected folders and files into a new archive, compressed first when \"Compress\" is checked, "
        "and wipes the originals afterwards when \"Wipe\" is checked. Keys: Ctrl + Enter.")};
// Ctrl + Shift + Enter, shown as [CS Ent], keeps Wipe apart from Encrypt's Ctrl + Enter.
inline constexpr ControlText kWipeButton = {
    QT_TRANSLATE_NOOP("MainWindow", "Wipe [CS Ent]"),
    QT_TRANSLATE_NOOP("MainWindow", "Wipe the selected files unrecoverably (Ctrl + Shift + Enter)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Overwrites the selected files with pseudo-random data in the chosen number of wipe rounds, replaces their "
        "names by random names and deletes them; selected folders left empty are removed the same way. Wiped files "
        "cannot be recovered. Keys: Ctrl + Shift + Enter.")};

// Decryption mode.
inline constexpr ControlText kDecryptionSelect = {
    QT_TRANSLATE_NOOP("MainWindow", "Select [Spc]"),
    QT_TRANSLATE_NOOP("MainWindow", "Mark the chosen archive entries for decryption (Space)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Marks the chosen folders and files of the archive, with everything inside them, for decryption. Key: Space.")};
// The decryption column's texts are separate from the files column's: the captions match, but the
// hint and help speak of archive entries and marks.
inline constexpr ControlText kDecryptionUnselect = {
    QT_TRANSLATE_NOOP("MainWindow", "Unselect [Del]"),
    QT_TRANSLATE_NOOP("MainWindow", "Take the mark off the chosen archive entries (Delete or Backspace)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Takes the decryption mark off the chosen folders and files of the archive. Keys: Delete or Backspace.")};
// Marks every entry of the archive.
inline constexpr ControlText kDecryptionSelectAll = {
    QT_TRANSLATE_NOOP("MainWindow", "Select All [C Spc]"),
    QT_TRANSLATE_NOOP("MainWindow", "Mark the whole archive for decryption (Ctrl + Space)"),
    QT_TRANSLATE_NOOP("MainWindow", "Marks every folder and file of the archive for decryption. Keys: Ctrl + Space.")};
// Takes every decryption mark off the archive.
inline constexpr ControlText kDecryptionUnselectAll = {
    QT_TRANSLATE_NOOP("MainWindow", "Unselect All [C Del]"),
    QT_TRANSLATE_NOOP("MainWindow", "Take every mark off (Ctrl + Delete)"),
    QT_TRANSLATE_NOOP("MainWindow", "Takes the decryption mark off every folder and file of the archive. Keys: Ctrl + "
                                    "Delete or Ctrl + Backspace.")};
// Shares Ctrl + Enter with Encrypt and Update. Each lives in its own mode's column.
inline constexpr ControlText kDecrypt = {
    QT_TRANSLATE_NOOP("MainWindow", "Decrypt [C Ent]"),
    QT_TRANSLATE_NOOP("MainWindow", "Decrypt the marked entries (Ctrl + Enter)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Decrypts the marked folders and files of the open archive to their original places or to a chosen folder, "
        "or only verifies that they decrypt correctly. Keys: Ctrl + Enter.")};
// Used for both archive-info buttons, the decryption column's and the update column's.
inline constexpr ControlText kArchiveInfo = {
    QT_TRANSLATE_NOOP("MainWindow", "Archive info [Ci]"),
    QT_TRANSLATE_NOOP("MainWindow", "Show information about the open archive (Ctrl + I)"),
    QT_TRANSLATE_NOOP("MainWindow",
                      "Shows the open archive's file, kind, volumes, sizes, compression and comment. Keys: Ctrl + I.")};

// Update mode.
inline constexpr ControlText kUpdateRemove = {
    QT_TRANSLATE_NOOP("MainWindow", "Remove [Del]"),
    QT_TRANSLATE_NOOP("MainWindow", "Remove the chosen entries from the archive (Delete)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Plans the chosen archive entries, with everything inside them, for removal from the archive, and new "
        "entries for ignoring. Ctrl + Delete does this for the whole list. Key: Delete.")};
// In update mode Space plans an overwrite rather than a selection.
inline constexpr ControlText kUpdateOverwrite = {
    QT_TRANSLATE_NOOP("MainWindow", "Overwrite [Spc]"),
    QT_TRANSLATE_NOOP("MainWindow", "Overwrite the chosen entries from the disk (Space)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Plans the chosen archive entries to be overwritten by the files of the same name on the disk. Ctrl + Space "
        "does this for the whole list. Key: Space.")};
// Backspace takes the plans off the chosen lines. In update mode it does not do the same as
// Delete.
inline constexpr ControlText kUpdateClear = {
    QT_TRANSLATE_NOOP("MainWindow", "Clear [Bsp]"),
    QT_TRANSLATE_NOOP("MainWindow", "Plan nothing for the chosen entries (Backspace)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Takes every plan off the chosen entries: archive entries stay as they are, new entries are added. "
        "Key: Backspace.")};
// The whole-list counterpart of kUpdateClear, on Ctrl + Backspace.
inline constexpr ControlText kUpdateClearAll = {
    QT_TRANSLATE_NOOP("MainWindow", "Clear All [C Bsp]"),
    QT_TRANSLATE_NOOP("MainWindow", "Plan nothing for the whole list (Ctrl + Backspace)"),
    QT_TRANSLATE_NOOP("MainWindow",
                      "Takes every plan off the whole list: archive entries stay as they are, new entries are added. "
                      "Keys: Ctrl + Backspace.")};
// Also on Ctrl + Enter, like Encrypt and Decrypt.
inline constexpr ControlText kUpdate = {
    QT_TRANSLATE_NOOP("MainWindow", "Update [C Ent]"),
    QT_TRANSLATE_NOOP("MainWindow", "Write the archive anew with the planned changes (Ctrl + Enter)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Writes the open archive anew: entries planned for removal are left out, overwritten and new files are taken "
        "from the disk, every other entry is copied unchanged. Keys: Ctrl + Enter.")};
// Ctrl + D; the help promises two confirmations before the volumes go.
inline constexpr ControlText kDeleteArchive = {
    QT_TRANSLATE_NOOP("MainWindow", "Delete [Cd]"),
    QT_TRANSLATE_NOOP("MainWindow", "Delete the open archive (Ctrl + D)"),
    QT_TRANSLATE_NOOP("MainWindow",
                      "Deletes every volume of the open archive after two confirmations. Keys: Ctrl + D.")};

// Below the list.
inline constexpr ControlText kAddFiles = {
    QT_TRANSLATE_NOOP("MainWindow", " Add files [Ins]"),
    QT_TRANSLATE_NOOP("MainWindow", "Choose folders and files to put on the list (Insert)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Opens the folder and file selection window, where folders and files are put on the list: to be encrypted "
        "or wiped in files mode, to be added to the open archive in update mode. Key: Insert.")};
// Like " Add files", this caption begins with a space, which stays part of the translated text.
inline constexpr ControlText kOpenArchive = {
    QT_TRANSLATE_NOOP("MainWindow", " Open [C Ins]"),
    QT_TRANSLATE_NOOP("MainWindow", "Open an archive (Ctrl + Insert)"),
    QT_TRANSLATE_NOOP("MainWindow",
                      "Opens an encrypted archive with its keys, for decryption or for update. Keys: Ctrl + Insert.")};
// kFiles in the texts frame carries the same [C Tab] key, so Ctrl + Tab switches between the list
// and the texts.
inline constexpr ControlText kTexts = {
    QT_TRANSLATE_NOOP("MainWindow", "Texts [C Tab]"),
    QT_TRANSLATE_NOOP("MainWindow", "Encrypt or decrypt a text (Ctrl + Tab)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Shows the text pane, where a text is encrypted into a message for e-mail or a message is decrypted. "
        "\"Files [C Tab]\" comes back here. Keys: Ctrl + Tab.")};
// Its help says an open archive's own compression setting cannot be changed; closeArchive unchecks
// this box when an archive closes.
inline constexpr ControlText kCompress = {
    QT_TRANSLATE_NOOP("MainWindow", "Compress"),
    QT_TRANSLATE_NOOP("MainWindow", "Compress the files before they are encrypted"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "When checked, each file is compressed before it is encrypted. For an open archive this is the archive's own "
        "setting and cannot be changed.")};
// The check box's caption is only "Wipe", the same word as the Wipe button's caption, though the
// two are different controls.
inline constexpr ControlText kWipeAfter = {
    QT_TRANSLATE_NOOP("MainWindow", "Wipe"),
    QT_TRANSLATE_NOOP("MainWindow", "Wipe the original files after they are encrypted"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "When checked, the files that were encrypted correctly are wiped afterwards in the chosen number of wipe "
        "rounds.")};
// The caption is the label's text and, without its last character, the accessible name of the
// box's line edit and drop-down. The hint gives the accepted range of 1 to 99.
inline constexpr ControlText kWipeRounds = {
    QT_TRANSLATE_NOOP("MainWindow", "Wipe rounds:"),
    QT_TRANSLATE_NOOP("MainWindow", "How many times each file is overwritten (1 to 99)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "How many times each wiped file is overwritten with pseudo-random data and renamed before it is deleted. "
        "Choose a number from the list or type one from 1 to 99 and press Enter.")};
// Its help is short because the full explanation is kWipeNote, which the Note command shows.
inline constexpr ControlText kNote = {QT_TRANSLATE_NOOP("MainWindow", "NOTE [F1]"),
                                      QT_TRANSLATE_NOOP("MainWindow", "Why and how files are wiped (F1)"),
                                      QT_TRANSLATE_NOOP("MainWindow", "Shows a note on wiping files. Key: F1.")};
// About, on F12.
inline constexpr ControlText kAbout = {
    QT_TRANSLATE_NOOP("MainWindow", "About [F12]"), QT_TRANSLATE_NOOP("MainWindow", "About ZORV Data Security (F12)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Shows the program's version and location, its documentation and the default folder of every dialog. "
        "Key: F12.")};
// Its caption is the same text as kExitCaption. The help covers all of Escape's cases: clear the
// list, leave the program, or close the archive.
inline constexpr ControlText kEscape = {
    QT_TRANSLATE_NOOP("MainWindow", "Exit [Esc]"),
    QT_TRANSLATE_NOOP("MainWindow", "Clear the list, close the archive or leave the program (Escape)"),
    QT_TRANSLATE_NOOP(
        "MainWindow",
        "Escape clears the list in files mode, or leaves the program when the list is empty; with an open archive "
        "it closes the archive. Key: Escape.")};

// Texts mode.
inline constexpr ControlText kGenerateKey = {
    QT_TRANSLATE_NOOP("MainWindow", "Generate key [Ck]"),
    QT_TRANSLATE_NOOP("MainWindow", "Make and save keys (Ctrl + K)"),
    QT_TRANSLATE_NOOP("MainWindow",
                      "Opens the key generation module on its own, to make keys and save them. Keys: Ctrl + K.")};
// The way back from texts mode to the list, on the same Ctrl + Tab as Texts.
inline constexpr ControlText kFiles = {
    QT_TRANSLATE_NOOP("MainWindow", "Files [C Tab]"), QT_TRANSLATE_NOOP("MainWindow", "Back to the list (Ctrl + Tab)"),
    QT_TRANSLATE_NOOP("MainWindow", "Shows the list of folders and files again. Keys: Ctrl + Tab.")};
// The name of the text pane.
inline constexpr const char* kTextPaneName = QT_TRANSLATE_NOOP("MainWindow", "Text pane");

// The counter fields under the list and their labels in each mode.
inline constexpr const char* kCounterHelp = QT_TRANSLATE_NOOP(
    "MainWindow",
    "How many folders and files are in this state, and the total size of the files. \"> \" means that some "
    "selected folders have not been analysed yet, so there is more than the number shows.");
// Six captions for four counter fields, so no mode can put all six on the labels at once.
inline constexpr const char* kCounterSelected = QT_TRANSLATE_NOOP("MainWindow", "Selected:");
inline constexpr const char* kCounterIgnored = QT_TRANSLATE_NOOP("MainWindow", "Ignored:");
inline constexpr const char* kCounterMarked = QT_TRANSLATE_NOOP("MainWindow", "Marked:");
inline constexpr const char* kCounterToAdd = QT_TRANSLATE_NOOP("MainWindow", "To add:");
inline constexpr const char* kCounterToOverwrite = QT_TRANSLATE_NOOP("MainWindow", "To overwrite:");
inline constexpr const char* kCounterToRemove = QT_TRANSLATE_NOOP("MainWindow", "To remove:");

// The list's menu.
inline constexpr const char* kMenuSelect = QT_TRANSLATE_NOOP("MainWindow", "Select");
// The right-click menu of a line uses these short captions, without the key in brackets.
inline constexpr const char* kMenuUnselect = QT_TRANSLATE_NOOP("MainWindow", "Unselect");
inline constexpr const char* kMenuSelectAll = QT_TRANSLATE_NOOP("MainWindow", "Select All");
inline constexpr const char* kMenuUnselectAll = QT_TRANSLATE_NOOP("MainWindow", "Unselect All");
inline constexpr const char* kMenuOverwrite = QT_TRANSLATE_NOOP("MainWindow", "Overwrite");
inline constexpr const char* kMenuRemove = QT_TRANSLATE_NOOP("MainWindow", "Remove");
inline constexpr const char* kMenuClear = QT_TRANSLATE_NOOP("MainWindow", "Clear");
inline constexpr const char* kMenuClearAll = QT_TRANSLATE_NOOP("MainWindow", "Clear All");

// The captions the list's state gives the Encrypt and Escape buttons come from the engine in
// English; these are all of them, so that the window shows them translated.
inline constexpr const char* kEncryptCaptions[] = {
    QT_TRANSLATE_NOOP("MainWindow", "Encrypt [C Ent]"),
    QT_TRANSLATE_NOOP("MainWindow", "Encrypt, Wipe [C Ent]"),
    QT_TRANSLATE_NOOP("MainWindow", "Compress, Encrypt [C Ent]"),
    QT_TRANSLATE_NOOP("MainWindow", "Compress, Encrypt, Wipe [C Ent]"),
};
// A caption the engine can give the Escape button. It is listed here so the window can show it
// translated.
inline constexpr const char* kListClearCaption = QT_TRANSLATE_NOOP("MainWindow", "Clear [Esc]");

// Captions of the Escape button.
inline constexpr const char* kExitCaption = QT_TRANSLATE_NOOP("MainWindow", "Exit [Esc]");
// Escape's caption when it closes an archive rather than leaving the program.
inline constexpr const char* kCloseCaption = QT_TRANSLATE_NOOP("MainWindow", "Close [Esc]");

// Questions of the Escape button.
inline constexpr const char* kRemoveIgnoredQuestion =
    QT_TRANSLATE_NOOP("MainWindow", "Files qualified for ignoring will be removed from list...");
// escapeInFilesMode asks this only when no line is ignored but some are selected. OK resets the
// window to an empty files mode.
inline constexpr const char* kClearListQuestion =
    QT_TRANSLATE_NOOP("MainWindow", "List with selected files will be cleared...");
// Escape's archive question is kCloseArchiveStart, then the archive's name, then one ending. The
// ending is the short one when nothing is planned, the decrypt one in decryption mode with lines
// to decrypt, and the update one otherwise. For an archive named backup with nothing planned, the
// question reads "Open archive backup will be closed...".
inline constexpr const char* kCloseArchiveStart = QT_TRANSLATE_NOOP("MainWindow", "Open archive ");
// The leading space separates the name from the ending, since the parts are joined without one. A
// translation has to keep it.
inline constexpr const char* kCloseArchiveShortEnd = QT_TRANSLATE_NOOP("MainWindow", " will be closed...");
// Chosen in decryption mode when at least one line is counted as to be decrypted.
inline constexpr const char* kCloseArchiveDecryptEnd =
    QT_TRANSLATE_NOOP("MainWindow", " will be closed. To decrypt selected files press Cancel and then Decrypt");
// Chosen in update mode when some entry is planned for removal or overwrite or some line is
// selected.
inline constexpr const char* kCloseArchiveUpdateEnd =
    QT_TRANSLATE_NOOP("MainWindow", " will be closed. To update selected files press Cancel and then Update");

// showNote passes this to the port's ShowInformation when the Note command runs.
inline constexpr const char* kWipeNote = QT_TRANSLATE_NOOP(
    "MainWindow",
    "NOTE: Original files should be wiped after they were encrypted. Deleting a file only removes its name from "
    "its folder; its content stays on the disk and can be recovered. Wiping writes pseudo-random data over the "
    "file's sectors (as many times as the number of wipe rounds says), replaces its name by random names and "
    "only then removes the file. 1 round is enough to stop recovery by software; against analysis in a "
    "laboratory up to 10 rounds (35 by some sources) are recommended.");

} // namespace zorv::mainwindow
