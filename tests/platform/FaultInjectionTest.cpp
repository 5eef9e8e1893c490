/*
 * Tests the fault-injection hooks. A FaultGuard arms one FileOperation kind to fail at a chosen
 * call number with a chosen errno, either once or from then on, and disarms when it goes out of
 * scope. A default-constructed guard injects nothing and only counts calls. fileOperationCount
 * reports the calls of each kind made while a guard stands, including failed calls, and armFault
 * re-arms a standing guard. The tests also check that a failed call leaves the file system as it
 * was.
 */
#include "platform/FaultInjection.h"
#include "FileContent.h"

#include <sys/stat.h>

#include <cerrno>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "platform/DosDateTime.h"
#include "platform/DriveInfo.h"
#include "platform/File.h"
#include "platform/FileAttributes.h"
#include "platform/FileFacts.h"
#include "platform/FileSystem.h"

namespace zorv {
namespace {

using test::readFile;
using test::TemporaryFolder;

// Writes "1", "2", ... "count" as separate writes and returns the result of each.
std::vector<std::error_code> writeNumbers(File& file, int count)
{
    std::vector<std::error_code> results;
    // Numbering starts at 1, so call n writes the digits of n and the file content shows which
    // writes got through.
    for (int i = 1; i <= count; ++i) {
        const std::string text = std::to_string(i);
        results.push_back(file.write(text.data(), text.size()));
    }
    return results;
}

TEST(FaultInjection, TheChosenWriteFailsWithTheChosenErrorAndWritesNothing)
{
    TemporaryFolder folder;
    File file;
    ASSERT_FALSE(file.open(folder.file("out"), OpenMode::CreateTruncate));
    {
        // Arms only the third Write call; with the default repeat the fault fires once and later
        // writes go through.
        const FaultGuard guard(FileOperation::Write, 3, ENOSPC);
        const std::vector<std::error_code> results = writeNumbers(file, 5);
        EXPECT_FALSE(results[0]);
        EXPECT_FALSE(results[1]);
        // The returned code matches the errc condition and also carries the raw ENOSPC value.
        EXPECT_EQ(results[2], std::errc::no_space_on_device);
        EXPECT_EQ(results[2].value(), ENOSPC);
        EXPECT_FALSE(results[3]);
        EXPECT_FALSE(results[4]);
        // The count includes the failed call: five writes were tried and four succeeded.
        EXPECT_EQ(fileOperationCount(FileOperation::Write), 5u);
    }
    // The failed third write left no bytes, so the file holds writes 1, 2, 4 and 5 back to back.
    EXPECT_EQ(readFile(folder.file("out")), "1245");
}

TEST(FaultInjection, FromThenOnEveryLaterCallFailsToo)
{
    TemporaryFolder folder;
    File file;
    ASSERT_FALSE(file.open(folder.file("out"), OpenMode::CreateTruncate));
    // FromThenOn makes call 2 and every later Write fail, not just call 2.
    const FaultGuard guard(FileOperation::Write, 2, EIO, FaultRepeat::FromThenOn);
    const std::vector<std::error_code> results = writeNumbers(file, 4);
    EXPECT_FALSE(results[0]);
    for (std::size_t i = 1; i < results.size(); ++i) {
        EXPECT_EQ(results[i].value(), EIO) << i;
    }
    EXPECT_EQ(readFile(folder.file("out")), "1");
}

TEST(FaultInjection, TheGuardDisarmsAndOtherKindsAreUntouched)
{
    TemporaryFolder folder;
    File file;
    ASSERT_FALSE(file.open(folder.file("out"), OpenMode::CreateTruncate));
    {
        // Armed at call 1 and repeating, so every write inside this scope fails.
        const FaultGuard guard(FileOperation::Write, 1, EIO, FaultRepeat::FromThenOn);
        EXPECT_TRUE(file.write("a", 1));
        EXPECT_FALSE(file.seek(0)); // only writes were armed
        // Truncating at position 0 empties the file, which the failed write left empty anyway.
        EXPECT_FALSE(file.truncate());
    }
    EXPECT_FALSE(file.write("b", 1));
    // The write just made is not counted: with no guard standing, the count reads zero.
    EXPECT_EQ(fileOperationCount(FileOperation::Write), 0u);
    EXPECT_EQ(readFile(folder.file("out")), "b");
}

TEST(FaultInjection, ACountingGuardTellsHowManyCallsAnOperationMakes)
{
    TemporaryFolder folder;
    // Copies through a 4-byte buffer and returns false at the first failing open, read, write or
    // close; open returns an error code, so a true value means failure.
    const auto copy = [&](const std::string& from, const std::string& to) {
        File in;
        File out;
        if (in.open(from, OpenMode::Read) || out.open(to, OpenMode::CreateTruncate)) {
            return false;
        }
        char buffer[4];
        for (;;) {
            const Result<std::size_t> count = in.read(buffer, sizeof buffer);
            // A zero-byte read skips the write, and any failed read or write ends the copy.
            if (!count || (*count > 0 && out.write(buffer, *count))) {
                return false;
            }
            // A read shorter than the buffer marks the end of the source; for 10 bytes the reads
            // return 4, 4 and 2.
            if (*count < sizeof buffer) {
                return !out.close();
            }
        }
    };
    const std::string source = folder.writeFile("source", "0123456789");
    std::uint64_t writes = 0;
    {
        // Injects no fault and only counts the calls of each kind.
        const FaultGuard counting;
        ASSERT_TRUE(copy(source, folder.file("copy")));
        writes = fileOperationCount(FileOperation::Write);
        // Two opens (the source and the copy) and three reads, of 4, 4 and 2 bytes.
        EXPECT_EQ(fileOperationCount(FileOperation::Open), 2u);
        EXPECT_EQ(fileOperationCount(FileOperation::Read), 3u);
    }
    // The count was taken inside the guard's scope because it reads zero once the guard is gone;
    // three non-empty reads gave three writes.
    EXPECT_EQ(writes, 3u);
    // Now every one of those writes fails in turn, and the copy notices each time.
    for (std::uint64_t n = 1; n <= writes; ++n) {
        // Failing write n, for n from 1 to 3, covers each write the copy makes.
        const FaultGuard guard(FileOperation::Write, n, EIO);
        EXPECT_FALSE(copy(source, folder.file("copy"))) << n;
    }
    EXPECT_TRUE(copy(source, folder.file("copy")));
}

TEST(FaultInjection, EveryKindOfOperationCanBeMadeToFail)
{
    TemporaryFolder folder;
    const std::string path = folder.writeFile("file", "content");
    ASSERT_EQ(::mkdir(folder.file("empty").c_str(), 0755), 0);
    File file;
    ASSERT_FALSE(file.open(path, OpenMode::ReadWrite));
    char buffer[4];

    // Each case pairs the kind a call is counted under with the call itself; for calls that return
    // a Result, the case returns error(). Several calls share one kind, for example read and
    // readFully are both Read.
    const struct {
        FileOperation operation;
        std::function<std::error_code()> call;
    } cases[] = {
        {FileOperation::Open,
         [&] {
             File other;
             return other.open(path, OpenMode::Read);
         }},
        {FileOperation::Read, [&] { return file.read(buffer, 4).error(); }},
        {FileOperation::Read, [&] { return file.readFully(buffer, 4); }},
        {FileOperation::Write, [&] { return file.write("x", 1); }},
        {FileOperation::Seek, [&] { return file.seek(1); }},
        {FileOperation::Query, [&] { return file.size().error(); }},
        {FileOperation::Query, [&] { return file.tell().error(); }},
        {FileOperation::Query, [&] { return fileSize(path).error(); }},
        {FileOperation::Query, [&] { return readAttributes(path).error(); }},
        {FileOperation::Query, [&] { return readDosDateTime(path).error(); }},
        {FileOperation::Query, [&] { return readFileFacts(path).error(); }},
        {FileOperation::Query, [&] { return readFileFacts(file).error(); }},
        {FileOperation::Truncate, [&] { return file.truncate(); }},
        {FileOperation::Truncate, [&] { return file.resize(0); }},
        {FileOperation::Sync, [&] { return file.sync(); }},
        {FileOperation::Sync, [&] { return file.syncData(); }},
        {FileOperation::Rename, [&] { return renamePath(path, folder.file("renamed")); }},
        {FileOperation::Delete, [&] { return deleteFile(path); }},
        {FileOperation::SetAttributes, [&] { return setAttributes(path, kAttributeArchive); }},
        {FileOperation::SetAttributes, [&] { return setReadOnlyArchive(path); }},
        {FileOperation::SetAttributes, [&] { return clearProtectiveAttributes(path); }},
        {FileOperation::SetTime, [&] { return setDosDateTime(path, 0x00210000); }},
        {FileOperation::SetTime, [&] { return file.setDosDateTime(0x00210000); }},
        {FileOperation::CreateFolder, [&] { return createFolders(folder.file("new/folder")); }},
        {FileOperation::RemoveFolder, [&] { return removeFolder(folder.file("empty")); }},
        {FileOperation::ListFolder, [&] { return listFolder(folder.path()).error(); }},
        {FileOperation::DriveQuery, [&] { return driveInfo(path).error(); }},
        {FileOperation::DriveQuery, [&] { return freeSpace(path).error(); }},
    };
    for (const auto& c : cases) {
        // A fresh guard per case fails the first call of that kind. Because each call fails, later
        // cases still find the file, its content and the empty folder as they were set up.
        const FaultGuard guard(c.operation, 1, EACCES);
        EXPECT_EQ(c.call().value(), EACCES) << static_cast<int>(c.operation);
    }

    // Nothing was touched by the failed calls.
    EXPECT_EQ(readFile(path), "content");
    // The failed rename and the failed createFolders made no new paths.
    EXPECT_FALSE(pathExists(folder.file("renamed")));
    EXPECT_FALSE(pathExists(folder.file("new")));
    EXPECT_TRUE(isFolder(folder.file("empty")));
    // The failed setters left the file at plain Archive.
    EXPECT_EQ(readAttributes(path).value(), kAttributeArchive);
}

TEST(FaultInjection, AFailedCloseStillClosesTheFile)
{
    TemporaryFolder folder;
    File file;
    ASSERT_FALSE(file.open(folder.writeFile("f", "x"), OpenMode::Read));
    const FaultGuard guard(FileOperation::Close, 1, EIO);
    EXPECT_EQ(file.close().value(), EIO);
    // The handle counts as closed even though close reported an error.
    EXPECT_FALSE(file.isOpen());
}

TEST(FaultInjection, ArmingAgainRestartsTheCount)
{
    TemporaryFolder folder;
    const std::string path = folder.writeFile("f", "x");
    // Open call 2 would fail with ENOENT, but the guard is re-armed before that call comes.
    const FaultGuard guard(FileOperation::Open, 2, ENOENT);
    File file;
    EXPECT_FALSE(file.open(path, OpenMode::Read));
    // Re-arming replaces the errno and restarts the count, so the next open is call 1 again and
    // succeeds.
    armFault(FileOperation::Open, 2, EMFILE);
    EXPECT_FALSE(file.open(path, OpenMode::Read));
    // This is call 2 since re-arming, and it fails with the new errno.
    EXPECT_EQ(file.open(path, OpenMode::Read).value(), EMFILE);
    // A failed open leaves the File closed, although it was open after the call before.
    EXPECT_FALSE(file.isOpen());
}

} // namespace
} // namespace zorv
