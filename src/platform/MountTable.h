#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// One line of the system's table of mounted file systems.
struct MountEntry {
    std::string mountPoint;   // unescaped ("\040" becomes a space)
    std::string type;         // as the system names it: "ext4", "vfat", "fuse.sshfs"
    std::string source;       // the device or share: "/dev/sdb1", "server:/export"
    unsigned deviceMajor = 0; // from mountinfo; 0 with 0 when unknown
    unsigned deviceMinor = 0;
};

// Parsing and lookup work on the table's text alone, so that they can be tried on any
// table. Lines that do not have the expected shape are skipped.

// The format of /proc/self/mountinfo.
std::vector<MountEntry> parseMountInfo(std::string_view text);
// The format of /proc/mounts (and fstab).
std::vector<MountEntry> parseMountList(std::string_view text);
// Undoes the octal escapes of the tables ("\040" space, "\011" tab, "\012" newline, "\134" backslash).
std::string unescapeMountField(std::string_view field);

// The mount that holds an absolute, normalised path: the longest mount point that is
// the path or one of its parent folders; of equal ones the later, which hides the
// earlier. Null when none matches.
const MountEntry* findMount(const std::vector<MountEntry>& mounts, std::string_view absolutePath);

// The name shown for a file system: msdos "FAT", vfat "FAT32", exfat "EXFAT", ntfs and
// ntfs3 "NTFS", every other type in upper case ("EXT4", "TMPFS").
std::string fileSystemName(std::string_view type);

// Network file systems: NFS, SMB, 9p, AFS, Ceph, GlusterFS and the like, sshfs and
// other FUSE file systems that reach another machine.
bool isRemoteFileSystem(std::string_view type, std::string_view source = {});
// File systems of optical discs.
bool isOpticalFileSystem(std::string_view type);

} // namespace zorv
