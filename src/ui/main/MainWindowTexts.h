#pragma once

// Every text of the main window in one place: captions, frame captions, column titles,
// hints, right-click help and the window's own questions.

namespace zorv::mainwindow {

// What one control says: its caption, its hint and its right-click help.
struct ControlText {
    const char* caption;
    const char* hint;
    const char* help;
};

inline constexpr const char* kTitle = "ZORV Data Security";

inline constexpr const char* kFilesFrame = " Folders and Files to Encrypt of Wipe ";
inline constexpr const char* kDecryptionFrame = " Folders and Files to Decrypt ";
inline constexpr const char* kUpdateFrame = " Folders and Files to Update in Archive ";
inline constexpr const char* kTextsFrame = " Text to Encrypt or Decrypt ";

inline constexpr const char* kNameColumn = "Folder / File Name";
inline constexpr const char* kSizeColumn = "Size";
inline constexpr const char* kLocationColumn = "Location";

inline constexpr const char* kListName = "List of folders and files";
inline constexpr const char* kListHelp =
    "The folders and files of the current job. Enter or a double click opens a folder, and the line \" . .\" "
    "goes back up. Space, Delete, Backspace and their Ctrl combinations change what is planned for the chosen "
    "lines or for the whole list; a right click on a line offers the same commands. The picture left of each "
    "name shows what is planned for it.";

// Files mode.
inline constexpr ControlText kFilesUnselect = {
    "Unselect [Del]", "Unselect the chosen folders and files (Delete or Backspace)",
    "Qualifies the chosen folders and files, with everything inside them, for ignoring: they are neither "
    "encrypted nor wiped. Keys: Delete or Backspace."};
inline constexpr ControlText kFilesSelect = {
    "Select [Spc]", "Select the chosen folders and files (Space)",
    "Qualifies the chosen folders and files, with everything inside them, for encryption or wiping. Key: Space."};
inline constexpr ControlText kFilesSelectAll = {
    "Select All [C Spc]", "Select every folder and file on the list (Ctrl + Space)",
    "Qualifies every folder and file on the list for encryption or wiping. Keys: Ctrl + Space."};
inline constexpr ControlText kFilesUnselectAll = {
    "Unselect All [C Del]", "Unselect every folder and file on the list (Ctrl + Delete)",
    "Qualifies every folder and file on the list for ignoring. Escape then offers to take the ignored items off "
    "the list. Keys: Ctrl + Delete or Ctrl + Backspace."};
inline constexpr ControlText kEncrypt = {
    "Encrypt [C Ent]", "Encrypt the selected folders and files into an archive (Ctrl + Enter)",
    "Encrypts the selected folders and files into a new archive, compressed first when \"Compress\" is checked, "
    "and wipes the originals afterwards when \"Wipe\" is checked. Keys: Ctrl + Enter."};
inline constexpr ControlText kWipeButton = {
    "Wipe [CS Ent]", "Wipe the selected files unrecoverably (Ctrl + Shift + Enter)",
    "Overwrites the selected files with pseudo-random data in the chosen number of wipe rounds, replaces their "
    "names by random names and deletes them; selected folders left empty are removed the same way. Wiped files "
    "cannot be recovered. Keys: Ctrl + Shift + Enter."};

// Decryption mode.
inline constexpr ControlText kDecryptionSelect = {
    "Select [Spc]", "Mark the chosen archive entries for decryption (Space)",
    "Marks the chosen folders and files of the archive, with everything inside them, for decryption. Key: Space."};
inline constexpr ControlText kDecryptionUnselect = {
    "Unselect [Del]", "Take the mark off the chosen archive entries (Delete or Backspace)",
    "Takes the decryption mark off the chosen folders and files of the archive. Keys: Delete or Backspace."};
inline constexpr ControlText kDecryptionSelectAll = {
    "Select All [C Spc]", "Mark the whole archive for decryption (Ctrl + Space)",
    "Marks every folder and file of the archive for decryption. Keys: Ctrl + Space."};
inline constexpr ControlText kDecryptionUnselectAll = {
    "Unselect All [C Del]", "Take every mark off (Ctrl + Delete)",
    "Takes the decryption mark off every folder and file of the archive. Keys: Ctrl + Delete or Ctrl + Backspace."};
inline constexpr ControlText kDecrypt = {
    "Decrypt [C Ent]", "Decrypt the marked entries (Ctrl + Enter)",
    "Decrypts the marked folders and files of the open archive to their original places or to a chosen folder, "
    "or only verifies that they decrypt correctly. Keys: Ctrl + Enter."};
inline constexpr ControlText kArchiveInfo = {
    "Archive info [Ci]", "Show information about the open archive (Ctrl + I)",
    "Shows the open archive's file, kind, volumes, sizes, compression and comment. Keys: Ctrl + I."};

// Update mode.
inline constexpr ControlText kUpdateRemove = {
    "Remove [Del]", "Remove the chosen entries from the archive (Delete)",
    "Plans the chosen archive entries, with everything inside them, for removal from the archive, and new "
    "entries for ignoring. Ctrl + Delete does this for the whole list. Key: Delete."};
inline constexpr ControlText kUpdateOverwrite = {
    "Overwrite [Spc]", "Overwrite the chosen entries from the disk (Space)",
    "Plans the chosen archive entries to be overwritten by the files of the same name on the disk. Ctrl + Space "
    "does this for the whole list. Key: Space."};
inline constexpr ControlText kUpdateClear = {
    "Clear [Bsp]", "Plan nothing for the chosen entries (Backspace)",
    "Takes every plan off the chosen entries: archive entries stay as they are, new entries are added. "
    "Key: Backspace."};
inline constexpr ControlText kUpdateClearAll = {
    "Clear All [C Bsp]", "Plan nothing for the whole list (Ctrl + Backspace)",
    "Takes every plan off the whole list: archive entries stay as they are, new entries are added. "
    "Keys: Ctrl + Backspace."};
inline constexpr ControlText kUpdate = {
    "Update [C Ent]", "Write the archive anew with the planned changes (Ctrl + Enter)",
    "Writes the open archive anew: entries planned for removal are left out, overwritten and new files are taken "
    "from the disk, every other entry is copied unchanged. Keys: Ctrl + Enter."};
inline constexpr ControlText kDeleteArchive = {
    "Delete [Cd]", "Delete the open archive (Ctrl + D)",
    "Deletes every volume of the open archive after two confirmations. Keys: Ctrl + D."};

// Below the list.
inline constexpr ControlText kAddFiles = {
    " Add files [Ins]", "Choose folders and files to put on the list (Insert)",
    "Opens the folder and file selection window, where folders and files are put on the list: to be encrypted "
    "or wiped in files mode, to be added to the open archive in update mode. Key: Insert."};
inline constexpr ControlText kOpenArchive = {
    " Open [C Ins]", "Open an archive (Ctrl + Insert)",
    "Opens an encrypted archive with its keys, for decryption or for update. Keys: Ctrl + Insert."};
inline constexpr ControlText kTexts = {
    "Texts [C Tab]", "Encrypt or decrypt a text (Ctrl + Tab)",
    "Shows the text pane, where a text is encrypted into a message for e-mail or a message is decrypted. "
    "\"Files [C Tab]\" comes back here. Keys: Ctrl + Tab."};
inline constexpr ControlText kCompress = {
    "Compress", "Compress the files before they are encrypted",
    "When checked, each file is compressed before it is encrypted. For an open archive this is the archive's own "
    "setting and cannot be changed."};
inline constexpr ControlText kWipeAfter = {
    "Wipe", "Wipe the original files after they are encrypted",
    "When checked, the files that were encrypted correctly are wiped afterwards in the chosen number of wipe "
    "rounds."};
inline constexpr ControlText kWipeRounds = {
    "Wipe rounds:", "How many times each file is overwritten (1 to 99)",
    "How many times each wiped file is overwritten with pseudo-random data and renamed before it is deleted. "
    "Choose a number from the list or type one from 1 to 99 and press Enter."};
inline constexpr ControlText kNote = {"NOTE [F1]", "Why and how files are wiped (F1)",
                                      "Shows a note on wiping files. Key: F1."};
inline constexpr ControlText kAbout = {
    "About [F12]", "About ZORV Data Security (F12)",
    "Shows the program's version and location, its documentation and the default folder of every dialog. "
    "Key: F12."};
inline constexpr ControlText kEscape = {
    "Exit [Esc]", "Clear the list, close the archive or leave the program (Escape)",
    "Escape clears the list in files mode, or leaves the program when the list is empty; with an open archive "
    "it closes the archive. Key: Escape."};

// Texts mode.
inline constexpr ControlText kGenerateKey = {
    "Generate key [Ck]", "Make and save keys (Ctrl + K)",
    "Opens the key generation module on its own, to make keys and save them. Keys: Ctrl + K."};
inline constexpr ControlText kFiles = {"Files [C Tab]", "Back to the list (Ctrl + Tab)",
                                       "Shows the list of folders and files again. Keys: Ctrl + Tab."};
inline constexpr const char* kTextPaneName = "Text pane";

// The counter fields under the list and their labels in each mode.
inline constexpr const char* kCounterHelp =
    "How many folders and files are in this state, and the total size of the files. \"> \" means that some "
    "selected folders have not been analysed yet, so there is more than the number shows.";
inline constexpr const char* kCounterSelected = "Selected:";
inline constexpr const char* kCounterIgnored = "Ignored:";
inline constexpr const char* kCounterMarked = "Marked:";
inline constexpr const char* kCounterToAdd = "To add:";
inline constexpr const char* kCounterToOverwrite = "To overwrite:";
inline constexpr const char* kCounterToRemove = "To remove:";

// The list's menu.
inline constexpr const char* kMenuSelect = "Select";
inline constexpr const char* kMenuUnselect = "Unselect";
inline constexpr const char* kMenuSelectAll = "Select All";
inline constexpr const char* kMenuUnselectAll = "Unselect All";
inline constexpr const char* kMenuOverwrite = "Overwrite";
inline constexpr const char* kMenuRemove = "Remove";
inline constexpr const char* kMenuClear = "Clear";
inline constexpr const char* kMenuClearAll = "Clear All";

// Captions of the Escape button.
inline constexpr const char* kExitCaption = "Exit [Esc]";
inline constexpr const char* kCloseCaption = "Close [Esc]";

// Questions of the Escape button.
inline constexpr const char* kRemoveIgnoredQuestion = "Files qualified for ignoring will be removed from list...";
inline constexpr const char* kClearListQuestion = "List with selected files will be cleared...";
inline constexpr const char* kCloseArchiveStart = "Open archive ";
inline constexpr const char* kCloseArchiveShortEnd = " will be closed...";
inline constexpr const char* kCloseArchiveDecryptEnd =
    " will be closed. To decrypt selected files press Cancel and then Decrypt";
inline constexpr const char* kCloseArchiveUpdateEnd =
    " will be closed. To update selected files press Cancel and then Update";

inline constexpr const char* kWipeNote =
    "NOTE: Original files should be wiped after they were encrypted. Deleting a file only removes its name from "
    "its folder; its content stays on the disk and can be recovered. Wiping writes pseudo-random data over the "
    "file's sectors (as many times as the number of wipe rounds says), replaces its name by random names and "
    "only then removes the file. 1 round is enough to stop recovery by software; against analysis in a "
    "laboratory up to 10 rounds (35 by some sources) are recommended.";

} // namespace zorv::mainwindow
