#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "platform/NewFileAccess.h"
#include "platform/Result.h"

namespace zorv {

// What stands at a name in a folder. A symbolic link is reported as a link, never as
// what it points to, so that a folder walk cannot loop or leave its selection.
enum class EntryKind {
    File,         // a regular file
    Folder,       // a real folder
    LinkToFile,   // a symbolic link to a regular file
    LinkToFolder, // a symbolic link to a folder
    BrokenLink,   // a symbolic link to nothing (or to something that cannot be examined)
    Other,        // a device, pipe, socket, or a link to one
};

struct FolderEntry {
    std::string name; // the name alone, no folder part
    EntryKind kind = EntryKind::File;
    std::int64_t size = 0; // regular files and links to them: the file's size; else 0

    bool isFolder() const { return kind == EntryKind::Folder; }
    bool isLink() const
    {
        return kind == EntryKind::LinkToFile || kind == EntryKind::LinkToFolder || kind == EntryKind::BrokenLink;
    }
};

// Renames a file, folder or link (never what a link points to). An existing target is
// never replaced: the call fails with EEXIST, so that a random new name cannot destroy
// another file.
std::error_code renamePath(const std::string& from, const std::string& to);
// The same for two names relative to one open folder (AT_FDCWD: the working folder).
std::error_code renamePathIn(int folder, const std::string& from, const std::string& to);

// Renames a file or link, replacing what stands at the target in the same step: at every
// moment the target names either the old or the new file. Counts as a rename for faults.
std::error_code replacePath(const std::string& from, const std::string& to);

// Gives an existing file a second name (a hard link); the target must not exist. File
// systems without hard links answer EPERM or ENOTSUP. Counts as a rename for faults.
std::error_code linkPath(const std::string& existing, const std::string& newName);

// Random lower-case hex digits from the system's random source ("" when it fails), for
// names that must not collide with other names.
std::string randomHexDigits(std::size_t count);

// Deletes a file or a link (not its target); folders are refused (EISDIR).
std::error_code deleteFile(const std::string& path);
// The same for a name relative to an open folder (AT_FDCWD: the working folder).
std::error_code deleteFileIn(int folder, const std::string& name);

// A folder whose files are worked on one after another by their names: it is opened once,
// so that each file is reached without its whole path being looked up again, and the place
// the folder's path led to cannot change from one file to the next. Where the folder cannot
// be opened the names are given with the folder's path in front, from the working folder.
class FolderPlace {
public:
    static constexpr int kWorkingFolder = -100; // AT_FDCWD, without the system's header here

    FolderPlace() = default;
    ~FolderPlace();
    FolderPlace(const FolderPlace&) = delete;
    FolderPlace& operator=(const FolderPlace&) = delete;

    // Works in folder (ending with '/') from now on; the same folder stays open.
    void enter(std::string_view folder);
    // For the *In calls: the open folder, or AT_FDCWD.
    int descriptor() const { return m_descriptor; }
    // What names a file of the folder in the *In calls: the name alone when the folder is
    // open, else the folder's path and the name. Valid until the next call.
    const std::string& name(std::string_view name);
    // What stands before a name in the *In calls: "" when the folder is open, else its path.
    std::string_view prefix() const { return m_descriptor >= 0 ? std::string_view() : std::string_view(m_folder); }

private:
    void close();

    std::string m_folder;
    std::string m_name;
    int m_descriptor = kWorkingFolder;
};

// Creates a folder together with every missing parent; an existing folder is success,
// anything else standing in the way is ENOTDIR (or EEXIST). Every folder made gets the
// permissions access gives; existing ones keep theirs.
std::error_code createFolders(const std::string& path, NewFileAccess access = NewFileAccess::Umask);

// Removes an empty folder (ENOTEMPTY otherwise); a link to a folder is refused (ENOTDIR).
std::error_code removeFolder(const std::string& path);

// The entries of a folder without "." and "..", ordered by the bytes of their names.
Result<std::vector<FolderEntry>> listFolder(const std::string& path);

// What stands at a path, a link at its end not followed.
struct PathStatus {
    bool exists = false;
    bool link = false;
    bool folder = false;
    std::int64_t size = 0; // of a file; 0 for anything else
};
PathStatus pathStatus(const std::string& path);

// Something stands at path (a dangling link counts).
bool pathExists(const std::string& path);
// path is a folder or a link to one.
bool isFolder(const std::string& path);
// path is a symbolic link, whatever it points to.
bool isSymlink(const std::string& path);
// The size of the file at path (a link is followed); EISDIR for a folder.
Result<std::int64_t> fileSize(const std::string& path);

} // namespace zorv
