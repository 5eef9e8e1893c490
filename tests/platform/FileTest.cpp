/*
 * Tests File, which owns one open descriptor. It opens in each OpenMode with a link policy and an
 * access for new files, then reads, writes, seeks, truncates, resizes, syncs and closes, with
 * sizes and positions beyond 32 bits. tell is checked against lseek after every kind of move.
 * Further tests cover owner-only creation under different umasks, the refusal of folders, pipes
 * and links when asked, descriptor counts across destruction and moves, and EBADF from every call
 * on a closed File.
 */
#include "platform/File.h"
#include "FileContent.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "ScopedUmask.h"
#include "TemporaryFolder.h"

namespace zorv {
namespace {

using test::readFile;
using test::TemporaryFolder;

constexpr std::int64_t kGiB = 1024LL * 1024 * 1024;

// Counts this process's descriptors through /proc/self/fd. Only the difference between two counts
// is used, so any descriptor the directory walk itself holds cancels out.
std::size_t openDescriptorCount()
{
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

TEST(File, WritesReadsAndReportsPosition)
{
    TemporaryFolder folder;
    File file;
    ASSERT_FALSE(file.open(folder.file("data"), OpenMode::CreateTruncate));
    EXPECT_TRUE(file.isOpen());
    EXPECT_EQ(file.path(), folder.file("data"));
    ASSERT_FALSE(file.write("hello world", 11));
    // After 11 bytes are written, the position and the size are both 11.
    EXPECT_EQ(file.tell().value(), 11);
    EXPECT_EQ(file.size().value(), 11);

    ASSERT_FALSE(file.seek(6));
    std::array<char, 16> buffer{};
    // Asking for 16 bytes at position 6 of an 11-byte file gives the last 5.
    const Result<std::size_t> count = file.read(buffer.data(), buffer.size());
    ASSERT_TRUE(count);
    EXPECT_EQ(*count, 5u); // short only because the file ends
    EXPECT_EQ(std::string(buffer.data(), 5), "world");

    ASSERT_FALSE(file.seek(0));
    // readFully fails when the file ends before all bytes arrive: 12 are asked for and 11 are
    // there.
    EXPECT_EQ(file.readFully(buffer.data(), 12), make_error_code(PlatformError::EndOfFile));
    ASSERT_FALSE(file.seek(0));
    EXPECT_FALSE(file.readFully(buffer.data(), 11));
    EXPECT_FALSE(file.close());
    EXPECT_EQ(readFile(folder.file("data")), "hello world");
}

// The position is kept without asking the system each time: after every kind of move it
// must still be where the descriptor really stands.
TEST(File, ToldPositionIsTheSystemsAfterEveryMove)
{
    TemporaryFolder folder;
    // lseek with offset 0 from SEEK_CUR reports the descriptor's position without moving it.
    const auto systemPosition = [](const File& file) { return ::lseek(file.descriptor(), 0, SEEK_CUR); };
    File file;
    ASSERT_FALSE(file.open(folder.file("data"), OpenMode::CreateTruncate));
    std::array<char, 64> buffer{};
    // The moves run in order on one file, each starting where the last one left the position. They
    // are a 10-byte write, a seek to 3, a read that stops at 10, a seek to 40, a failed readFully
    // past the end, a write that leaves a hole from 10 to 40, a truncate at 41 and a resize to 5,
    // below the position.
    const std::vector<std::pair<const char*, std::function<void()>>> moves = {
        {"write", [&] { ASSERT_FALSE(file.write("0123456789", 10)); }},
        {"seek back", [&] { ASSERT_FALSE(file.seek(3)); }},
        {"short read at the end", [&] { ASSERT_TRUE(file.read(buffer.data(), buffer.size())); }},
        {"seek past the end", [&] { ASSERT_FALSE(file.seek(40)); }},
        {"failed read past the end", [&] { EXPECT_TRUE(file.readFully(buffer.data(), 4)); }},
        {"write past the end", [&] { ASSERT_FALSE(file.write("x", 1)); }},
        {"truncate", [&] { ASSERT_FALSE(file.truncate()); }},
        {"resize", [&] { ASSERT_FALSE(file.resize(5)); }},
    };
    for (const auto& [what, move] : moves) {
        move();
        EXPECT_EQ(file.tell().value(), systemPosition(file)) << what;
    }
    ASSERT_FALSE(file.close());

    // In Append mode a write lands at the end whatever the position was, so tell must pick up
    // where the system put it.
    ASSERT_FALSE(file.open(folder.file("data"), OpenMode::Append));
    ASSERT_FALSE(file.write("abc", 3));
    EXPECT_EQ(file.tell().value(), systemPosition(file)) << "append";
    EXPECT_EQ(file.tell().value(), 8) << "the end of the five bytes left, and three more";
}

TEST(File, SizesAndPositionsBeyondFourGibibytes)
{
    TemporaryFolder folder;
    File file;
    ASSERT_FALSE(file.open(folder.file("sparse"), OpenMode::CreateTruncate));
    // 5 GiB + 3 needs more than 32 bits as a position.
    const std::int64_t farOut = 5 * kGiB + 3;
    ASSERT_FALSE(file.seek(farOut));
    EXPECT_EQ(file.tell().value(), farOut);
    ASSERT_FALSE(file.write("tail", 4));
    EXPECT_EQ(file.size().value(), farOut + 4);
    EXPECT_EQ(file.tell().value(), farOut + 4);

    // The hole reads as zeros, the written bytes come back where they were put.
    ASSERT_FALSE(file.seek(4 * kGiB + 1));
    std::array<char, 8> buffer{};
    // The buffer is filled with 'x' first, so zeros read back must come from the file.
    buffer.fill('x');
    ASSERT_FALSE(file.readFully(buffer.data(), buffer.size()));
    EXPECT_EQ(buffer, (std::array<char, 8>{}));
    ASSERT_FALSE(file.seek(farOut));
    ASSERT_FALSE(file.readFully(buffer.data(), 4));
    EXPECT_EQ(std::string(buffer.data(), 4), "tail");

    struct stat status {};
    // stat confirms the size on disk, not only what File::size reports.
    ASSERT_EQ(::stat(folder.file("sparse").c_str(), &status), 0);
    EXPECT_EQ(status.st_size, farOut + 4);
}

TEST(File, TruncatesAtTheCurrentPositionAndResizes)
{
    TemporaryFolder folder;
    File file;
    ASSERT_FALSE(file.open(folder.file("cut"), OpenMode::CreateTruncate));
    ASSERT_FALSE(file.seek(4 * kGiB + 10));
    // The file now ends at 4 GiB + 20.
    ASSERT_FALSE(file.write("0123456789", 10));

    ASSERT_FALSE(file.seek(4 * kGiB + 15));
    // truncate cuts the file at the current position and leaves the position where it was.
    ASSERT_FALSE(file.truncate());
    EXPECT_EQ(file.size().value(), 4 * kGiB + 15);
    EXPECT_EQ(file.tell().value(), 4 * kGiB + 15);
    ASSERT_FALSE(file.seek(4 * kGiB + 10));
    std::array<char, 5> buffer{};
    // The first five written bytes lie below the cut and survive.
    ASSERT_FALSE(file.readFully(buffer.data(), buffer.size()));
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), "01234");

    ASSERT_FALSE(file.resize(3));
    EXPECT_EQ(file.size().value(), 3);
    // A negative size or position is refused with EINVAL.
    EXPECT_EQ(file.resize(-1), std::errc::invalid_argument);
    EXPECT_EQ(file.seek(-1), std::errc::invalid_argument);
}

TEST(File, OpenModesKeepEmptyOrExtendContent)
{
    TemporaryFolder folder;
    const std::string path = folder.writeFile("modes", "abcdef");
    {
        File file;
        // ReadWrite keeps the content and overwrites it in place at the position.
        ASSERT_FALSE(file.open(path, OpenMode::ReadWrite));
        ASSERT_FALSE(file.seek(2));
        ASSERT_FALSE(file.write("XY", 2));
    }
    EXPECT_EQ(readFile(path), "abXYef");
    {
        File file;
        ASSERT_FALSE(file.open(path, OpenMode::Append));
        // Append adds the bytes after the existing six.
        ASSERT_FALSE(file.write("\r\n", 2));
    }
    EXPECT_EQ(readFile(path), "abXYef\r\n");
    {
        File file;
        ASSERT_FALSE(file.open(path, OpenMode::Read));
        EXPECT_TRUE(file.write("z", 1)); // a read-only handle refuses
    }
    {
        File file;
        // CreateTruncate empties an existing file.
        ASSERT_FALSE(file.open(path, OpenMode::CreateTruncate));
        EXPECT_EQ(file.size().value(), 0);
    }
    EXPECT_EQ(readFile(path), "");
}

// Secrets are created for their owner alone whatever the umask; an existing file that gets a
// secret loses what others could do with it before its content goes.
TEST(File, OwnerOnlyFilesWhateverTheUmask)
{
    TemporaryFolder folder;
    // Runs under a zero umask and under 022 to show that OwnerOnly does not depend on the umask.
    for (const mode_t mask : {mode_t{0}, mode_t{022}}) {
        SCOPED_TRACE(mask);
        const test::ScopedUmask umask(mask);
        for (const OpenMode mode : {OpenMode::CreateTruncate, OpenMode::Append}) {
            // The name includes both the mode and the mask, so each open creates a new file.
            const std::string fresh =
                folder.file("fresh" + std::to_string(static_cast<int>(mode)) + std::to_string(mask));
            File file;
            ASSERT_FALSE(file.open(fresh, mode, LinkPolicy::Follow, NewFileAccess::OwnerOnly));
            // openedStatus gives the mode seen at open, which must match the 0600 on disk.
            EXPECT_EQ(file.openedStatus().mode & 07777, 0600u);
            EXPECT_EQ(test::permissionsOf(fresh), 0600);
        }
        const std::string shared = folder.file("shared" + std::to_string(mask));
        File file;
        ASSERT_FALSE(file.open(shared, OpenMode::CreateTruncate));
        // Without OwnerOnly, a new file gets 0666 narrowed by the umask: 0666 or 0644.
        EXPECT_EQ(test::permissionsOf(shared), 0666 & ~static_cast<int>(mask));
    }

    const std::string kept = folder.writeFile("kept", "abc");
    const std::string emptied = folder.writeFile("emptied", "abc");
    ASSERT_EQ(::chmod(kept.c_str(), 0664), 0);
    ASSERT_EQ(::chmod(emptied.c_str(), 0644), 0);
    {
        File file;
        // Append with OwnerOnly keeps the content but narrows 0664 to 0600.
        ASSERT_FALSE(file.open(kept, OpenMode::Append, LinkPolicy::Follow, NewFileAccess::OwnerOnly));
        ASSERT_FALSE(file.write("d", 1));
        // The same File is opened again, now on the second path.
        ASSERT_FALSE(file.open(emptied, OpenMode::CreateTruncate, LinkPolicy::Follow, NewFileAccess::OwnerOnly));
        EXPECT_EQ(file.size().value(), 0);
    }
    EXPECT_EQ(readFile(kept), "abcd");
    EXPECT_EQ(test::permissionsOf(kept), 0600);
    EXPECT_EQ(readFile(emptied), "");
    EXPECT_EQ(test::permissionsOf(emptied), 0600);

    // A device is written to but never restricted.
    File null;
    // /dev/null already exists, so OwnerOnly opens it for writing but its mode stays as it was.
    ASSERT_FALSE(null.open("/dev/null", OpenMode::CreateTruncate, LinkPolicy::Follow, NewFileAccess::OwnerOnly));
    EXPECT_EQ(test::permissionsOf("/dev/null"), 0666);
}

// A file that somebody else owns, open to all, cannot be made private by this user: it is
// refused with its content untouched rather than emptied and filled with a secret.
TEST(File, OwnerOnlyRefusesAFileItCannotRestrictWithoutEmptyingIt)
{
    // Only root can make a file that belongs to another user for this test.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make a file of another owner";
    TemporaryFolder folder;
    // The folder is opened to all so that the unprivileged child can reach the file.
    ASSERT_EQ(::chmod(folder.path().c_str(), 0777), 0);
    const std::string path = folder.writeFile("theirs", "their content");
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
    // The child reports through its exit code: 0 for the expected EPERM, 1 for any other result
    // and 3 if it could not change user.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group is changed before the user, because setgid is refused once root is given up;
        // _exit ends the child without running the parent's cleanup handlers.
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(3);
        File file;
        const std::error_code error =
            file.open(path, OpenMode::CreateTruncate, LinkPolicy::Follow, NewFileAccess::OwnerOnly);
        ::_exit(error == std::errc::operation_not_permitted ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 3)
        GTEST_SKIP() << "cannot change to user nobody";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The refusal came before any truncation, so the content and the 0666 mode remain.
    EXPECT_EQ(readFile(path), "their content");
    EXPECT_EQ(test::permissionsOf(path), 0666);
}

TEST(File, WriteThroughOverwritesInPlaceSynchronously)
{
    TemporaryFolder folder;
    const std::string path = folder.writeFile("wipe", "secret!");
    File file;
    // WriteThrough keeps the content and sets O_SYNC, so each write completes on the storage
    // before it returns.
    ASSERT_FALSE(file.open(path, OpenMode::WriteThrough));
    EXPECT_EQ(::fcntl(file.descriptor(), F_GETFL) & O_SYNC, O_SYNC);
    // Seven zeros replace the seven bytes in place.
    ASSERT_FALSE(file.write("0000000", 7));
    EXPECT_FALSE(file.syncData());
    EXPECT_FALSE(file.sync());
    EXPECT_FALSE(file.close());
    EXPECT_EQ(readFile(path), "0000000");
}

TEST(File, RefusesWhatIsNotAnOrdinaryFile)
{
    TemporaryFolder folder;
    File file;
    // Read, ReadWrite and WriteThrough never create a missing file.
    EXPECT_EQ(file.open(folder.file("missing"), OpenMode::Read), std::errc::no_such_file_or_directory);
    EXPECT_EQ(file.open(folder.file("missing"), OpenMode::ReadWrite), std::errc::no_such_file_or_directory);
    EXPECT_EQ(file.open(folder.file("missing"), OpenMode::WriteThrough), std::errc::no_such_file_or_directory);
    EXPECT_EQ(file.open(folder.path(), OpenMode::Read), std::errc::is_a_directory);

    // A named pipe must neither block the open nor be taken for a file.
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);
    // The pipe gives EINVAL and leaves the File closed.
    EXPECT_EQ(file.open(folder.file("pipe"), OpenMode::Read), std::errc::invalid_argument);
    EXPECT_FALSE(file.isOpen());
}

TEST(File, CanRefuseToOpenThroughASymbolicLink)
{
    TemporaryFolder folder;
    const std::string target = folder.writeFile("target", "keep");
    ASSERT_EQ(::symlink(target.c_str(), folder.file("link").c_str()), 0);
    File file;
    // DoNotFollow makes a link at the final name fail with ELOOP, before anything is truncated.
    EXPECT_EQ(file.open(folder.file("link"), OpenMode::CreateTruncate, LinkPolicy::DoNotFollow),
              std::errc::too_many_symbolic_link_levels);
    EXPECT_EQ(readFile(target), "keep");
    // The default policy follows the link to the 4-byte target.
    ASSERT_FALSE(file.open(folder.file("link"), OpenMode::Read));
    EXPECT_EQ(file.size().value(), 4);
}

TEST(File, ClosesOnDestructionAndWhenMovedOver)
{
    TemporaryFolder folder;
    const std::string path = folder.writeFile("f", "x");
    const std::size_t before = openDescriptorCount();
    {
        File first;
        ASSERT_FALSE(first.open(path, OpenMode::Read));
        File second;
        ASSERT_FALSE(second.open(path, OpenMode::Read));
        // Each open File holds one descriptor.
        EXPECT_EQ(openDescriptorCount(), before + 2);
        second = std::move(first); // second's own file is closed
        EXPECT_EQ(openDescriptorCount(), before + 1);
        EXPECT_FALSE(first.isOpen()); // NOLINT(bugprone-use-after-move)
        // Move construction takes over the descriptor without opening another.
        File third(std::move(second));
        EXPECT_EQ(third.size().value(), 1);
    }
    // Destroying third closed the one descriptor left; the files moved from held none.
    EXPECT_EQ(openDescriptorCount(), before);
}

TEST(File, OperationsOnAClosedFileFail)
{
    // A default-constructed File is closed, and every call on it gives EBADF.
    File file;
    char byte = 0;
    EXPECT_EQ(file.close(), std::errc::bad_file_descriptor);
    EXPECT_EQ(file.size().error(), std::errc::bad_file_descriptor);
    EXPECT_EQ(file.tell().error(), std::errc::bad_file_descriptor);
    EXPECT_EQ(file.seek(0), std::errc::bad_file_descriptor);
    EXPECT_EQ(file.read(&byte, 1).error(), std::errc::bad_file_descriptor);
    EXPECT_EQ(file.write(&byte, 1), std::errc::bad_file_descriptor);
    EXPECT_EQ(file.truncate(), std::errc::bad_file_descriptor);
    EXPECT_EQ(file.sync(), std::errc::bad_file_descriptor);
}

} // namespace
} // namespace zorv
