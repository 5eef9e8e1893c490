/*
 * Checks the Linux mount-table helpers against fixed text. parseMountInfo reads the
 * /proc/self/mountinfo layout and parseMountList reads the older one-line-per-mount layout, both
 * into MountEntry values that findMount then searches for the mount holding a path. The other
 * tests cover the free functions that name a file-system type, sort it into network or optical,
 * and undo the octal escapes both layouts use for spaces, tabs, newlines and backslashes.
 */
#include "platform/MountTable.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

// A /proc/self/mountinfo as a desktop with a USB stick, a CD, network shares and an
// over-mounted /tmp might show it.
constexpr const char* kMountInfo =
    "22 28 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "28 1 254:1 / / rw,relatime shared:1 - ext4 /dev/vda1 rw,errors=remount-ro\n"
    "40 28 8:17 / /media/user/My\\040Stick rw,nosuid,nodev,relatime shared:300 - vfat /dev/sdb1 rw,fmask=0022\n"
    "41 28 8:33 / /media/user/My rw,relatime shared:301 - ntfs3 /dev/sdc1 rw\n"
    "42 28 0:50 / /mnt/share rw,relatime - cifs //server/share rw,vers=3.1.1\n"
    "43 28 0:51 / /mnt/nfs rw,relatime - nfs4 server:/export rw\n"
    "44 28 0:52 / /home/user/remote rw,nosuid,nodev,relatime - fuse.sshfs user@host:/home/user rw\n"
    "45 28 11:0 / /media/cdrom ro,relatime - iso9660 /dev/sr0 ro\n"
    "46 28 0:53 / /tmp rw,nosuid shared:5 - tmpfs tmpfs rw\n"
    "47 46 8:49 / /tmp rw,relatime - ext4 /dev/sdd1 rw\n"
    "48 28 7:0 / /mnt/dvd\\011image ro master:7 propagate_from:2 unbindable - udf /dev/loop0 ro\n"
    "this line is not a mount\n"
    "49 28 0:55 / /mnt/back\\134slash rw - 9p host\\040share rw";

TEST(MountTable, ParsesMountInfoWithEscapesAndOptionalFields)
{
    // The text has thirteen lines and drops its one non-mount line, leaving twelve entries in file
    // order: index 10 is the udf line and 11 the 9p line.
    const std::vector<MountEntry> mounts = parseMountInfo(kMountInfo);
    ASSERT_EQ(mounts.size(), 12u);
    EXPECT_EQ(mounts[1].mountPoint, "/");
    EXPECT_EQ(mounts[1].type, "ext4");
    EXPECT_EQ(mounts[1].source, "/dev/vda1");
    // Major and minor come from the "254:1" field, split at the colon.
    EXPECT_EQ(mounts[1].deviceMajor, 254u);
    EXPECT_EQ(mounts[1].deviceMinor, 1u);
    EXPECT_EQ(mounts[2].mountPoint, "/media/user/My Stick");
    EXPECT_EQ(mounts[4].source, "//server/share");
    EXPECT_EQ(mounts[6].type, "fuse.sshfs");
    // This entry has optional fields (master:7 propagate_from:2 unbindable) before the " - "
    // separator, so type and source must be read after the separator, not at a fixed position;
    // \011 becomes a tab.
    EXPECT_EQ(mounts[10].mountPoint, "/mnt/dvd\timage");
    EXPECT_EQ(mounts[10].type, "udf");
    EXPECT_EQ(mounts[11].mountPoint, "/mnt/back\\slash");
    // Escapes are undone in the source field as well as in the mount point.
    EXPECT_EQ(mounts[11].source, "host share");
}

TEST(MountTable, ParsesTheMountList)
{
    // This layout carries no device numbers, and comment and blank lines are skipped, so five
    // lines give three entries.
    const std::vector<MountEntry> mounts = parseMountList("/dev/vda1 / ext4 rw,relatime 0 0\n"
                                                          "# a comment\n"
                                                          "\n"
                                                          "/dev/sdb1 /media/user/My\\040Stick vfat rw 0 0\n"
                                                          "server:/export /mnt/nfs nfs4 rw 0 0\n");
    ASSERT_EQ(mounts.size(), 3u);
    EXPECT_EQ(mounts[1].mountPoint, "/media/user/My Stick");
    EXPECT_EQ(mounts[1].type, "vfat");
    EXPECT_EQ(mounts[1].source, "/dev/sdb1");
    // With no device field, major and minor stay zero.
    EXPECT_EQ(mounts[1].deviceMajor, 0u);
    EXPECT_EQ(mounts[2].type, "nfs4");
}

TEST(MountTable, FindsTheLongestMountHoldingAPath)
{
    const std::vector<MountEntry> mounts = parseMountInfo(kMountInfo);
    const struct {
        const char* path;
        const char* mountPoint;
        const char* source;
    } cases[] = {
        {"/", "/", "/dev/vda1"},
        {"/home/user/file", "/", "/dev/vda1"},
        {"/media/user/My Stick/arch1.dat", "/media/user/My Stick", "/dev/sdb1"},
        {"/media/user/My Stick", "/media/user/My Stick", "/dev/sdb1"},
        {"/media/user/My", "/media/user/My", "/dev/sdc1"},
        {"/media/user/My/x", "/media/user/My", "/dev/sdc1"},
        {"/media/user/MyOther/x", "/", "/dev/vda1"}, // a prefix, but not a parent folder
        {"/tmp/zorv/file", "/tmp", "/dev/sdd1"},     // the later mount hides the earlier
        {"/proc/self/mountinfo", "/proc", "proc"},
        {"/home/user/remote/docs", "/home/user/remote", "user@host:/home/user"},
    };
    // A mount point matches only at a whole path component and the longest match wins. Of two
    // entries with the same mount point, the later one wins: for /tmp that is id 47, mounted over
    // 46.
    for (const auto& c : cases) {
        const MountEntry* mount = findMount(mounts, c.path);
        ASSERT_NE(mount, nullptr) << c.path;
        EXPECT_EQ(mount->mountPoint, c.mountPoint) << c.path;
        EXPECT_EQ(mount->source, c.source) << c.path;
    }
    // An empty table and a path not starting with '/' both give nullptr.
    EXPECT_EQ(findMount({}, "/x"), nullptr);
    EXPECT_EQ(findMount(mounts, "relative/path"), nullptr);
}

TEST(MountTable, NamesFileSystemsAsUsersKnowThem)
{
    // Common types get the names users know: vfat is FAT32, msdos is FAT, and both ntfs and ntfs3
    // are NTFS. Other types come back upper-cased, and the type is matched regardless of case, as
    // "VFAT" shows.
    const struct {
        const char* type;
        const char* name;
    } cases[] = {
        {"msdos", "FAT"},  {"vfat", "FAT32"},  {"exfat", "EXFAT"}, {"ntfs", "NTFS"},   {"ntfs3", "NTFS"},
        {"ext4", "EXT4"},  {"btrfs", "BTRFS"}, {"xfs", "XFS"},     {"tmpfs", "TMPFS"}, {"fuse.sshfs", "FUSE.SSHFS"},
        {"VFAT", "FAT32"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileSystemName(c.type), c.name) << c.type;
    }
}

TEST(MountTable, RecognisesNetworkAndOpticalFileSystems)
{
    // Each case pairs a type with a source, because for generic or unknown fuse types the source
    // alone decides.
    const struct {
        const char* type;
        const char* source;
        bool remote;
    } cases[] = {
        {"nfs", "server:/export", true},
        {"nfs4", "server:/export", true},
        {"cifs", "//server/share", true},
        {"smb3", "//server/share", true},
        {"smbfs", "//server/share", true},
        {"9p", "host", true},
        {"afs", "AFS", true},
        {"ceph", "10.0.0.1:/", true},
        {"glusterfs", "server:/volume", true},
        {"sshfs", "user@host:", true},
        {"fuse.sshfs", "user@host:/home", true},
        {"fuse.rclone", "remote:", true},
        {"fuse.s3fs", "s3fs", true},
        {"fuse.unknownnet", "server:/path", true}, // names another machine
        {"fuse", "//server/share", true},
        {"ext4", "/dev/sda1", false},
        {"tmpfs", "tmpfs", false},
        {"vfat", "/dev/sdb1", false},
        {"fuseblk", "/dev/sdc1", false}, // ntfs-3g on a local disk
        {"fuse.gocryptfs", "/home/user/.cipher", false},
        {"fuse.portal", "portal", false},
        {"iso9660", "/dev/sr0", false},
    };
    // A known network type is remote whatever its source. For other fuse types, a source naming
    // another machine (host:path or //server/share) is remote, while a device, a local path or a
    // plain word is local.
    for (const auto& c : cases) {
        EXPECT_EQ(isRemoteFileSystem(c.type, c.source), c.remote) << c.type << " " << c.source;
    }
    // Only iso9660 and udf are checked here as optical.
    EXPECT_TRUE(isOpticalFileSystem("iso9660"));
    EXPECT_TRUE(isOpticalFileSystem("udf"));
    EXPECT_FALSE(isOpticalFileSystem("vfat"));
}

TEST(MountTable, UnescapesOnlyThreeDigitOctalEscapes)
{
    // Only a backslash followed by exactly three octal digits is replaced: \040 is a space, \011 a
    // tab, \012 a newline and \134 a backslash. Anything shorter, not octal, or at the end is kept
    // as written.
    EXPECT_EQ(unescapeMountField("a\\040b"), "a b");
    EXPECT_EQ(unescapeMountField("tab\\011newline\\012backslash\\134"), "tab\tnewline\nbackslash\\");
    EXPECT_EQ(unescapeMountField("\\04"), "\\04");   // too short
    EXPECT_EQ(unescapeMountField("\\089"), "\\089"); // not octal
    EXPECT_EQ(unescapeMountField("end\\"), "end\\");
}

} // namespace
} // namespace zorv
