/*
 * Tests FolderListingAhead, which lists a folder tree ahead of a single reader using helper
 * threads. The reader takes the root, asks each folder for its listing, reaches subfolders by
 * their place among the folder items, and releases a folder when done. The results must match
 * those read with no helpers, and a reader that stops early must leave no thread running. A walk
 * with helpers must also register the same entries as one without.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ListTestSupport.h"
#include "list/FolderAnalysis.h"
#include "list/FolderListingAhead.h"
#include "platform/FaultInjection.h"

namespace zorv {
namespace {

// A tree of 3 x 3 x 3 folders with two files in each, and an empty folder.
void makeTree(const test::ScratchFolder& disk)
{
    // This makes 27 leaf folders three deep holding 54 files, plus the empty folder: 41 folders
    // counting the top.
    for (const char* a : {"a", "b", "c"}) {
        for (const char* b : {"d", "e", "f"}) {
            for (const char* c : {"g", "h", "i"}) {
                const std::string folder = std::string("top/") + a + "/" + b + "/" + c;
                disk.file(folder + "/one", 1);
                disk.file(folder + "/two", 2);
            }
        }
    }
    disk.folder("top/empty");
}

// "path: name name ..." for every folder, depth first in listing order.
std::vector<std::string> readDepthFirst(FolderListingAhead& listings, const std::string& rootPath)
{
    std::vector<std::string> lines;
    // std::function lets the lambda call itself. An ASSERT inside it returns only from that call,
    // and the caller goes on.
    std::function<void(FolderListingAhead::Folder&, const std::string&)> read = [&](FolderListingAhead::Folder& folder,
                                                                                    const std::string& path) {
        const Result<std::vector<FolderEntry>>& listing = listings.listing(folder);
        ASSERT_TRUE(listing.ok()) << path;
        std::string line = path + ":";
        for (const FolderEntry& item : listing.value()) {
            line += " " + item.name;
        }
        lines.push_back(line);
        // Subfolder indexes count only folder items, in listing order, so the second folder is
        // index 1 whatever files come before it.
        std::size_t subfolders = 0;
        for (const FolderEntry& item : listing.value()) {
            if (item.isFolder()) {
                read(listings.subfolder(folder, subfolders++), path + "/" + item.name);
            }
        }
        listings.release(folder);
    };
    read(listings.root(), rootPath);
    return lines;
}

TEST(FolderListingAheadTest, ReaderSeesTheSameTreeInTheSameOrderWithAnyNumberOfHelpers)
{
    test::ScratchFolder disk;
    makeTree(disk);
    const std::string top = disk.at("top");
    std::vector<std::string> alone;
    {
        FolderListingAhead listings(top, 0);
        alone = readDepthFirst(listings, top);
    }
    // One line per folder: 1 + 3 + 9 + 27 + 1 = 41.
    ASSERT_EQ(alone.size(), 1u + 3 + 9 + 27 + 1);
    EXPECT_EQ(alone.front(), top + ": a b c empty");
    EXPECT_EQ(alone.back(), top + "/empty:");
    for (unsigned helpers : {1u, 3u, 8u}) {
        FolderListingAhead listings(top, helpers);
        EXPECT_EQ(readDepthFirst(listings, top), alone) << helpers << " helpers";
    }
}

TEST(FolderListingAheadTest, ReaderThatStopsEarlyLeavesNothingRunning)
{
    test::ScratchFolder disk;
    makeTree(disk);
    // Twenty rounds give the helpers different points at which to be stopped.
    for (int round = 0; round < 20; ++round) {
        FolderListingAhead listings(disk.at("top"), 3);
        FolderListingAhead::Folder& root = listings.root();
        ASSERT_TRUE(listings.listing(root).ok());
        // Subfolder 1 of the root is b.
        ASSERT_TRUE(listings.listing(listings.subfolder(root, 1)).ok());
        // Going out of scope here stops and joins the helpers wherever they are.
    }
}

TEST(FolderListingAheadTest, FolderThatCannotBeListedGivesItsErrorToTheReader)
{
    test::ScratchFolder disk;
    // The root path does not exist, so the root's listing carries the error.
    FolderListingAhead listings(disk.at("missing"), 2);
    EXPECT_FALSE(listings.listing(listings.root()).ok());
}

TEST(FolderListingAheadTest, WalkWithHelpersRegistersWhatAWalkWithoutThemDoes)
{
    test::ScratchFolder disk;
    makeTree(disk);
    test::TestPort port;
    EntryList withHelpers;
    const std::int64_t total = AnalyseFolder(withHelpers, port, disk.at("top"), kWalkSelected);
    EntryList alone;
    {
        // While file operations are counted, walks list on the calling thread only.
        FaultGuard counting;
        EXPECT_EQ(AnalyseFolder(alone, port, disk.at("top"), kWalkSelected), total);
        // One listing per folder, 41 in all, every one on this thread while counting is on.
        EXPECT_EQ(fileOperationCount(FileOperation::ListFolder), 1u + 1 + 3 + 9 + 27);
    }
    // 27 leaf folders of 1 + 2 bytes give 81. The entries are the 40 folders below top plus 54
    // files, and the top itself gets none.
    EXPECT_EQ(total, 27 * 3);
    EXPECT_EQ(test::ChainOf(withHelpers), test::ChainOf(alone));
    EXPECT_EQ(withHelpers.count(), 1u + 3 + 9 + 27 + 27 * 2);
}

} // namespace
} // namespace zorv
