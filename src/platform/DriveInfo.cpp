/*
 * Finds which mount holds a path and how its drive is reached, and also reports free space, device
 * numbers and the working folder. driveInfo reads the mount table (mountinfo first, the plain
 * mount list if that yields nothing), resolves the path and matches it to a mount. When no mount
 * matches, it falls back to the root of this view. The kind is then judged in order: optical,
 * remote, removable, otherwise fixed. Removability comes from sysfs, walking from the device's
 * folder up to its disk and down through the slaves/ of mapped devices.
 */
#include "platform/DriveInfo.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <memory>
#include <vector>

#include "platform/detail/SystemError.h"

namespace zorv {

using detail::errorFromErrno;
using detail::lastSystemError;

namespace {

// Files under /proc and /sys report no size; read until the end.
bool readWholeFile(const std::string& path, std::string& text)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    text.clear();
    char buffer[4096];
    // Reads until read returns 0, which is success; EINTR retries, and any other error closes the
    // descriptor and returns false.
    for (;;) {
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            ::close(descriptor);
            return count == 0;
        }
        text.append(buffer, static_cast<std::size_t>(count));
    }
}

std::string realPathOf(const std::string& path)
{
    // realpath with a null buffer allocates its result, which free must release. An empty string
    // stands for any failure, including a path that does not exist.
    std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
    return real ? std::string(real.get()) : std::string();
}

std::vector<std::string> splitPath(const std::string& path)
{
    std::vector<std::string> parts;
    std::size_t position = 0;
    // Empty parts from leading, repeated or trailing slashes are dropped: "/a//b/" gives {"a",
    // "b"}.
    while (position <= path.size()) {
        std::size_t slash = path.find('/', position);
        if (slash == std::string::npos) {
            slash = path.size();
        }
        if (slash > position) {
            parts.push_back(path.substr(position, slash - position));
        }
        position = slash + 1;
    }
    return parts;
}

std::string joinPath(const std::vector<std::string>& parts, std::size_t count)
{
    std::string path;
    for (std::size_t i = 0; i < count; ++i) {
        path += '/';
        path += parts[i];
    }
    return path.empty() ? "/" : path;
}

// folder: the sysfs folder of a block device (a partition, a whole disk or a mapping).
bool isRemovableDeviceFolder(const std::string& sysfsRoot, const std::string& folder, int depth)
{
    // depth bounds the recursion through slaves/: calls beyond depth 4 answer false, as does the
    // empty folder a failed realpath leaves.
    if (folder.empty() || depth > 4) {
        return false;
    }
    // Devices sit below the bus that carries them: .../usb2/2-1/.../block/sdb/sdb1.
    const std::size_t skip = folder.compare(0, sysfsRoot.size(), sysfsRoot) == 0 ? sysfsRoot.size() : 0;
    if (folder.find("/usb", skip) != std::string::npos) {
        return true;
    }
    struct stat status {};
    std::string disk = folder;
    // A partition folder holds a partition file; its disk is the parent folder, which carries the
    // removable flag.
    if (::stat((folder + "/partition").c_str(), &status) == 0) {
        disk = folder.substr(0, folder.rfind('/'));
    }
    std::string text;
    if (readWholeFile(disk + "/removable", text) && !text.empty() && text.front() == '1') {
        return true;
    }
    // An encrypted or mapped device lives on the devices listed under slaves/.
    std::unique_ptr<DIR, int (*)(DIR*)> slaves(::opendir((disk + "/slaves").c_str()), &::closedir);
    if (!slaves) {
        return false;
    }
    while (const dirent* item = ::readdir(slaves.get())) {
        const std::string name = item->d_name;
        if (name == "." || name == "..") {
            continue;
        }
        if (isRemovableDeviceFolder(sysfsRoot, realPathOf(disk + "/slaves/" + name), depth + 1)) {
            return true;
        }
    }
    return false;
}

// The mount-table type name of a file system, from the magic number statfs reports.
std::string typeFromMagic(unsigned long magic)
{
    struct KnownType {
        unsigned long magic;
        const char* type;
    };
    static constexpr KnownType kKnownTypes[] = {
        {0xEF53, "ext4"},        {0x01021994, "tmpfs"}, {0x9123683E, "btrfs"}, {0x58465342, "xfs"},
        {0x794C7630, "overlay"}, {0x6969, "nfs"},       {0xFF534D42, "cifs"},  {0xFE534D42, "smb3"},
        {0x4D44, "vfat"},        {0x2011BAB0, "exfat"}, {0x5346544E, "ntfs"},  {0x7366746E, "ntfs3"},
        {0x9660, "iso9660"},     {0x15013346, "udf"},   {0x65735546, "fuse"},  {0x01021997, "9p"},
        {0x2FC12FC1, "zfs"},     {0xF2F52010, "f2fs"},  {0x3153464A, "jfs"},   {0x52654973, "reiserfs"},
    };
    for (const KnownType& known : kKnownTypes) {
        if (known.magic == magic) {
            return known.type;
        }
    }
    return "unknown";
}

// Inside a chroot or a container the mount table may hold no mount above the root the
// process sees. The path then lies on "/" of this view, with the type statfs names.
const MountEntry* fallbackMount(const std::string& resolved, MountEntry& storage)
{
    std::string probe = resolved;
    struct statfs status {};
    // statfs needs an existing path, so trailing names are cut until one answers: "/a/b" tries
    // "/a" and then "/".
    while (::statfs(probe.c_str(), &status) != 0) {
        if (probe == "/" || probe.empty()) {
            return nullptr;
        }
        const std::size_t slash = probe.find_last_of('/');
        probe = slash == 0 || slash == std::string::npos ? "/" : probe.substr(0, slash);
    }
    // storage is reset so that no field of an earlier entry survives; the returned pointer points
    // into the caller's storage.
    storage = MountEntry{};
    storage.mountPoint = "/";
    storage.type = typeFromMagic(static_cast<unsigned long>(status.f_type));
    return &storage;
}

bool isRemovableSource(const MountEntry& mount)
{
    // A major number of 0 skips the sysfs lookup and falls through to the source path.
    if (mount.deviceMajor != 0 && isRemovableBlockDevice(mount.deviceMajor, mount.deviceMinor)) {
        return true;
    }
    // File systems such as btrfs show an anonymous device number; their source names the device.
    struct stat status {};
    // rfind with position 0 matches only at the start, so the source must begin with "/dev/".
    if (mount.source.rfind("/dev/", 0) == 0 && ::stat(mount.source.c_str(), &status) == 0 && S_ISBLK(status.st_mode)) {
        return isRemovableBlockDevice(major(status.st_rdev), minor(status.st_rdev));
    }
    return false;
}

} // namespace

std::string currentFolder()
{
    std::vector<char> buffer(4096);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            return std::string(buffer.data());
        }
        // The buffer doubles from 4096 bytes while getcwd reports ERANGE; past 1 MiB, or on any
        // other error, the answer is "/".
        if (errno != ERANGE || buffer.size() > (1u << 20)) {
            return "/";
        }
        buffer.resize(buffer.size() * 2);
    }
}

std::string resolvedPath(const std::string& path)
{
    const std::string absolute = !path.empty() && path.front() == '/' ? path : currentFolder() + "/" + path;
    const std::vector<std::string> parts = splitPath(absolute);
    // Find the longest part that exists and let the system resolve it.
    std::size_t existing = parts.size();
    std::string base;
    for (;;) {
        // Example: for /home/u/new/../x where only /home/u exists, existing stops at 2 and base is
        // the real /home/u. Then "new" is appended, ".." removes it, and "x" gives /home/u/x. With
        // existing 0 the join is "/", which always resolves.
        base = realPathOf(joinPath(parts, existing));
        if (!base.empty() || existing == 0) {
            break;
        }
        --existing;
    }
    std::vector<std::string> result = splitPath(base);
    for (std::size_t i = existing; i < parts.size(); ++i) {
        if (parts[i] == ".") {
            continue;
        }
        if (parts[i] == "..") {
            if (!result.empty()) {
                result.pop_back();
            }
            continue;
        }
        result.push_back(parts[i]);
    }
    return joinPath(result, result.size());
}

bool isRemovableBlockDevice(unsigned major, unsigned minor, const std::string& sysfsRoot)
{
    // The root is resolved first, so the prefix check in isRemovableDeviceFolder compares real
    // paths; /dev/block/major:minor links to the device's sysfs folder.
    const std::string root = realPathOf(sysfsRoot);
    const std::string link = root + "/dev/block/" + std::to_string(major) + ":" + std::to_string(minor);
    return isRemovableDeviceFolder(root, realPathOf(link), 0);
}

Result<DriveInfo> driveInfo(const std::string& path)
{
    if (auto fault = detail::plannedFault(FileOperation::DriveQuery)) {
        return fault;
    }
    std::string text;
    std::vector<MountEntry> mounts;
    if (readWholeFile("/proc/self/mountinfo", text)) {
        mounts = parseMountInfo(text);
    }
    if (mounts.empty() && readWholeFile("/proc/mounts", text)) {
        mounts = parseMountList(text);
    }
    const std::string resolved = resolvedPath(path);
    const MountEntry* mount = findMount(mounts, resolved);
    // mount may point into this local, so it must not be used after the call returns.
    MountEntry rootOfThisView;
    if (mount == nullptr) {
        mount = fallbackMount(resolved, rootOfThisView);
    }
    if (mount == nullptr) {
        return errorFromErrno(ENOENT);
    }
    DriveInfo info;
    info.mountPoint = mount->mountPoint;
    info.type = mount->type;
    info.fileSystemName = fileSystemName(mount->type);
    info.source = mount->source;
    // The first matching kind wins, so an optical or remote mount is never reported as removable.
    if (isOpticalFileSystem(mount->type)) {
        info.kind = DriveKind::Optical;
    } else if (isRemoteFileSystem(mount->type, mount->source)) {
        info.kind = DriveKind::Remote;
    } else if (isRemovableSource(*mount)) {
        info.kind = DriveKind::Removable;
    }
    return info;
}

Result<std::uint64_t> fileSystemDevice(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return lastSystemError();
    }
    return static_cast<std::uint64_t>(status.st_dev);
}

Result<std::int64_t> freeSpace(const std::string& path)
{
    if (auto fault = detail::plannedFault(FileOperation::DriveQuery)) {
        return fault;
    }
    struct statvfs status {};
    if (::statvfs(path.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            return lastSystemError();
        }
        // Not there yet: ask the nearest folder that is. The system resolves links and
        // ".." in what is left, so cutting names off the end is enough.
        std::string probe = path;
        for (;;) {
            const std::size_t slash = probe.find_last_of('/');
            // Example: "new/file" tries "new" and then ".", and "/a" tries "/"; if "." or "/"
            // fails, that error is returned.
            if (slash == std::string::npos)
                probe = ".";
            else
                probe.resize(slash == 0 ? 1 : slash);
            if (::statvfs(probe.c_str(), &status) == 0) {
                break;
            }
            if (errno != ENOENT || probe == "/" || probe == ".") {
                return lastSystemError();
            }
        }
    }
    const auto available = static_cast<unsigned long long>(status.f_bavail);
    const auto fragment = static_cast<unsigned long long>(status.f_frsize);
    constexpr auto kMax = static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
    // The product is capped at the int64 maximum instead of wrapping; a fragment size of 0 gives
    // 0.
    if (fragment != 0 && available > kMax / fragment) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(available * fragment);
}

} // namespace zorv
