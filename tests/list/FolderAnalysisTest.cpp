/*
 * Tests walks of real folders, made inside a scratch folder, into an EntryList. AnalyseFolder
 * walks a path in a mode and returns the total file size, appending entries depth first with
 * folder sizes summed from below. AnalyseTopLevelFolder and AnalyseSelectedTopLevelFolders walk
 * folders already listed as pending top-level entries and report Completed, Aborted or
 * OutOfMemory. The fixture's TestPort records progress detail lines and can abort at a chosen
 * call, and FaultGuard makes a chosen file operation fail.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "ListTestSupport.h"
#include "list/FolderAnalysis.h"
#include "platform/FaultInjection.h"

namespace zorv {
namespace {

using test::ChainOf;
using test::EntryAt;
using test::EntryView;

// Each test gets a fresh scratch folder, list and port.
class FolderAnalysisTest : public ::testing::Test {
protected:
    test::ScratchFolder disk;
    EntryList list;
    test::TestPort port;
};

TEST_F(FolderAnalysisTest, RegistersEveryFolderAndFileBelowWithTheirSizes)
{
    disk.file("top/a.txt", 10);
    disk.file("top/sub/b.bin", 200);
    disk.file("top/sub/deeper/c", 3000);
    disk.folder("top/empty");
    const std::string top = disk.at("top");

    // 10 + 200 + 3000 = 3210. The walked folder itself gets no entry, and each folder is followed
    // at once by what lies below it, with names in sorted order here.
    EXPECT_EQ(AnalyseFolder(list, port, top, kWalkSelected), 3210);
    // The selected walk gives state 4 and pending -2, and sub/ holds 200 + 3000.
    const std::vector<EntryView> expected = {
        {4, 4, -2, 10, top + "/a.txt"},         {3, 4, -2, 0, top + "/empty/"},
        {3, 4, -2, 3200, top + "/sub/"},        {4, 4, -2, 200, top + "/sub/b.bin"},
        {3, 4, -2, 3000, top + "/sub/deeper/"}, {4, 4, -2, 3000, top + "/sub/deeper/c"},
    };
    EXPECT_EQ(ChainOf(list), expected);
    // There is one progress detail line per folder listed, top first.
    EXPECT_EQ(port.progressDetails(),
              (std::vector<std::string>{top, top + "/empty", top + "/sub", top + "/sub/deeper"}));
    EXPECT_INDEXES_CONSISTENT(list);
}

TEST_F(FolderAnalysisTest, IgnoredModeAppendsIgnoredAndCountOnlyRegistersNothing)
{
    disk.file("top/a", 5);
    disk.file("top/s/b", 6);
    // The count-only walk still returns 5 + 6 = 11 but appends nothing; the ignored walk then
    // appends s/, a and s/b.
    EXPECT_EQ(AnalyseFolder(list, port, disk.at("top"), kWalkCountOnly), 11);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(AnalyseFolder(list, port, disk.at("top"), kWalkIgnored), 11);
    for (const EntryView& entry : ChainOf(list)) {
        EXPECT_EQ(entry.state, kStateIgnored) << entry.path;
    }
    EXPECT_EQ(list.count(), 3u);
}

TEST_F(FolderAnalysisTest, FilesAbove4GiBKeepTheirFullSizeInEveryEnclosingFolder)
{
    // These sizes need more than 32 bits: the top sums to 8 GiB + 1, which only a 64-bit total
    // holds.
    constexpr std::int64_t kFiveGiB = std::int64_t{5} << 30;
    constexpr std::int64_t kThreeGiB = std::int64_t{3} << 30;
    disk.file("top/x/big", kFiveGiB);
    disk.file("top/x/y/bigger", kThreeGiB + 1);
    // The size stays -1 until the folder is walked, as the aborted walk below checks.
    SelectionEntry* top = list.ChainAppend(kKindTopFolder, disk.at("top/"), 2, -1, 0, kScanPendingTopLevel);

    EXPECT_EQ(AnalyseTopLevelFolder(list, port, *top), WalkOutcome::Completed);
    EXPECT_EQ(top->size(), kFiveGiB + kThreeGiB + 1);
    EXPECT_EQ(EntryAt(list, disk.at("top/x/")).size(), kFiveGiB + kThreeGiB + 1);
    EXPECT_EQ(EntryAt(list, disk.at("top/x/y/")).size(), kThreeGiB + 1);
    EXPECT_EQ(EntryAt(list, disk.at("top/x/big")).size(), kFiveGiB);
}

TEST_F(FolderAnalysisTest, FollowsNoLinkToAFolderAndCountsALinkToAFileAsTheFile)
{
    disk.file("outside/secret", 1000);
    disk.file("top/real", 7);
    ASSERT_EQ(::symlink(disk.at("outside").c_str(), disk.at("top/folderlink").c_str()), 0);
    ASSERT_EQ(::symlink(disk.at("outside/secret").c_str(), disk.at("top/filelink").c_str()), 0);
    ASSERT_EQ(::symlink(disk.at("nowhere").c_str(), disk.at("top/broken").c_str()), 0);
    ASSERT_EQ(::symlink(disk.at("top").c_str(), disk.at("top/loop").c_str()), 0);
    ASSERT_EQ(::mkfifo(disk.at("top/pipe").c_str(), 0600), 0);

    // Only the real file (7) and the link to a file (1000) count. The link to a folder, the broken
    // link, the link back to top and the named pipe add no entry and no size.
    EXPECT_EQ(AnalyseFolder(list, port, disk.at("top"), kWalkSelected), 1007);
    const std::vector<EntryView> expected = {
        {4, 4, -2, 1000, disk.at("top/filelink")},
        {4, 4, -2, 7, disk.at("top/real")},
    };
    EXPECT_EQ(ChainOf(list), expected);
}

TEST_F(FolderAnalysisTest, FolderThatCannotBeListedContributesNothing)
{
    disk.file("top/a/x", 10);
    disk.file("top/b/y", 20);
    {
        // The walk lists top, then a: make the listing of a fail.
        FaultGuard fault(FileOperation::ListFolder, 2, EACCES);
        // The failed listing leaves a/ registered with size 0 and x unregistered, so the total is
        // b's 20 and the entries are a/, b/ and b/y.
        EXPECT_EQ(AnalyseFolder(list, port, disk.at("top"), kWalkSelected), 20);
    }
    EXPECT_EQ(EntryAt(list, disk.at("top/a/")).size(), 0);
    EXPECT_EQ(list.count(), 3u);
}

TEST_F(FolderAnalysisTest, AbortedWalkLeavesNothingPendingAndTheFolderUnwalked)
{
    for (int i = 0; i < 5; ++i) {
        disk.file("top/f" + std::to_string(i) + "/file", 1);
    }
    list.ChainAppend(kKindTopFile, "/kept", 2, 3, 0, 0);
    SelectionEntry* top = list.ChainAppend(kKindTopFolder, disk.at("top/"), 2, -1, 0, kScanPendingTopLevel);
    port.abortAtProgressCall(3);

    EXPECT_EQ(AnalyseTopLevelFolder(list, port, *top), WalkOutcome::Aborted);
    // The aborted walk puts the top entry back to size -1, still pending, and drops every entry it
    // appended; the earlier /kept entry stays.
    EXPECT_EQ(top->size(), -1);
    EXPECT_EQ(top->pendingScan(), kScanPendingTopLevel);
    const std::vector<EntryView> expected = {{2, 4, 0, 3, "/kept"}, {1, 4, 1, -1, disk.at("top/")}};
    EXPECT_EQ(ChainOf(list), expected);
    EXPECT_INDEXES_CONSISTENT(list);
}

TEST_F(FolderAnalysisTest, FailedAllocationEndsTheWalkAndDiscardsItsEntries)
{
    disk.file("top/a", 1);
    disk.file("top/b", 1);
    disk.file("top/c", 1);
    SelectionEntry* top = list.ChainAppend(kKindTopFolder, disk.at("top/"), 2, -1, 0, kScanPendingTopLevel);
    // Room for three entries: the top folder and two files fit, and the third file's allocation
    // fails.
    list.limitEntriesForTesting(3);

    EXPECT_EQ(AnalyseTopLevelFolder(list, port, *top), WalkOutcome::OutOfMemory);
    // The two files appended before the failure are discarded with it.
    EXPECT_EQ(list.count(), 1u);
    EXPECT_EQ(top->size(), -1);
}

TEST_F(FolderAnalysisTest, LazyWalkUsesTheFolderStateAndSettles)
{
    disk.file("top/s/a", 4);
    // Mode 5 gives state 5 to the folder and to everything found below it, and the completed walk
    // settles the pending scans to 0.
    SelectionEntry* top = list.ChainAppend(kKindTopFolder, disk.at("top/"), 5, -1, 0, kScanPendingTopLevel);
    EXPECT_EQ(AnalyseTopLevelFolder(list, port, *top), WalkOutcome::Completed);
    const std::vector<EntryView> expected = {
        {1, 5, 0, 4, disk.at("top/")}, {3, 5, 0, 4, disk.at("top/s/")}, {4, 5, 0, 4, disk.at("top/s/a")}};
    EXPECT_EQ(ChainOf(list), expected);
}

TEST_F(FolderAnalysisTest, SelectedPendingFoldersAreWalkedForAnOperation)
{
    disk.file("one/a", 1);
    disk.file("two/b", 2);
    disk.file("three/c", 3);
    SelectionEntry* one = list.ChainAppend(kKindTopFolder, disk.at("one/"), 2, -1, 0, kScanPendingTopLevel);
    SelectionEntry* two = list.ChainAppend(kKindTopFolder, disk.at("two/"), 5, -1, 0, kScanPendingTopLevel);
    SelectionEntry* three = list.ChainAppend(kKindTopFolder, disk.at("three/"), 2, -1, 0, kScanPendingTopLevel);

    // Only the mode-2 top folders are walked; the mode-5 one stays pending, so the count is 3 tops
    // plus a and c.
    EXPECT_EQ(AnalyseSelectedTopLevelFolders(list, port), WalkOutcome::Completed);
    EXPECT_EQ(one->size(), 1);
    EXPECT_EQ(three->size(), 3);
    EXPECT_EQ(two->pendingScan(), kScanPendingTopLevel);
    EXPECT_EQ(list.count(), 5u);
}

TEST_F(FolderAnalysisTest, AbortOnALaterFolderKeepsTheFoldersWalkedBefore)
{
    disk.file("one/a", 1);
    disk.file("two/b", 2);
    SelectionEntry* one = list.ChainAppend(kKindTopFolder, disk.at("one/"), 2, -1, 0, kScanPendingTopLevel);
    SelectionEntry* two = list.ChainAppend(kKindTopFolder, disk.at("two/"), 2, -1, 0, kScanPendingTopLevel);
    port.abortAtProgressCall(2); // the detail line of the second folder

    EXPECT_EQ(AnalyseSelectedTopLevelFolders(list, port), WalkOutcome::Aborted);
    // The first folder's entries are settled before the second starts, so the abort there keeps
    // them; the count is two tops plus a.
    EXPECT_EQ(one->pendingScan(), kScanSettled);
    EXPECT_EQ(one->size(), 1);
    EXPECT_EQ(EntryAt(list, disk.at("one/a")).pendingScan(), kScanSettled);
    EXPECT_EQ(two->size(), -1);
    EXPECT_EQ(list.count(), 3u);
}

TEST_F(FolderAnalysisTest, AddModeFindsWhatIsThereAndAppendsBelowAFreshRoot)
{
    disk.file("top/old", 1);
    disk.file("top/new/x", 2);
    disk.file("top/new/deep/y", 3);
    // top/ is already listed, so the walk looks up what it finds. old, state 5, gets the duplicate
    // mark as a mode-3 unique add would give, making 105.
    list.ChainAppend(kKindTopFolder, disk.at("top/"), 2, 0, 0, 0);
    SelectionEntry* old = list.ChainAppend(kKindFile, disk.at("top/old"), 5, 1, 0, 0);

    // The total is 1 + 2 + 3 = 6, the file already found included.
    EXPECT_EQ(AnalyseFolder(list, port, disk.at("top"), kWalkAddToArchive), 6);
    EXPECT_EQ(old->state(), kDuplicateMark + kStateIgnored);
    // The first new folder becomes the fresh root; below it entries are appended as found.
    EXPECT_EQ(list.freshRoot(), disk.at("top/new/"));
    // New entries go after the existing ones, each new folder followed by what lies below it; the
    // existing top and old keep their places.
    const std::vector<EntryView> expected = {
        {1, 4, 0, 0, disk.at("top/")},
        {4, 105, 0, 1, disk.at("top/old")},
        {3, 4, -2, 5, disk.at("top/new/")},
        {3, 4, -2, 3, disk.at("top/new/deep/")},
        {4, 4, -2, 3, disk.at("top/new/deep/y")},
        {4, 4, -2, 2, disk.at("top/new/x")},
    };
    EXPECT_EQ(ChainOf(list), expected);
}

} // namespace
} // namespace zorv
