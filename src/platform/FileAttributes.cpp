/*
 * Turns permission bits and path names into attribute bits and back. Reads go through stat,
 * fstatat or a mode the caller already holds, and attributesFromMode makes the bits. Writes go
 * through modeFor, which computes the wanted permissions, and then changeMode, which skips links
 * and unchanged modes. Every call except makeRunnable first asks plannedFault, so an armed test
 * fault returns before the file system is touched.
 */
#include "platform/FileAttributes.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <string_view>

#include "platform/detail/SystemError.h"

namespace zorv {

using detail::lastSystemError;
using detail::plannedFault;

namespace {

// All three write bits, so read-only takes write permission from owner, group and others at once.
constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;

// Only the last part of the path counts, after trailing slashes are stripped: "a/.git/" gives
// ".git", which is hidden, while ".", "..", "/" and "a/b" are not.
bool nameIsHidden(std::string_view path)
{
    // The size check keeps a lone "/" from being stripped to an empty name.
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    const std::size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    return name.size() > 1 && name.front() == '.' && name != "..";
}

// Changes the permissions of the path itself, never of what a link points to.
std::error_code changeMode(const std::string& path, const struct stat& status, mode_t mode)
{
    // A link is never changed, and a mode that is already right costs no system call; only st_mode
    // of status is read here.
    if (S_ISLNK(status.st_mode) || mode == (status.st_mode & 07777)) {
        return {};
    }
    if (::fchmodat(AT_FDCWD, path.c_str(), mode, AT_SYMLINK_NOFOLLOW) == 0) {
        return {};
    }
    // The chmod fallback follows links, but status has already shown the path is not one.
    if (errno == ENOSYS && ::chmod(path.c_str(), mode) == 0) {
        return {};
    }
    return lastSystemError();
}

// The permission bits that give a path of this st_mode the attributes.
mode_t modeFor(mode_t current, std::int32_t attributes)
{
    // Example: 0644 with read-only gives 0444, and 0444 without it gives 0644; a folder always
    // gets or keeps S_IWUSR.
    const mode_t mode = current & 07777;
    const bool readOnly = (attributes & kAttributeReadOnly) != 0 && !S_ISDIR(current);
    return readOnly ? mode & ~kAnyWrite : mode | S_IWUSR;
}

} // namespace

Result<std::int32_t> readAttributes(const std::string& path)
{
    if (auto fault = plannedFault(FileOperation::Query)) {
        return fault;
    }
    struct stat status {};
    // stat follows a link, but the hidden bit still comes from the name as given.
    if (::stat(path.c_str(), &status) != 0) {
        return lastSystemError();
    }
    return attributesFromMode(path, status.st_mode);
}

Result<PathAttributes> readPathAttributesIn(int folder, const std::string& path)
{
    if (auto fault = plannedFault(FileOperation::Query)) {
        return fault;
    }
    struct stat status {};
    if (::fstatat(folder, path.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        return lastSystemError();
    }
    // A link's attributes are left at 0 and only the link flag is set.
    if (S_ISLNK(status.st_mode)) {
        return PathAttributes{true, 0};
    }
    return PathAttributes{false, attributesFromMode(path, status.st_mode)};
}

// Example: "x/.cfg" with a regular file's mode and 0444 gives ReadOnly|Hidden|Archive = 35; a
// device or pipe gets neither Directory nor Archive.
std::int32_t attributesFromMode(std::string_view path, std::uint32_t mode)
{
    std::int32_t attributes = 0;
    if ((mode & S_IWUSR) == 0) {
        attributes |= kAttributeReadOnly;
    }
    if (nameIsHidden(path)) {
        attributes |= kAttributeHidden;
    }
    if (S_ISDIR(mode)) {
        attributes |= kAttributeDirectory;
    } else if (S_ISREG(mode)) {
        attributes |= kAttributeArchive;
    }
    return attributes;
}

std::error_code setAttributes(const std::string& path, std::int32_t attributes)
{
    if (auto fault = plannedFault(FileOperation::SetAttributes)) {
        return fault;
    }
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return lastSystemError();
    }
    return changeMode(path, status, modeFor(status.st_mode, attributes));
}

std::error_code setAttributes(const std::string& path, std::int32_t attributes, std::uint32_t knownMode)
{
    if (auto fault = plannedFault(FileOperation::SetAttributes)) {
        return fault;
    }
    struct stat status {};
    // Only st_mode is filled, which is all changeMode and modeFor read.
    status.st_mode = knownMode;
    return changeMode(path, status, modeFor(knownMode, attributes));
}

std::error_code setReadOnlyArchive(const std::string& path)
{
    // Archive changes nothing here, so on a file this removes every write bit.
    return setAttributes(path, kAttributeReadOnly | kAttributeArchive);
}

std::error_code makeRunnable(const std::string& path)
{
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return lastSystemError();
    }
    if (!S_ISREG(status.st_mode)) {
        return {};
    }
    // Whoever may read the file may run it.
    const mode_t mode = status.st_mode & 07777;
    // Example: 0640 becomes 0750, because others cannot read and so get no execute bit.
    const mode_t execute =
        ((mode & S_IRUSR) ? S_IXUSR : 0) | ((mode & S_IRGRP) ? S_IXGRP : 0) | ((mode & S_IROTH) ? S_IXOTH : 0);
    return changeMode(path, status, mode | execute);
}

std::error_code clearProtectiveAttributes(const std::string& path)
{
    if (auto fault = plannedFault(FileOperation::SetAttributes)) {
        return fault;
    }
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0) {
        return lastSystemError();
    }
    // When the owner can already write, the mode is unchanged and changeMode makes no call.
    return changeMode(path, status, (status.st_mode & 07777) | S_IWUSR);
}

} // namespace zorv
