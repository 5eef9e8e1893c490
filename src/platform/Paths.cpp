/*
 * Finds the user's folders and the program's own executable. homeFolder and configFolder both go
 * through homeOrEmpty, which uses $HOME only when it is an absolute path and otherwise asks the
 * password database; configFolder also creates its folder for the owner alone the first time.
 */
#include "platform/Paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/detail/SystemError.h"

namespace zorv {

using detail::errorFromErrno;
using detail::lastSystemError;

namespace {

constexpr const char* kConfigFolderName = "zorv-ds";

std::string withTrailingSlash(std::string path)
{
    if (path.empty() || path.back() != '/') {
        path += '/';
    }
    return path;
}

std::string homeFromPasswordDatabase()
{
    long bufferSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // When sysconf knows no limit (-1), 16384 bytes are tried; a lookup that fails or finds no
    // entry gives an empty string.
    std::vector<char> buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return {};
}

std::string homeOrEmpty()
{
    const char* home = std::getenv("HOME");
    std::string folder = home != nullptr && home[0] == '/' ? std::string(home) : homeFromPasswordDatabase();
    return folder.empty() ? folder : withTrailingSlash(std::move(folder));
}

} // namespace

std::string homeFolder()
{
    const std::string home = homeOrEmpty();
    return home.empty() ? std::string("/") : home;
}

Result<std::string> ownExecutablePath()
{
    std::vector<char> buffer(256);
    // readlink adds no terminating zero and cuts a long target short, so a length equal to the
    // buffer may be cut; the buffer doubles from 256 until an answer is shorter, giving up once it
    // has reached 65536 bytes.
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) {
            return lastSystemError();
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        if (buffer.size() >= (1u << 16)) {
            return errorFromErrno(ENAMETOOLONG);
        }
        buffer.resize(buffer.size() * 2);
    }
}

Result<std::string> configFolder()
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string base;
    if (configHome != nullptr && configHome[0] == '/') {
        base = withTrailingSlash(configHome);
    } else {
        const std::string home = homeOrEmpty();
        if (home.empty()) {
            return errorFromErrno(ENOENT);
        }
        base = home + ".config/";
    }
    const std::string folder = base + kConfigFolderName + "/";
    // Only a missing folder is created and set to 0700; an existing one keeps its permissions.
    if (!isFolder(folder)) {
        if (auto error = createFolders(folder, NewFileAccess::OwnerOnly)) {
            return error;
        }
        // It will hold the names of key files: nobody else needs to look inside.
        ::chmod(folder.c_str(), 0700);
    }
    return folder;
}

} // namespace zorv
