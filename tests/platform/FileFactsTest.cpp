/*
 * Checks that readFileFacts, by path and on an open File, gives the same attributes, DOS date-time
 * and size as readAttributes, readDosDateTime and fileSize give one at a time. It covers a plain
 * file, a hidden read-only file, a link and a folder, and it checks the errors for a missing path
 * and for a File that was never opened.
 */
#include "platform/FileFacts.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "platform/File.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"

namespace zorv {
namespace {

using test::TemporaryFolder;

// One look at a file tells what the three separate reads tell, by path and from an open
// file alike.
TEST(FileFacts, AgreeWithTheSeparateReadsByPathAndOfAnOpenFile)
{
    TemporaryFolder folder;
    const std::string plain = folder.writeFile("plain.txt", "twelve bytes");
    const std::string hidden = folder.writeFile(".locked", "x");
    ASSERT_EQ(::chmod(hidden.c_str(), 0444), 0);
    const std::string link = folder.file("link");
    ASSERT_EQ(::symlink(plain.c_str(), link.c_str()), 0);
    ASSERT_EQ(::mkdir(folder.file("sub").c_str(), 0755), 0);

    // The link points at the plain file and is checked the same way as the files.
    for (const std::string& path : {plain, hidden, link, folder.file("sub")}) {
        const Result<FileFacts> byPath = readFileFacts(path);
        ASSERT_TRUE(byPath) << path;
        EXPECT_EQ(byPath->attributes, readAttributes(path).value()) << path;
        EXPECT_EQ(byPath->dosDateTime, readDosDateTime(path).value()) << path;
        if (path == folder.file("sub"))
            continue; // a folder does not open as a file
        // Size is compared only for files, because the folder was skipped above.
        EXPECT_EQ(byPath->size, fileSize(path).value()) << path;
        File file;
        ASSERT_FALSE(file.open(path, OpenMode::Read)) << path;
        // The open handle must give the same facts as the path it was opened from.
        const Result<FileFacts> opened = readFileFacts(file);
        ASSERT_TRUE(opened) << path;
        EXPECT_EQ(opened->attributes, byPath->attributes) << path;
        EXPECT_EQ(opened->dosDateTime, byPath->dosDateTime) << path;
        EXPECT_EQ(opened->size, byPath->size) << path;
    }
    // "twelve bytes" is 12 characters long.
    EXPECT_EQ(readFileFacts(plain)->size, 12);
    // The leading dot adds Hidden and the 0444 mode adds ReadOnly to Archive.
    EXPECT_EQ(readFileFacts(hidden)->attributes, kAttributeArchive | kAttributeHidden | kAttributeReadOnly);
    EXPECT_EQ(readFileFacts(folder.file("missing")).error(), std::errc::no_such_file_or_directory);
    // A default-constructed File has no descriptor to look at.
    EXPECT_EQ(readFileFacts(File()).error(), std::errc::bad_file_descriptor);
}

} // namespace
} // namespace zorv
