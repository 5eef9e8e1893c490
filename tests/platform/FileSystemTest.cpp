/*
 * Tests the path-level operations: listing a folder with each entry's kind and size, sizes beyond
 * 32 bits, random hex digits, renaming without replacing, deleting, creating folders with their
 * parents, removing empty folders and telling what stands at a path. Folders, links and pipes are
 * set up with raw POSIX calls, so each result can be checked against what the system made. Each
 * failing case is checked for its errc value.
 */
#include "platform/FileSystem.h"
#include "FileContent.h"

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <set>

#include <gtest/gtest.h>

#include "ScopedUmask.h"
#include "TemporaryFolder.h"

namespace zorv {
namespace {

using test::readFile;
using test::TemporaryFolder;

TEST(FileSystem, ListsAFolderWithoutFollowingLinksToFolders)
{
    TemporaryFolder folder;
    folder.writeFile("b-file", "12345");
    folder.writeFile(".hidden", "");
    ASSERT_EQ(::mkdir(folder.file("a-folder").c_str(), 0755), 0);
    folder.writeFile("a-folder/inside", "x");
    // An absolute link to a folder; the listing must report it as a link and not look inside it.
    ASSERT_EQ(::symlink(folder.file("a-folder").c_str(), folder.file("c-link-to-folder").c_str()), 0);
    // A relative target, resolved against the folder that holds the link.
    ASSERT_EQ(::symlink("b-file", folder.file("d-link-to-file").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", folder.file("e-broken-link").c_str()), 0);
    ASSERT_EQ(::mkfifo(folder.file("f-pipe").c_str(), 0600), 0);

    // The listing holds names that start with a dot, but not "." or "..": seven entries in all.
    const Result<std::vector<FolderEntry>> listing = listFolder(folder.path());
    ASSERT_TRUE(listing) << listing.error().message();
    struct Expected {
        const char* name;
        EntryKind kind;
        std::int64_t size;
    };
    // Entries are expected in name order, so ".hidden" comes before "a-folder". A folder, a link
    // to a folder and a broken link report size 0, while a link to a file reports its target's 5
    // bytes.
    const Expected expected[] = {
        {".hidden", EntryKind::File, 0},
        {"a-folder", EntryKind::Folder, 0},
        {"b-file", EntryKind::File, 5},
        {"c-link-to-folder", EntryKind::LinkToFolder, 0},
        {"d-link-to-file", EntryKind::LinkToFile, 5},
        {"e-broken-link", EntryKind::BrokenLink, 0},
        {"f-pipe", EntryKind::Other, 0},
    };
    ASSERT_EQ(listing->size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const FolderEntry& entry = (*listing)[i];
        EXPECT_EQ(entry.name, expected[i].name);
        EXPECT_EQ(entry.kind, expected[i].kind) << entry.name;
        EXPECT_EQ(entry.size, expected[i].size) << entry.name;
    }
    // Index 1 is a-folder, 2 is b-file and 3 is c-link-to-folder; a link to a folder counts as a
    // link and not as a folder.
    EXPECT_TRUE((*listing)[1].isFolder());
    EXPECT_FALSE((*listing)[3].isFolder());
    EXPECT_TRUE((*listing)[3].isLink());
    EXPECT_FALSE((*listing)[2].isLink());

    EXPECT_EQ(listFolder(folder.file("missing")).error(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(listFolder(folder.file("b-file")).error(), std::errc::not_a_directory);
    // A trailing slash is accepted, and the listing named empty holds the one file written into
    // a-folder.
    const Result<std::vector<FolderEntry>> empty = listFolder(folder.file("a-folder/"));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 1u);
}

TEST(FileSystem, ListsSizesAboveFourGibibytes)
{
    TemporaryFolder folder;
    const std::string path = folder.writeFile("big");
    // A sparse file of 6 GiB, whose size does not fit in 32 bits.
    ASSERT_EQ(::truncate(path.c_str(), 6LL << 30), 0);
    const Result<std::vector<FolderEntry>> listing = listFolder(folder.path());
    ASSERT_TRUE(listing);
    ASSERT_EQ(listing->size(), 1u);
    EXPECT_EQ(listing->front().size, 6LL << 30);
    EXPECT_EQ(fileSize(path).value(), 6LL << 30);
}

// Digits come from a block of random bytes taken a piece at a time: every draw, across
// refills of the block, is fresh and of the asked length.
TEST(FileSystem, RandomHexDigitsAreFreshAtEveryDraw)
{
    // Any repeat across the 2000 draws counts as a failure.
    std::set<std::string> seen;
    for (int draw = 0; draw < 2000; ++draw) { // 16,000 bytes: several blocks
        // Even draws ask for 16 digits and odd draws for 15, so odd lengths are covered too.
        const std::string digits = randomHexDigits(draw % 2 == 0 ? 16 : 15);
        ASSERT_EQ(digits.size(), draw % 2 == 0 ? 16U : 15U);
        EXPECT_EQ(digits.find_first_not_of("0123456789abcdef"), std::string::npos) << digits;
        EXPECT_TRUE(seen.insert(digits).second) << "drawn twice: " << digits;
    }
}

TEST(FileSystem, RenameNeverReplacesAnExistingTarget)
{
    TemporaryFolder folder;
    const std::string from = folder.writeFile("from", "moving");
    const std::string other = folder.writeFile("other", "precious");
    // An existing target makes the rename fail with EEXIST, and both files keep their content.
    EXPECT_EQ(renamePath(from, other), std::errc::file_exists);
    EXPECT_EQ(readFile(from), "moving");
    EXPECT_EQ(readFile(other), "precious");

    ASSERT_FALSE(renamePath(from, folder.file("to")));
    EXPECT_FALSE(pathExists(from));
    EXPECT_EQ(readFile(folder.file("to")), "moving");

    // A folder is renamed as a whole, a link as a link.
    ASSERT_EQ(::mkdir(folder.file("dir").c_str(), 0755), 0);
    ASSERT_FALSE(renamePath(folder.file("dir"), folder.file("dir2")));
    EXPECT_TRUE(isFolder(folder.file("dir2")));
    ASSERT_EQ(::symlink("to", folder.file("link").c_str()), 0);
    ASSERT_FALSE(renamePath(folder.file("link"), folder.file("link2")));
    EXPECT_TRUE(isSymlink(folder.file("link2")));
    // Renaming the link left the file it points to untouched.
    EXPECT_EQ(readFile(folder.file("to")), "moving");

    EXPECT_EQ(renamePath(folder.file("missing"), folder.file("x")), std::errc::no_such_file_or_directory);
}

TEST(FileSystem, DeletesFilesAndLinksButNotFolders)
{
    TemporaryFolder folder;
    const std::string target = folder.writeFile("target", "stays");
    ASSERT_EQ(::symlink(target.c_str(), folder.file("link").c_str()), 0);
    // Deleting the link removes only the link.
    ASSERT_FALSE(deleteFile(folder.file("link")));
    EXPECT_FALSE(pathExists(folder.file("link")));
    EXPECT_EQ(readFile(target), "stays");

    // A read-only file in a writable folder can be deleted.
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    ASSERT_FALSE(deleteFile(target));
    EXPECT_FALSE(pathExists(target));

    ASSERT_EQ(::mkdir(folder.file("dir").c_str(), 0755), 0);
    // A folder is refused with EISDIR rather than removed.
    EXPECT_EQ(deleteFile(folder.file("dir")), std::errc::is_a_directory);
    EXPECT_EQ(deleteFile(folder.file("missing")), std::errc::no_such_file_or_directory);
}

TEST(FileSystem, CreatesFoldersWithAllTheirParents)
{
    TemporaryFolder folder;
    // A doubled slash in the middle is accepted and acts as a single slash.
    const std::string deep = folder.file("a/b//c/d");
    ASSERT_FALSE(createFolders(deep));
    EXPECT_TRUE(isFolder(folder.file("a/b/c/d")));
    // A folder that already exists is not an error.
    EXPECT_FALSE(createFolders(deep)); // already there
    EXPECT_FALSE(createFolders(folder.file("a/b/e/")));
    EXPECT_TRUE(isFolder(folder.file("a/b/e")));

    folder.writeFile("file", "x");
    // A file at the path itself, or at any parent of it, gives ENOTDIR.
    EXPECT_EQ(createFolders(folder.file("file")), std::errc::not_a_directory);
    EXPECT_EQ(createFolders(folder.file("file/below")), std::errc::not_a_directory);
    // An empty path gives ENOENT.
    EXPECT_EQ(createFolders(""), std::errc::no_such_file_or_directory);

    // Through a link to a folder.
    ASSERT_EQ(::symlink(folder.file("a").c_str(), folder.file("alias").c_str()), 0);
    // A link to a folder is followed when it is a parent, so the new folder lands inside a.
    EXPECT_FALSE(createFolders(folder.file("alias/new")));
    EXPECT_TRUE(isFolder(folder.file("a/new")));
}

// Folders made for secrets are their owner's alone whatever the umask; folders that exist
// already keep their permissions.
TEST(FileSystem, CreatesOwnerOnlyFoldersWhateverTheUmask)
{
    TemporaryFolder folder;
    // With a zero umask, folders made without OwnerOnly get the full 0777, so any narrower mode
    // must come from OwnerOnly itself.
    const test::ScopedUmask umask(0);
    ASSERT_EQ(::mkdir(folder.file("there").c_str(), 0755), 0);
    // Only the folders this call makes get 0700; "there" existed before and keeps 0755.
    ASSERT_FALSE(createFolders(folder.file("there/a/b"), NewFileAccess::OwnerOnly));
    EXPECT_EQ(test::permissionsOf(folder.file("there")), 0755);
    EXPECT_EQ(test::permissionsOf(folder.file("there/a")), 0700);
    EXPECT_EQ(test::permissionsOf(folder.file("there/a/b")), 0700);
    ASSERT_FALSE(createFolders(folder.file("there/c"), NewFileAccess::OwnerOnly));
    EXPECT_EQ(test::permissionsOf(folder.file("there/c")), 0700);
    ASSERT_FALSE(createFolders(folder.file("there/d/e")));
    EXPECT_EQ(test::permissionsOf(folder.file("there/d/e")), 0777);
}

TEST(FileSystem, RemovesOnlyEmptyRealFolders)
{
    TemporaryFolder folder;
    ASSERT_EQ(::mkdir(folder.file("full").c_str(), 0755), 0);
    folder.writeFile("full/item");
    ASSERT_EQ(::mkdir(folder.file("empty").c_str(), 0755), 0);
    ASSERT_EQ(::symlink(folder.file("empty").c_str(), folder.file("link").c_str()), 0);

    // A folder that still holds a file is refused with ENOTEMPTY.
    EXPECT_EQ(removeFolder(folder.file("full")), std::errc::directory_not_empty);
    // The link is not followed: removing a link to a folder gives ENOTDIR and leaves both in
    // place.
    EXPECT_EQ(removeFolder(folder.file("link")), std::errc::not_a_directory);
    EXPECT_TRUE(isFolder(folder.file("empty")));
    ASSERT_FALSE(removeFolder(folder.file("empty")));
    EXPECT_FALSE(pathExists(folder.file("empty")));
    // A second removal finds nothing.
    EXPECT_EQ(removeFolder(folder.file("empty")), std::errc::no_such_file_or_directory);
}

TEST(FileSystem, TellsWhatStandsAtAPath)
{
    TemporaryFolder folder;
    folder.writeFile("file");
    ASSERT_EQ(::mkdir(folder.file("dir").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("dir", folder.file("dir-link").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", folder.file("broken").c_str()), 0);

    struct Case {
        const char* name;
        bool exists;
        bool folder;
        bool link;
    };
    // A broken link still exists, because pathExists does not follow links; a link to a folder is
    // a folder, because isFolder follows them; isSymlink looks at the link itself.
    const Case cases[] = {
        {"file", true, false, false},  {"dir", true, true, false},       {"dir-link", true, true, true},
        {"broken", true, false, true}, {"missing", false, false, false},
    };
    for (const Case& c : cases) {
        const std::string path = folder.file(c.name);
        EXPECT_EQ(pathExists(path), c.exists) << c.name;
        EXPECT_EQ(isFolder(path), c.folder) << c.name;
        EXPECT_EQ(isSymlink(path), c.link) << c.name;
    }
    // fileSize refuses a folder with EISDIR.
    EXPECT_EQ(fileSize(folder.file("dir")).error(), std::errc::is_a_directory);
    EXPECT_EQ(fileSize(folder.file("missing")).error(), std::errc::no_such_file_or_directory);
}

} // namespace
} // namespace zorv
