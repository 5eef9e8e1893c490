#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "keys/files/KeyFileFormat.h"
#include "keys/files/KeyFileSaveReport.h"
#include "platform/DriveInfo.h"
#include "platform/Result.h"

namespace zorv {

class Interaction;

// What the save asks the system about its target; tests put a removable drive or a
// nearly full one in place of the real ones.
struct KeyFileDrives {
    std::function<Result<DriveInfo>(const std::string& path)> driveOf = &driveInfo;
    std::function<Result<std::int64_t>(const std::string& path)> freeSpaceOf = &freeSpace;
};

struct KeySaveRequest {
    std::string_view keyText;              // the current key; read, never changed
    std::string_view fileName;             // as the "Key file:" field shows it
    int copies = kDefaultKeyFileCopies;    // 1..999
    int spacingKB = kDefaultCopySpacingKB; // 0..99,999
    bool withHeader = true;
    KeyFileDrives drives;
};

enum class KeySaveOutcome {
    NoKeyText,      // nothing to save; said so
    NoFileName,     // no name given; said so
    KeyTooLong,     // more than 155 characters do not fit in a key block; said so
    Declined,       // the user did not confirm the save
    NotEnoughSpace, // the user did not ignore the lack of free space
    NameIsFolder,   // a folder has the chosen name
    FileKept,       // a file of the chosen name exists and the user kept it
    FolderMissing,  // the user did not let the missing folder be created
    FolderNotCreated,
    ListRefused, // saved-keys.txt could not be opened and the user broke off
    NoneSaved,   // every copy failed
    PartlySaved,
    Saved, // every planned copy was saved
};

struct KeySaveResult {
    KeySaveOutcome outcome = KeySaveOutcome::NoKeyText;
    int saved = 0;
    // Status of every planned copy, copy 1 first; empty when the saving did not start.
    std::vector<KeyCopyStatus> copies;
    // The "Key file:" field is emptied (and with focusFileName gets the focus) so that the
    // user chooses again.
    bool clearFileName = false;
    bool focusFileName = false;

    // The key input window's load dialog then points at the chosen file.
    bool anySaved() const { return saved > 0; }
};

// Saves the key text as copies of a key file (the chosen name, then NAME_1.EXT, NAME_2.EXT,
// ...), asking and reporting everything through port: the confirmation, free space, an
// existing file or folder, a missing folder, each copy's failures with Retry, Continue and
// Break, the break button, the summary, the read-back of copies on a removable disk and the
// final report. Copies on a hard drive are listed in saved-keys.txt in the configuration
// folder. The key block, the spacing block and every file name are wiped on every path.
KeySaveResult saveKeyFiles(const KeySaveRequest& request, Interaction& port);

} // namespace zorv
