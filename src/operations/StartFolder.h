#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorv {

class ApplicationContext;

inline constexpr std::string_view kStartFolderFileName = "start-folder.txt";

// The full name of start-folder.txt in the configuration folder (just the file name when
// there is no configuration folder).
std::string StartFolderFilePath();

// The first line of start-folder.txt, or nothing when the file cannot be opened or read.
std::optional<std::string> ReadStartFolderLine(const std::string& filePath);

// The default folder for a start: the folder named by the line when it exists, otherwise
// the home folder, otherwise "/". Kept without a trailing slash ("/" stays "/").
std::string ChooseDefaultFolder(const std::optional<std::string>& line);

// Reads start-folder.txt and makes its folder (or the fallback) the default folder of
// every dialog.
void LoadDefaultFolder(ApplicationContext& context, const std::string& filePath);

// Makes folder the default folder of every dialog: the context keeps it and the proposed
// name of a new archive follows it.
void ApplyDefaultFolder(ApplicationContext& context, std::string folder);

// What became of a folder the user typed or chose as the new default folder.
enum class DefaultFolderChange { Changed, NotAFolder, CannotCreate, CannotWrite };

struct DefaultFolderResult {
    DefaultFolderChange change = DefaultFolderChange::Changed;
    std::string message; // for the three failures: the error text to show
};

// Normalises text, checks that it names a folder, writes it as the only line of a fresh
// start-folder.txt and, only when all of that worked, applies it. On a failure nothing
// changes and the result carries the message for the user.
DefaultFolderResult ChangeDefaultFolder(ApplicationContext& context, std::string_view text,
                                        const std::string& filePath);

// Where each file dialog of the program starts and what name it proposes.
enum class FileDialog {
    OpenTextFile, // main window
    OpenArchive,  // main window
    SaveTextFile, // main window
    OpenKeyFile,  // key generation module
    SaveKeyFile,  // key generation module
    InputKeyFile, // key input window
    SaveArchive,  // save-archive window
};

struct FileDialogStart {
    std::string folder;       // the folder the dialog opens in
    std::string proposedName; // the name in its name field: a bare name, or a full path for save dialogs
};

FileDialogStart FileDialogStartFor(FileDialog dialog, const std::string& defaultFolder);

} // namespace zorv
