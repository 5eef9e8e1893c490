/*
 * Checks how attribute bits map onto POSIX file modes. readAttributes derives Archive, Directory,
 * Hidden and ReadOnly from the file type, a leading dot in the name and the write bits. The
 * setters turn the ReadOnly bit into removing or restoring write permission. A folder never
 * becomes read-only, a link is read through but never changed, and a mode known from an open lets
 * setAttributes leave alone a path that needs no change.
 */
#include "platform/FileAttributes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"

namespace zorv {
namespace {

using test::TemporaryFolder;

// Uses lstat, so for a link it reports the link itself, and keeps only the permission, setuid,
// setgid and sticky bits.
mode_t modeOf(const std::string& path)
{
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

TEST(FileAttributes, DescribeFilesAndFolders)
{
    TemporaryFolder folder;
    const std::string plain = folder.writeFile("plain.txt");
    const std::string hidden = folder.writeFile(".hidden");
    ASSERT_EQ(::mkdir(folder.file("sub").c_str(), 0755), 0);
    ASSERT_EQ(::mkdir(folder.file(".cache").c_str(), 0755), 0);
    const std::string readOnly = folder.writeFile("locked");
    ASSERT_EQ(::chmod(readOnly.c_str(), 0444), 0);

    // A plain file shows Archive and nothing else; the folders below never show Archive.
    EXPECT_EQ(readAttributes(plain).value(), kAttributeArchive);
    EXPECT_EQ(readAttributes(hidden).value(), kAttributeArchive | kAttributeHidden);
    EXPECT_EQ(readAttributes(folder.file("sub")).value(), kAttributeDirectory);
    // A trailing slash on a folder path gives the same result.
    EXPECT_EQ(readAttributes(folder.file("sub/")).value(), kAttributeDirectory);
    // Hidden comes from the leading dot of the last name, even when the path ends in a slash.
    EXPECT_EQ(readAttributes(folder.file(".cache/")).value(), kAttributeDirectory | kAttributeHidden);
    // With every write bit removed (0444), the file reads as ReadOnly.
    EXPECT_EQ(readAttributes(readOnly).value(), kAttributeArchive | kAttributeReadOnly);
    EXPECT_EQ(readAttributes(folder.file("sub/..")).value(), kAttributeDirectory); // ".." is no hidden name
    EXPECT_EQ(readAttributes(folder.file("missing")).error(), std::errc::no_such_file_or_directory);
}

TEST(FileAttributes, ReadOnlyRemovesEveryWritePermissionAndClearingGivesTheOwnersBack)
{
    TemporaryFolder folder;
    const std::string path = folder.writeFile("volume.dat", "data");
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);

    // Setting ReadOnly takes write permission from owner, group and others: 0666 becomes 0444.
    ASSERT_FALSE(setReadOnlyArchive(path));
    EXPECT_EQ(modeOf(path), 0444u);
    EXPECT_EQ(readAttributes(path).value(), kAttributeReadOnly | kAttributeArchive);

    // Clearing gives write permission back to the owner only: 0444 becomes 0644, not 0666.
    ASSERT_FALSE(clearProtectiveAttributes(path));
    EXPECT_EQ(modeOf(path), 0644u);
    EXPECT_EQ(readAttributes(path).value(), kAttributeArchive);

    // Nothing to clear: nothing changes.
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    // 0640 already lets the owner write, so clearing leaves the mode as it is.
    ASSERT_FALSE(clearProtectiveAttributes(path));
    EXPECT_EQ(modeOf(path), 0640u);
}

TEST(FileAttributes, SetAppliesOnlyTheReadOnlyBit)
{
    TemporaryFolder folder;
    const std::string path = folder.writeFile("f");
    ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
    // Hidden and System do not touch the mode; only ReadOnly strips the write bits, so 0664
    // becomes 0444.
    ASSERT_FALSE(setAttributes(path, kAttributeReadOnly | kAttributeHidden | kAttributeSystem));
    EXPECT_EQ(modeOf(path), 0444u);
    // Without ReadOnly the owner regains write permission: 0444 becomes 0644.
    ASSERT_FALSE(setAttributes(path, kAttributeArchive));
    EXPECT_EQ(modeOf(path), 0644u);
    // An empty set behaves like Archive alone, and 0644 already lets the owner write.
    ASSERT_FALSE(setAttributes(path, 0));
    EXPECT_EQ(modeOf(path), 0644u);
    EXPECT_EQ(setAttributes(folder.file("missing"), kAttributeArchive), std::errc::no_such_file_or_directory);
}

TEST(FileAttributes, AFolderKeepsTakingFiles)
{
    TemporaryFolder folder;
    const std::string sub = folder.file("sub");
    ASSERT_EQ(::mkdir(sub.c_str(), 0555), 0);
    // chmod after mkdir makes the mode exactly 0555, whatever the umask.
    ASSERT_EQ(::chmod(sub.c_str(), 0555), 0);
    // ReadOnly is ignored for a folder, and the owner's missing write bit is restored: 0555
    // becomes 0755.
    ASSERT_FALSE(setAttributes(sub, kAttributeDirectory | kAttributeReadOnly));
    EXPECT_EQ(modeOf(sub), 0755u);
    EXPECT_EQ(readAttributes(sub).value(), kAttributeDirectory);
}

TEST(FileAttributes, SettersLeaveTheTargetOfALinkAlone)
{
    TemporaryFolder folder;
    const std::string target = folder.writeFile("target");
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    const std::string link = folder.file("link");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    // Reading goes through the link and shows the target's ReadOnly.
    EXPECT_EQ(readAttributes(link).value(), kAttributeReadOnly | kAttributeArchive);
    EXPECT_FALSE(clearProtectiveAttributes(link));
    EXPECT_FALSE(setAttributes(link, kAttributeArchive));
    // Both setters succeeded, yet the target keeps 0444.
    EXPECT_EQ(modeOf(target), 0444u);
}

// A file just written: its mode from its open decides, and a mode that already gives the
// attributes leaves the path alone (a missing path shows that nothing was asked).
TEST(FileAttributes, AKnownModeIsChangedOnlyWhereTheAttributesNeedIt)
{
    TemporaryFolder folder;
    const std::string path = folder.writeFile("written.txt", "data");
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    // The given mode 0644 lacks ReadOnly, so the path is changed to 0444.
    EXPECT_FALSE(setAttributes(path, kAttributeArchive | kAttributeReadOnly, S_IFREG | 0644));
    EXPECT_EQ(modeOf(path), 0444u);
    // The given mode 0444 is read-only while only Archive is wanted, so the owner's write bit
    // comes back.
    EXPECT_FALSE(setAttributes(path, kAttributeArchive, S_IFREG | 0444));
    EXPECT_EQ(modeOf(path), 0644u);
    // The known mode already matches Archive alone, so the missing path is never touched and no
    // error comes back.
    EXPECT_FALSE(setAttributes(folder.file("missing"), kAttributeArchive, S_IFREG | 0644));
    // Here the mode needs a change, so the path is used and its absence shows.
    EXPECT_EQ(setAttributes(folder.file("missing"), kAttributeReadOnly, S_IFREG | 0644),
              std::errc::no_such_file_or_directory);
}

} // namespace
} // namespace zorv
