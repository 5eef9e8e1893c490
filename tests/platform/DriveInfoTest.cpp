/*
 * Tests the drive queries on Linux. resolvedPath resolves the existing part of a path through
 * symlinks and keeps the rest, normalised. driveInfo finds the mount of any path, including one
 * not yet created. freeSpace is checked against statvfs. isRemovableBlockDevice is tried against a
 * small sysfs tree built in a temporary folder. That tree, FakeSysfs, places device folders with
 * removable flags and links dev/block/major:minor entries to them, so lookups can be checked by
 * device number.
 */
#include "platform/DriveInfo.h"

#include <sys/statvfs.h>
#include <unistd.h>

#include <filesystem>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"

namespace zorv {
namespace {

using test::TemporaryFolder;

// realpath with a null buffer allocates the result, which is freed here; a failed lookup gives an
// empty string.
std::string realPath(const std::string& path)
{
    char* real = ::realpath(path.c_str(), nullptr);
    std::string result = real != nullptr ? real : "";
    std::free(real);
    return result;
}

TEST(DriveInfo, ResolvesExistingPartsAndKeepsTheRest)
{
    TemporaryFolder folder;
    // The temporary folder may itself lie behind a symlink, so results are compared with its real
    // path.
    const std::string real = realPath(folder.path());
    ASSERT_EQ(::mkdir(folder.file("real").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(folder.file("real").c_str(), folder.file("alias").c_str()), 0);

    EXPECT_EQ(resolvedPath(folder.path()), real);
    // Only "alias" exists and is resolved; the tail new/./deeper/../file.dat is reduced lexically
    // to new/file.dat.
    EXPECT_EQ(resolvedPath(folder.file("alias/new/./deeper/../file.dat")), real + "/real/new/file.dat");
    // A trailing slash is dropped.
    EXPECT_EQ(resolvedPath(folder.file("alias/")), real + "/real");
    EXPECT_EQ(resolvedPath("/"), "/");

    // Relative paths resolve against the working directory, so it is changed here and restored at
    // the end.
    const std::string saved = realPath(".");
    ASSERT_EQ(::chdir(folder.file("real").c_str()), 0);
    EXPECT_EQ(resolvedPath("not-yet/arch1.dat"), real + "/real/not-yet/arch1.dat");
    // From real, "../alias" leads back through the symlink to real itself.
    EXPECT_EQ(resolvedPath("../alias"), real + "/real");
    ASSERT_EQ(::chdir(saved.c_str()), 0);
}

TEST(DriveInfo, DescribesTheMountOfAnyPath)
{
    TemporaryFolder folder;
    const Result<DriveInfo> drive = driveInfo(folder.path());
    ASSERT_TRUE(drive) << drive.error().message();
    const std::string real = realPath(folder.path());
    // The mount point must be a prefix of the folder's real path.
    EXPECT_EQ(real.compare(0, drive->mountPoint.size(), drive->mountPoint), 0) << drive->mountPoint;
    EXPECT_FALSE(drive->type.empty());
    EXPECT_EQ(drive->fileSystemName, fileSystemName(drive->type));

    // A file that is still to be written lies on the drive of its folder.
    const Result<DriveInfo> future = driveInfo(folder.file("later/arch1.dat"));
    // A path that does not exist yet is measured on its nearest existing folder.
    ASSERT_TRUE(future);
    EXPECT_EQ(future->mountPoint, drive->mountPoint);
    EXPECT_EQ(future->kind, drive->kind);

    const Result<DriveInfo> proc = driveInfo("/proc/self/status");
    ASSERT_TRUE(proc);
    EXPECT_EQ(proc->mountPoint, "/proc");
    EXPECT_EQ(proc->fileSystemName, "PROC");
    EXPECT_EQ(proc->kind, DriveKind::Fixed);
}

TEST(DriveInfo, ReportsFreeSpaceOfTheFileSystem)
{
    TemporaryFolder folder;
    struct statvfs status {};
    ASSERT_EQ(::statvfs(folder.path().c_str(), &status), 0);
    const Result<std::int64_t> free = freeSpace(folder.path());
    ASSERT_TRUE(free);
    EXPECT_GT(*free, 0);
    // Other programs write too: allow for a little movement.
    const auto expected = static_cast<std::int64_t>(status.f_bavail * status.f_frsize);
    // A 64 MiB tolerance allows for other writers between the two readings.
    EXPECT_NEAR(static_cast<double>(*free), static_cast<double>(expected), 64.0 * 1024 * 1024);

    const Result<std::int64_t> notYet = freeSpace(folder.file("missing/arch1.dat"));
    ASSERT_TRUE(notYet);
    // A path that does not exist yet reports the free space of its folder's file system.
    EXPECT_NEAR(static_cast<double>(*notYet), static_cast<double>(expected), 64.0 * 1024 * 1024);
}

// A small sysfs: a SATA disk, a USB stick (which calls itself fixed), a card reader
// (which calls itself removable) and two encrypted volumes mapped onto them.
class FakeSysfs {
public:
    FakeSysfs()
    {
        // Arguments: the device folder, its partition, the removable flag it reports, then the
        // disk and partition numbers as major:minor.
        disk("devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda", "sda1", "0", "8:0", "8:1");
        disk("devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb", "sdb1", "0",
             "8:16", "8:17");
        disk("devices/platform/reader/mmc_host/mmc1/mmc1:0001/block/mmcblk1", "mmcblk1p1", "1", "179:0", "179:1");
        mapping("dm-0", "253:0", "devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda/sda1");
        mapping("dm-1", "253:1",
                "devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb/sdb1");
    }
    std::string root() const { return m_folder.path(); }

private:
    // Creates any parent folders first, so deep device paths can be written in one call.
    void write(const std::string& path, const std::string& text) const
    {
        std::filesystem::create_directories(std::filesystem::path(m_folder.file(path)).parent_path());
        m_folder.writeFile(path, text);
    }
    void link(const std::string& name, const std::string& target) const
    {
        std::filesystem::create_directories(std::filesystem::path(m_folder.file(name)).parent_path());
        std::filesystem::create_symlink(m_folder.file(target), m_folder.file(name));
    }
    // Writes the disk's removable flag and a partition marker, and links both device numbers to
    // their folders under dev/block.
    void disk(const std::string& folder, const std::string& partition, const std::string& removable,
              const std::string& diskNumber, const std::string& partitionNumber) const
    {
        write(folder + "/removable", removable + "\n");
        write(folder + "/" + partition + "/partition", "1\n");
        link("dev/block/" + diskNumber, folder);
        link("dev/block/" + partitionNumber, folder + "/" + partition);
    }
    // A virtual device whose slaves entry, named after the last path part such as "sda1", links to
    // the partition it is built on.
    void mapping(const std::string& name, const std::string& number, const std::string& slave) const
    {
        const std::string folder = "devices/virtual/block/" + name;
        write(folder + "/removable", "0\n");
        link(folder + "/slaves/" + slave.substr(slave.rfind('/') + 1), slave);
        link("dev/block/" + number, folder);
    }

    // Owns the whole tree; it is removed when the FakeSysfs is destroyed.
    TemporaryFolder m_folder;
};

TEST(DriveInfo, FindsRemovableDevicesThroughSysfs)
{
    const FakeSysfs sysfs;
    const struct {
        unsigned major;
        unsigned minor;
        bool removable;
    } cases[] = {
        {8, 0, false},   {8, 1, false},  // SATA disk and its partition
        {8, 16, true},   {8, 17, true},  // USB stick and its partition
        {179, 0, true},  {179, 1, true}, // card reader: the whole disk says removable
        {253, 0, false}, {253, 1, true}, // mappings onto the SATA and the USB partition
        {7, 0, false},                   // not in sysfs at all
    };
    for (const auto& c : cases) {
        // The fake tree's root replaces the default sysfs location for these lookups.
        EXPECT_EQ(isRemovableBlockDevice(c.major, c.minor, sysfs.root()), c.removable) << c.major << ":" << c.minor;
    }
    EXPECT_FALSE(isRemovableBlockDevice(0, 0)); // anonymous devices of tmpfs, btrfs and the like
}

} // namespace
} // namespace zorv
