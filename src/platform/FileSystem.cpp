/*
 * Handles renames, links, deletes, folder creation and removal, folder listing, quick path checks
 * and random hex names. FolderPlace keeps one open folder descriptor for the *At functions, and it
 * falls back to AT_FDCWD when nothing is open. Each counted operation first asks plannedFault.
 * pathStatus, pathExists, isFolder, isSymlink and makeOneFolder's retries are not counted, and
 * they make no fault checks.
 */
#include "platform/FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

#include "platform/SecureWipe.h"
#include "platform/detail/SystemError.h"

namespace zorv {

using detail::errorFromErrno;
using detail::lastSystemError;
using detail::plannedFault;

namespace {

struct DirectoryCloser {
    void operator()(DIR* directory) const { ::closedir(directory); }
};

// Follows the link (flags 0). A target that cannot be looked at counts as broken. Size is set only
// for a link to a regular file.
EntryKind kindOfLinkTarget(int folder, const char* name, std::int64_t& size)
{
    struct stat target {};
    if (::fstatat(folder, name, &target, 0) != 0) {
        return EntryKind::BrokenLink;
    }
    if (S_ISDIR(target.st_mode)) {
        return EntryKind::LinkToFolder;
    }
    if (S_ISREG(target.st_mode)) {
        size = static_cast<std::int64_t>(target.st_size);
        return EntryKind::LinkToFile;
    }
    return EntryKind::Other;
}

mode_t folderMode(NewFileAccess access)
{
    return access == NewFileAccess::OwnerOnly ? 0700 : 0777;
}

// mkdir for one level; an existing folder counts as made.
std::error_code makeOneFolder(const std::string& path, mode_t mode)
{
    // Errno is saved before stat can overwrite it. If anything already stands at the path, that
    // decides the answer: a folder counts as made, covering EEXIST and a folder made meanwhile by
    // someone else, and anything else gives ENOTDIR.
    if (::mkdir(path.c_str(), mode) == 0) {
        return {};
    }
    const int error = errno;
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
        return S_ISDIR(status.st_mode) ? std::error_code{} : errorFromErrno(ENOTDIR);
    }
    return errorFromErrno(error);
}

} // namespace

std::error_code renamePath(const std::string& from, const std::string& to)
{
    return renamePathIn(AT_FDCWD, from, to);
}

std::error_code renamePathIn(int folder, const std::string& from, const std::string& to)
{
    if (auto fault = plannedFault(FileOperation::Rename)) {
        return fault;
    }
    if (::renameat2(folder, from.c_str(), folder, to.c_str(), RENAME_NOREPLACE) == 0) {
        return {};
    }
    // Any other failure, such as EEXIST from the target, is returned as it is.
    if (errno != EINVAL && errno != ENOSYS) {
        return lastSystemError();
    }
    // File systems that cannot refuse to replace on their own (some network ones):
    // check first, accepting the small window between the check and the rename.
    struct stat status {};
    // AT_SYMLINK_NOFOLLOW makes even a dangling link at the target count as present.
    if (::fstatat(folder, to.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        return errorFromErrno(EEXIST);
    }
    return ::renameat(folder, from.c_str(), folder, to.c_str()) == 0 ? std::error_code{} : lastSystemError();
}

std::error_code replacePath(const std::string& from, const std::string& to)
{
    if (auto fault = plannedFault(FileOperation::Rename)) {
        return fault;
    }
    // Plain rename, so an existing target is replaced; it counts as a Rename for fault injection.
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code{} : lastSystemError();
}

std::error_code linkPath(const std::string& existing, const std::string& newName)
{
    if (auto fault = plannedFault(FileOperation::Rename)) {
        return fault;
    }
    // A hard link also counts as a Rename fault kind.
    return ::link(existing.c_str(), newName.c_str()) == 0 ? std::error_code{} : lastSystemError();
}

namespace {

// Random bytes are asked of the system a block at a time: names for many small files would
// otherwise cost a system call each. Each thread has its own block, so nothing is shared.
class RandomBytePool {
public:
    // Fills target, or returns false when the system gives no random bytes.
    bool take(unsigned char* target, std::size_t count)
    {
        for (std::size_t done = 0; done < count;) {
            if (m_next == m_filled && !refill())
                return false;
            // getrandom may fill less than the whole block, so m_filled, not the array size,
            // bounds what can be handed out.
            const std::size_t step = std::min(count - done, m_filled - m_next);
            std::memcpy(target + done, m_bytes.data() + m_next, step);
            std::memset(m_bytes.data() + m_next, 0, step); // a byte handed out is not kept
            m_next += step;
            done += step;
        }
        return true;
    }

private:
    bool refill()
    {
        for (;;) {
            const ssize_t got = ::getrandom(m_bytes.data(), m_bytes.size(), 0);
            if (got < 0 && errno == EINTR)
                continue;
            // Zero bytes counts as failure, which keeps take from looping for ever.
            if (got <= 0)
                return false;
            m_filled = static_cast<std::size_t>(got);
            m_next = 0;
            return true;
        }
    }

    std::array<unsigned char, 4096> m_bytes{};
    std::size_t m_filled = 0;
    std::size_t m_next = 0;
};

} // namespace

std::string randomHexDigits(std::size_t count)
{
    thread_local RandomBytePool pool;
    // Each random byte gives two digits. Example: count 5 reads 3 bytes and uses the high and low
    // nibble of the first two and the high nibble of the third. An empty string means no random
    // bytes were available.
    std::string bytes((count + 1) / 2, '\0');
    if (!pool.take(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size()))
        return {};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i / 2]);
        text += kDigits[i % 2 == 0 ? byte >> 4 : byte & 0x0f];
    }
    return text;
}

std::error_code deleteFile(const std::string& path)
{
    return deleteFileIn(AT_FDCWD, path);
}

std::error_code deleteFileIn(int folder, const std::string& name)
{
    if (auto fault = plannedFault(FileOperation::Delete)) {
        return fault;
    }
    // Flags 0, so a folder is not removed here and the call fails.
    return ::unlinkat(folder, name.c_str(), 0) == 0 ? std::error_code{} : lastSystemError();
}

// The descriptor rests at AT_FDCWD, so any *at call made through a FolderPlace that holds no
// folder resolves against the working folder.
static_assert(FolderPlace::kWorkingFolder == AT_FDCWD);

FolderPlace::~FolderPlace()
{
    close();
    // The last name built by name() is wiped as well as the folder.
    WipeString(m_name);
}

void FolderPlace::close()
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
    // Reset to AT_FDCWD, not -1, so the object stays usable as a base for *at calls after closing.
    m_descriptor = AT_FDCWD;
    WipeString(m_folder);
}

void FolderPlace::enter(std::string_view folder)
{
    // The same folder is not opened again. An empty folder never matches, so it is reopened as "."
    // each time.
    if (folder == m_folder && !m_folder.empty()) {
        return;
    }
    close();
    m_folder.assign(folder);
    // A folder that cannot be opened still lets its files be reached by their whole paths.
    const int descriptor = ::open(m_folder.empty() ? "." : m_folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (descriptor >= 0) {
        m_descriptor = descriptor;
    }
}

const std::string& FolderPlace::name(std::string_view name)
{
    // The returned reference is to a member, so the next call to name overwrites it.
    m_name.assign(prefix()).append(name);
    return m_name;
}

std::error_code createFolders(const std::string& path, NewFileAccess access)
{
    if (auto fault = plannedFault(FileOperation::CreateFolder)) {
        return fault;
    }
    if (path.empty()) {
        return errorFromErrno(ENOENT);
    }
    // Most folders are made in one that exists: one call then. Otherwise every prefix that
    // ends before a slash, then the whole path.
    const mode_t mode = folderMode(access);
    if (::mkdir(path.c_str(), mode) == 0) {
        return {};
    }
    if (errno != ENOENT) {
        return makeOneFolder(path, mode);
    }
    // Starting at index 1 skips a leading "/", and a slash after another slash is skipped.
    // Example: "a/b/c" with "a" missing makes "a" and "a/b" here, then "a/b/c" below. A trailing
    // slash still works, because the final mkdir meets an existing folder.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (path[slash - 1] == '/') {
            continue;
        }
        if (auto error = makeOneFolder(path.substr(0, slash), mode)) {
            return error;
        }
    }
    return makeOneFolder(path, mode);
}

std::error_code removeFolder(const std::string& path)
{
    if (auto fault = plannedFault(FileOperation::RemoveFolder)) {
        return fault;
    }
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        // A link is refused even when it points to a folder, so only a real folder is removed.
        return errorFromErrno(ENOTDIR);
    }
    return ::rmdir(path.c_str()) == 0 ? std::error_code{} : lastSystemError();
}

Result<std::vector<FolderEntry>> listFolder(const std::string& path)
{
    if (auto fault = plannedFault(FileOperation::ListFolder)) {
        return fault;
    }
    const int folder = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        return lastSystemError();
    }
    std::unique_ptr<DIR, DirectoryCloser> directory(::fdopendir(folder));
    if (!directory) {
        // fdopendir failed and so does not own the descriptor; it is closed by hand. On success
        // closedir closes it, and folder stays valid for fstatat while directory lives.
        const std::error_code error = lastSystemError();
        ::close(folder);
        return error;
    }
    std::vector<FolderEntry> entries;
    for (;;) {
        // readdir returns null both at the end and on error; clearing errno first tells the two
        // apart.
        errno = 0;
        const dirent* item = ::readdir(directory.get());
        if (item == nullptr) {
            if (errno != 0) {
                return lastSystemError();
            }
            break;
        }
        const std::string_view name(item->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        FolderEntry entry;
        entry.name = std::string(name);
        struct stat status {};
        if (::fstatat(folder, item->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) {
            // Gone between reading the folder and looking at it.
            if (errno == ENOENT) {
                continue;
            }
            return lastSystemError();
        }
        if (S_ISREG(status.st_mode)) {
            entry.kind = EntryKind::File;
            entry.size = static_cast<std::int64_t>(status.st_size);
        } else if (S_ISDIR(status.st_mode)) {
            entry.kind = EntryKind::Folder;
        } else if (S_ISLNK(status.st_mode)) {
            entry.kind = kindOfLinkTarget(folder, item->d_name, entry.size);
        } else {
            entry.kind = EntryKind::Other;
        }
        entries.push_back(std::move(entry));
    }
    // readdir gives no fixed order, so entries are sorted by name, byte by byte.
    std::sort(entries.begin(), entries.end(),
              [](const FolderEntry& a, const FolderEntry& b) { return a.name < b.name; });
    return entries;
}

PathStatus pathStatus(const std::string& path)
{
    PathStatus result;
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        // On failure every field keeps its default; a path that cannot be looked at reads as
        // missing.
        return result;
    }
    result.exists = true;
    result.link = S_ISLNK(status.st_mode);
    result.folder = S_ISDIR(status.st_mode);
    // Size is only given for regular files, and a link is not followed.
    result.size = S_ISREG(status.st_mode) ? static_cast<std::int64_t>(status.st_size) : 0;
    return result;
}

bool pathExists(const std::string& path)
{
    struct stat status {};
    // lstat, so a dangling link still counts as existing.
    return ::lstat(path.c_str(), &status) == 0;
}

bool isFolder(const std::string& path)
{
    struct stat status {};
    // stat follows links, so a link to a folder answers true.
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool isSymlink(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

Result<std::int64_t> fileSize(const std::string& path)
{
    if (auto fault = plannedFault(FileOperation::Query)) {
        return fault;
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return lastSystemError();
    }
    // stat follows a link; a folder gives EISDIR, while other kinds such as devices return
    // whatever st_size holds.
    if (S_ISDIR(status.st_mode)) {
        return errorFromErrno(EISDIR);
    }
    return static_cast<std::int64_t>(status.st_size);
}

} // namespace zorv
