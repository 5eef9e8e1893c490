#pragma once

#include <cstdint>
#include <string>

#include "platform/MountTable.h"
#include "platform/Result.h"

namespace zorv {

enum class DriveKind {
    Fixed,     // a local disk, and anything in memory (tmpfs and the like)
    Removable, // a block device the system calls removable, or one attached by USB
    Optical,   // an iso9660 or udf file system
    Remote,    // a network file system
};

// What this system has where a drive letter would be: the mount that holds a path.
struct DriveInfo {
    std::string mountPoint;     // named in messages where a drive letter would stand
    std::string type;           // as the system names it: "ext4", "vfat", "fuse.sshfs"
    std::string fileSystemName; // as shown and as limits are judged: "EXT4", "FAT32", "NTFS"
    std::string source;         // the device or share
    DriveKind kind = DriveKind::Fixed;

    bool isRemovableOrOptical() const { return kind == DriveKind::Removable || kind == DriveKind::Optical; }
    bool isRemote() const { return kind == DriveKind::Remote; }
};

// The drive of any path, existing or not yet existing: relative paths are taken from
// the working folder, symbolic links of the existing part are resolved, and the
// mount table is consulted. ENOENT when no mount holds the path.
Result<DriveInfo> driveInfo(const std::string& path);

// The device number of the file system that holds the existing path: paths with the same
// number lie on the same drive, so its description need not be looked up again.
Result<std::uint64_t> fileSystemDevice(const std::string& path);

// The bytes an ordinary user can still write on the file system of path (or of its
// nearest existing parent folder).
Result<std::int64_t> freeSpace(const std::string& path);

// The process's working folder ("/" when it cannot be told).
std::string currentFolder();

// The path made absolute and free of ".", ".." and symbolic links as far as it exists;
// the part that does not exist yet is appended as written (without "." and "..").
std::string resolvedPath(const std::string& path);

// Whether the block device major:minor (or the disk it is a partition of, or a device
// it is mapped onto) is removable or attached by USB, as sysfs tells; sysfsRoot only
// changes for tests.
bool isRemovableBlockDevice(unsigned major, unsigned minor, const std::string& sysfsRoot = "/sys");

} // namespace zorv
