/*
 * Holds the user-visible strings of the save-archive window as plain C strings marked with
 * QT_TRANSLATE_NOOP. The strings are translated only when shown, through shown or shownString, in
 * the context kContext. Because every mark repeats the literal context "SaveArchiveWindow", it
 * must stay equal to kContext or the lookups miss their translations. The window pairs each
 * caption with a hint and a help text, and it indexes the filter table by ArchiveFilter and the
 * preset table by drop-down row.
 */
#pragma once

#include <QtGlobal>

#include "ui/Translation.h"

// The texts of the save-archive window: captions, presets, hints and help texts.

namespace zorv::save_archive_texts {

// The translation context of every text below, and the text as the person reads it.
inline constexpr const char* kContext = "SaveArchiveWindow";
// Translates a marked text for a Qt widget, using the shared context.
inline QString shown(const char* text)
{
    return shownText(kContext, text);
}
// Same lookup as shown, returned as std::string for message boxes, which take std::string.
inline std::string shownString(const char* text)
{
    return zorv::shownString(kContext, text);
}

inline constexpr const char* kCaption = QT_TRANSLATE_NOOP("SaveArchiveWindow", " Save archive");
inline constexpr const char* kNameLabel = QT_TRANSLATE_NOOP("SaveArchiveWindow", "Archive name:");
inline constexpr const char* kSelectFileCaption = QT_TRANSLATE_NOOP("SaveArchiveWindow", "Select file [Ins]");
inline constexpr const char* kSizeLabel =
    QT_TRANSLATE_NOOP("SaveArchiveWindow", "Split archive into files of maximum size:");
inline constexpr const char* kUnitLabel = QT_TRANSLATE_NOOP("SaveArchiveWindow", "MB");
// Not marked for translation: it is a number the window reads with fromLatin1. prepareForShowing
// overwrites it from the stored volume size before the window is seen.
inline constexpr const char* kInitialSize = "100";
inline constexpr const char* kFileSystemLine = QT_TRANSLATE_NOOP("SaveArchiveWindow", "File system on drive");
inline constexpr const char* kFreeSpaceLine = QT_TRANSLATE_NOOP("SaveArchiveWindow", "Free space on drive");
// Also unmarked. It appears as the file-system and free-space value whenever the drive is unknown,
// and it is stored in the window's std::string m_fileSystemName.
inline constexpr const char* kUnknownValue = "--";
inline constexpr const char* kCommentLabel = QT_TRANSLATE_NOOP("SaveArchiveWindow", "Comment:");
inline constexpr const char* kSelfDecryptingCaption =
    QT_TRANSLATE_NOOP("SaveArchiveWindow", "Create self-decrypting archive in EXE file");
// setKeyStatus shows one of these two lines in bold next to the buttons, or hides the line
// entirely.
inline constexpr const char* kKeyVerified = QT_TRANSLATE_NOOP("SaveArchiveWindow", "Key verification successful");
inline constexpr const char* kKeyVerificationAborted =
    QT_TRANSLATE_NOOP("SaveArchiveWindow", "Key verification aborted");
// setPurpose swaps the accept button between these two captions; the help text stays the same for
// both.
inline constexpr const char* kEncryptCaption = QT_TRANSLATE_NOOP("SaveArchiveWindow", " Encrypt [C Ent]");
inline constexpr const char* kUpdateCaption = QT_TRANSLATE_NOOP("SaveArchiveWindow", " Update [C Ent]");
inline constexpr const char* kAcceptHint = QT_TRANSLATE_NOOP("SaveArchiveWindow", "Ctrl + Enter");
inline constexpr const char* kCancelCaption = QT_TRANSLATE_NOOP("SaveArchiveWindow", "Cancel [Esc]");
inline constexpr const char* kCancelHint = QT_TRANSLATE_NOOP("SaveArchiveWindow", "Esc");
// Shown when copying the comment out of the field fails for lack of memory, after which the window
// rejects itself.
inline constexpr const char* kCommentMemoryError =
    QT_TRANSLATE_NOOP("SaveArchiveWindow", "Memory allocation error. Encryption cannot proceed");

inline constexpr const char* kDialogTitle = QT_TRANSLATE_NOOP("SaveArchiveWindow", "Select file for the archive");
// In the order of ArchiveFilter.
inline constexpr const char* kDialogFilters[] = {
    QT_TRANSLATE_NOOP("SaveArchiveWindow", "Standard ZORV archives (*.dat *.DAT)"),
    QT_TRANSLATE_NOOP("SaveArchiveWindow", "Self-decrypting archives (*.exe *.EXE)"),
    QT_TRANSLATE_NOOP("SaveArchiveWindow", "All files (*)"),
};

// A size preset: shown is the translated drop-down label, and value is the text placed in the size
// field and then parsed like typed input.
struct Preset {
    const char* shown;
    const char* value;
};

// The rows are added to the drop-down in this order, so a row index selects the same element here;
// applyPreset checks the index against std::size of this array. The last value is "No Limit", the
// one text that parseSizeField leaves as it was typed.
inline constexpr Preset kPresets[] = {
    {QT_TRANSLATE_NOOP("SaveArchiveWindow", "1.44 MB  (floppy) "), "1.44"},
    {QT_TRANSLATE_NOOP("SaveArchiveWindow", "700  MB  (CD)"), "700.00"},
    {QT_TRANSLATE_NOOP("SaveArchiveWindow", "800  MB  (CD)"), "800.00"},
    {QT_TRANSLATE_NOOP("SaveArchiveWindow", "4.7   GB  (DVD)"), "4700.00"},
    {QT_TRANSLATE_NOOP("SaveArchiveWindow", "9.4   GB  (DVD)"), "9400.00"},
    {QT_TRANSLATE_NOOP("SaveArchiveWindow", "17    GB  (DVD)"), "17000.00"},
    {QT_TRANSLATE_NOOP("SaveArchiveWindow", "2.1   GB  (max FAT)"), "2100.00"},
    {QT_TRANSLATE_NOOP("SaveArchiveWindow", "4.2   GB  (max FAT32)  "), "4200.00"},
    {QT_TRANSLATE_NOOP("SaveArchiveWindow", "No Limit"), "No Limit"},
};

// The name, select-file and size help texts end with the same multifile explanation. Each is one
// literal so that it is extracted and translated as a whole.
inline constexpr const char* kNameHelp = QT_TRANSLATE_NOOP(
    "SaveArchiveWindow",
    "Specifies location and name of the created archive, e.g. C:\\MY DOCUMENTS\\ARCH1.DAT."
    " If the archive is multifile (selected maximum size of a single file of the archive is lower than the total "
    "size of the archive), the consecutive files will be created according to a scheme ARCH1.DATx, where "
    "x=1,2,3,... When opening the archive (\"Open\" button in the application's main window) all files of a "
    "multifile archive (e.g. main file ARCH1.DAT and remaining files ARCH1.DAT1, ARCH1.DAT2) must be in the same "
    "folder.");
inline constexpr const char* kSelectFileHelp = QT_TRANSLATE_NOOP(
    "SaveArchiveWindow",
    "Opens file browsing window to select location and name of the created "
    "archive, e.g. C:\\MY DOCUMENTS\\ARCH1.DAT."
    " If the archive is multifile (selected maximum size of a single file of the archive is lower than the total "
    "size of the archive), the consecutive files will be created according to a scheme ARCH1.DATx, where "
    "x=1,2,3,... When opening the archive (\"Open\" button in the application's main window) all files of a "
    "multifile archive (e.g. main file ARCH1.DAT and remaining files ARCH1.DAT1, ARCH1.DAT2) must be in the same "
    "folder.");
inline constexpr const char* kSizeHelp = QT_TRANSLATE_NOOP(
    "SaveArchiveWindow",
    "Specifies maximum size of a single file of the archive. This function allows to split archives into files of "
    "selected maximum size so that it was easy e.g. to copy them on CDs."
    " If the archive is multifile (selected maximum size of a single file of the archive is lower than the total "
    "size of the archive), the consecutive files will be created according to a scheme ARCH1.DATx, where "
    "x=1,2,3,... When opening the archive (\"Open\" button in the application's main window) all files of a "
    "multifile archive (e.g. main file ARCH1.DAT and remaining files ARCH1.DAT1, ARCH1.DAT2) must be in the same "
    "folder.");

inline constexpr const char* kCancelHelp =
    QT_TRANSLATE_NOOP("SaveArchiveWindow", "Closes the Save archive window. Encryption will not proceed.");
inline constexpr const char* kAcceptHelp = QT_TRANSLATE_NOOP(
    "SaveArchiveWindow", "Accepts selection of location and name of the created archive. Encryption will proceed.");
// describeControls gives this text to both the free-space label and its value, so either one shows
// the same help.
inline constexpr const char* kFreeSpaceHelp = QT_TRANSLATE_NOOP(
    "SaveArchiveWindow",
    "Shows the amount of free space on the disk on which the archive is to be created. The amount of free disk space "
    "should be higher than the archive size. Before starting encryption the application automatically checks, "
    "whether there is enough free disk space to create archive. The application also warns when after creating the "
    "archive there would be little free space left on the disk (less than 50 MB). Leaving low amount of free disk "
    "space could disturb the operating system.");
// Likewise shared by the file-system label and its value.
inline constexpr const char* kFileSystemHelp = QT_TRANSLATE_NOOP(
    "SaveArchiveWindow",
    "Shows file system on the drive on which the archive is to be created. The file system (e.g. FAT32, NTFS) "
    "determines the maximum size of a single file on this drive. The NTFS file system allows to create files with "
    "size limited only by the amount of free space available on disk, while e.g. in the FAT32 file system a single "
    "file cannot be larger than 4.2 GB.");
// Help for the comment label and the comment field.
inline constexpr const char* kCommentHelp = QT_TRANSLATE_NOOP(
    "SaveArchiveWindow",
    "Allows to input a text comment to the archive. In the comment any additional information about the archive can "
    "be saved. The comment can be read after opening the archive (\"Open\" button in the application's main window) "
    "and then using the \"Archive info\" button. The comment can be empty. The comment is stored in archive fully "
    "encrypted.");
// Help for the self-decrypting checkbox; ticking or unticking it also switches the name's
// extension between .exe and .dat.
inline constexpr const char* kSelfDecryptingHelp = QT_TRANSLATE_NOOP(
    "SaveArchiveWindow",
    "Specifies whether a self-decrypting archive is created. Such archive is an EXE file (an application) which can "
    "be open and decrypted without the ZORV Data Security application. A self-decrypting archive can also be "
    "decrypted and updated using the ZORV Data Security application - just as a standard archive - after opening the "
    "archive with the \"Open\" button in the application's main window. A standard archive can be transformed into a "
    "self-decrypting one and vice versa by using the \"Open for update\" button when opening the archive and then "
    "pressing the \"Update\" button.");

} // namespace zorv::save_archive_texts
