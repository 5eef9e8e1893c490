/*
 * Tests for AddLines, which adds lines chosen at a disk location to the EntryList. Each line is
 * classed against the entries already listed: Free, Covered, SameFile, Inside, ContainsNew or
 * ContainsArchive. An archive entry that would be replaced brings a question, and new folders are
 * walked. After an abort or a failed allocation, the list is put back as it was. Tests script the
 * port's answers and aborts in advance, and the fixture checks the list's indexes and the scripted
 * questions after every add.
 */
#include <gtest/gtest.h>

#include "ListTestSupport.h"
#include "list/FolderAnalysis.h"
#include "list/MainListModel.h"
#include "list/SelectionAdd.h"

namespace zorv {
namespace {

using test::ChainOf;
using test::EntryAt;
using test::EntryView;

class SelectionAddTest : public ::testing::Test {
protected:
    // After every call the indexes must agree and each scripted question must have been asked, so
    // an answer left unused fails the test.
    AddResult add(const std::string& location, std::vector<AddLine> lines)
    {
        AddResult result = AddLines(list, port, location, lines);
        EXPECT_INDEXES_CONSISTENT(list);
        EXPECT_TRUE(port.allQuestionsAsked());
        return result;
    }
    // An entry of an opened archive, as opening puts it on the list.
    SelectionEntry* archived(int kind, const std::string& path, std::int64_t size = 0)
    {
        // Positions start at 1000 and grow with the count, so archive entries have nonzero
        // positions while lines added later get 0.
        return list.ChainAppend(kind, path, 0, size, 1000 + static_cast<std::int64_t>(list.count()), 0);
    }
    // Builds the exact replace text, so expectQuestion matches what AddLines asks.
    std::string question(const std::string& path) { return ReplaceQuestion(path); }

    test::ScratchFolder disk;
    EntryList list;
    test::TestPort port;
};

TEST_F(SelectionAddTest, UnrelatedFolderAndFileBecomeTopLevelItemsAndTheFolderWaits)
{
    disk.file("top/inner", 5);
    disk.file("f.txt", 12);
    // Each AddLine gives a name, whether it is a folder, and a size. A folder's size is learned
    // from disk when it is walked.
    const AddResult result = add(disk.path(), {{"top", true, 0}, {"f.txt", false, 12}});
    // The folder is listed unwalked, with a trailing '/', flag 1 and size -1. The file keeps its
    // size of 12.
    const std::vector<EntryView> expected = {{1, 4, 1, -1, disk.at("top/")}, {2, 4, 0, 12, disk.at("f.txt")}};
    EXPECT_EQ(ChainOf(list), expected);
    EXPECT_EQ(result.lastClass, AddClass::Free);
    EXPECT_EQ(result.outcome, AddOutcome::Completed);
    EXPECT_FALSE(result.backToTopLevel);
    EXPECT_TRUE(port.messages().empty());
}

TEST_F(SelectionAddTest, FolderInsideAnUnwalkedTopLevelFolderOnlyQualifiesThatFolderAgain)
{
    disk.file("top/sub/x", 1);
    add(disk.path(), {{"top", true, 0}});
    list.head()->setState(kStateIgnored);
    // A folder inside an unwalked top folder adds no entry; the top folder is only selected again.
    const AddResult result = add(disk.at("top"), {{"sub", true, 0}});
    EXPECT_EQ(result.lastClass, AddClass::Covered);
    EXPECT_EQ(list.count(), 1u);
    EXPECT_EQ(list.head()->state(), kStateSelected);
}

TEST_F(SelectionAddTest, SameFileInFilesModeIsSelectedAgainWithoutAQuestion)
{
    disk.file("f", 3);
    add(disk.path(), {{"f", false, 3}});
    list.head()->setState(kStateIgnored);
    const AddResult result = add(disk.path(), {{"f", false, 3}});
    EXPECT_EQ(result.lastClass, AddClass::SameFile);
    const std::vector<EntryView> expected = {{2, 4, 0, 3, disk.at("f")}};
    EXPECT_EQ(ChainOf(list), expected);
    // A third add of the same file must leave the chain unchanged, with no duplicate.
    add(disk.path(), {{"f", false, 3}});
    EXPECT_EQ(ChainOf(list), expected);
}

TEST_F(SelectionAddTest, SameFileAsAnArchiveFileAsksWhetherToReplaceIt)
{
    // Each answer to the replace question, and the state the archive entry is expected to take.
    const std::pair<int, int> answers[] = {{kButtonYes, kStateOverwrite},
                                           {kButtonNo, kStateNone},
                                           {kButtonCancel, kStateNone},
                                           {kButtonYesToAll, kStateOverwrite},
                                           {kButtonNoToAll, kStateNone}};
    disk.file("f", 3);
    SelectionEntry* entry = archived(kKindTopFile, disk.at("f"), 9);
    for (const auto& [answer, state] : answers) {
        // The entry is reset each round, and the question is expected again even after a "to all"
        // answer, so such an answer does not carry over to the next AddLines call.
        entry->setState(kStateNone);
        port.expectQuestion(question(disk.at("f")), answer);
        add(disk.path(), {{"f", false, 3}});
        EXPECT_EQ(entry->state(), state) << "answer " << answer;
        EXPECT_EQ(list.count(), 1u);
    }
    EXPECT_EQ(port.messages().back().buttons,
              kButtonYes | kButtonNo | kButtonCancel | kButtonYesToAll | kButtonNoToAll);
    EXPECT_EQ(port.messages().back().kind, MessageKind::Question);
    // Planned for removal or overwriting already: replaced without a question.
    for (const std::uint8_t planned : {kStateRemove, kStateOverwrite}) {
        entry->setState(planned);
        add(disk.path(), {{"f", false, 3}});
        EXPECT_EQ(entry->state(), kStateOverwrite);
    }
}

TEST_F(SelectionAddTest, FolderAddedOverAnArchiveFolderResolvesEveryDuplicate)
{
    disk.file("r/a", 1);
    disk.file("r/b", 2);
    disk.file("r/c", 3);
    disk.file("r/d", 4);
    disk.file("r/e", 5);
    SelectionEntry* r = archived(kKindTopFolder, disk.at("r/"));
    for (const char* name : {"a", "b", "c", "d"}) {
        archived(kKindFile, disk.at("r/") + name, 100);
    }
    // d's state is set to kStateRemove, so d needs no question.
    list.cursor()->setState(kStateRemove); // d was planned for removal

    // a is answered Yes and b NoToAll, so c is kept without a question. d is replaced because it
    // was planned for removal, and e is new.
    port.expectQuestion(question(disk.at("r/a")), kButtonYes);
    port.expectQuestion(question(disk.at("r/b")), kButtonNoToAll);
    const AddResult result = add(disk.path(), {{"r", true, 0}});
    EXPECT_EQ(result.lastClass, AddClass::Inside);
    // The folder's size becomes the sum of the files on disk, 1 + 2 + 3 + 4 + 5 = 15, and it keeps
    // its archive position.
    const std::vector<EntryView> expected = {
        {1, 9, 0, 15, disk.at("r/")},   {4, 3, 0, 100, disk.at("r/a")}, {4, 0, 0, 100, disk.at("r/b")},
        {4, 0, 0, 100, disk.at("r/c")}, {4, 3, 0, 100, disk.at("r/d")}, {4, 4, 0, 5, disk.at("r/e")},
    };
    EXPECT_EQ(ChainOf(list), expected);
    EXPECT_EQ(r->dataPosition(), 1000);
}

TEST_F(SelectionAddTest, YesToAllReplacesTheRestWithoutAskingAndFoldersFollowTheirFiles)
{
    disk.file("r/s/a", 1);
    disk.file("r/s/b", 1);
    disk.file("r/t/c", 1);
    archived(kKindTopFolder, disk.at("r/"));
    archived(kKindFolder, disk.at("r/s/"));
    archived(kKindFile, disk.at("r/s/a"));
    archived(kKindFile, disk.at("r/s/b"));
    archived(kKindFolder, disk.at("r/t/"));

    // YesToAll on s/a replaces s/b without a question. A folder whose files are all replaced takes
    // overwrite, a folder with only new files takes selected, and r, holding both kinds, becomes
    // partly.
    port.expectQuestion(question(disk.at("r/s/a")), kButtonYesToAll);
    add(disk.path(), {{"r", true, 0}});
    EXPECT_EQ(EntryAt(list, disk.at("r/s/b")).state(), kStateOverwrite);
    EXPECT_EQ(EntryAt(list, disk.at("r/s/")).state(), kStateOverwrite); // only overwritten files inside
    EXPECT_EQ(EntryAt(list, disk.at("r/t/")).state(), kStateSelected);  // only new files inside
    EXPECT_EQ(EntryAt(list, disk.at("r/t/c")).state(), kStateSelected);
    EXPECT_EQ(EntryAt(list, disk.at("r/")).state(), kStatePartly);
}

TEST_F(SelectionAddTest, FileInsideAWalkedFolderBringsTheFoldersAboveItAlong)
{
    disk.file("r/s/t/new.txt", 7);
    archived(kKindTopFolder, disk.at("r/"));
    archived(kKindFile, disk.at("r/x"), 1);

    const AddResult result = add(disk.at("r/s/t"), {{"new.txt", false, 7}});
    EXPECT_EQ(result.lastClass, AddClass::Inside);
    // The missing folders t/ and s/ are appended innermost first, before the new file. Each has
    // size 0.
    const std::vector<EntryView> expected = {
        {1, 9, 0, 0, disk.at("r/")},   {4, 0, 0, 1, disk.at("r/x")},           {3, 8, 0, 0, disk.at("r/s/t/")},
        {3, 8, 0, 0, disk.at("r/s/")}, {4, 4, 0, 7, disk.at("r/s/t/new.txt")},
    };
    EXPECT_EQ(ChainOf(list), expected);
}

TEST_F(SelectionAddTest, NewFolderInsideAWalkedFolderIsWalkedWithPlainAppends)
{
    disk.file("r/new/a", 1);
    disk.file("r/new/b/c", 2);
    disk.folder("r/new/empty");
    archived(kKindTopFolder, disk.at("r/"));

    const AddResult result = add(disk.at("r"), {{"new", true, 0}});
    EXPECT_EQ(result.outcome, AddOutcome::Completed);
    // The new folder is walked and appended after r in walk order. Each folder is sized by the
    // files below it: new = 1 + 2 = 3, b = 2, and empty = 0.
    const std::vector<EntryView> expected = {
        {1, 9, 0, 0, disk.at("r/")},       {3, 4, 0, 3, disk.at("r/new/")},    {4, 4, 0, 1, disk.at("r/new/a")},
        {3, 4, 0, 2, disk.at("r/new/b/")}, {4, 4, 0, 2, disk.at("r/new/b/c")}, {3, 4, 0, 0, disk.at("r/new/empty/")},
    };
    EXPECT_EQ(ChainOf(list), expected);
    EXPECT_EQ(list.freshRoot(), "");
    // The walk is expected to show exactly one progress headline.
    EXPECT_EQ(port.progressHeadlines(), (std::vector<std::string>{"Analysing folder structure..."}));
}

TEST_F(SelectionAddTest, FolderAroundEarlierItemsReplacesThemAndIsListedOnceUnwalked)
{
    disk.file("top/sub/x", 1);
    disk.file("top/y", 2);
    MainListModel model(list, port);
    model.addLines(disk.at("top"), {{"sub", true, 0}, {"y", false, 2}});
    // top lies around the earlier sub and y, so it replaces them and the model goes back to the
    // top level.
    const AddResult result = model.addLines(disk.path(), {{"top", true, 0}});
    EXPECT_EQ(result.lastClass, AddClass::ContainsNew);
    EXPECT_TRUE(result.backToTopLevel);
    ASSERT_EQ(model.rows().size(), 1u);
    EXPECT_EQ(model.rows()[0].path, disk.at("top/"));
    EXPECT_EQ(model.rows()[0].sizeText(), "--");
    // top is listed once and unwalked, so the counter only knows "more than 1 entry".
    EXPECT_EQ(model.controls().fields[0].text, "> 1  (>0 B)");

    model.navigate(0);
    EXPECT_EQ(model.rows().size(), 3u);
    // Opening top walks it: top, sub, x and y make 4 entries, with 1 + 2 = 3 bytes of files.
    EXPECT_EQ(model.controls().fields[0].text, "= 4  (3 B)");
    // EntryAt finds the earlier sub entry first in chain order, and its kind is now shifted.
    EXPECT_EQ(EntryAt(list, disk.at("top/sub/")).kind(), kKindTopFolder + kKindNewShift);
    EXPECT_INDEXES_CONSISTENT(list);
}

// An archive with a top-level folder /r/a/ and a top-level file /r/g, and a new file /r/n
// added earlier; the user now adds the folder /r/ around all of them.
class AroundArchiveTest : public SelectionAddTest {
protected:
    // r/a/new and r/h exist on disk only, while r/n was added earlier as a new top file with
    // position 0.
    void SetUp() override
    {
        for (const char* name : {"r/a/f", "r/a/new", "r/g", "r/h", "r/n"}) {
            disk.file(name, 10);
        }
        archived(kKindTopFolder, disk.at("r/a/"), 10);
        archived(kKindFile, disk.at("r/a/f"), 10);
        archived(kKindTopFile, disk.at("r/g"), 10);
        list.ChainAppend(kKindTopFile, disk.at("r/n"), 2, 10, 0, 0);
    }
};

TEST_F(AroundArchiveTest, ArchiveItemsMoveBelowTheNewFolderAndNewItemsAreWalkedAgain)
{
    port.expectQuestion(question(disk.at("r/a/f")), kButtonYes);
    port.expectQuestion(question(disk.at("r/g")), kButtonNo);
    // a/f is answered Yes and g No, and r is then walked around the archive items.
    const AddResult result = add(disk.path(), {{"r", true, 0}});
    EXPECT_EQ(result.lastClass, AddClass::ContainsArchive);
    EXPECT_TRUE(result.backToTopLevel);
    // r/a/ becomes an inner folder sized 20 (f and new). The earlier r/n stays in the chain with a
    // changed kind, and the new r/ is sized 50, five files of 10. The walk then appends r/a/new,
    // r/h and r/n.
    const std::vector<EntryView> expected = {
        {3, 9, 0, 20, disk.at("r/a/")}, {4, 3, 0, 10, disk.at("r/a/f")}, {4, 0, 0, 10, disk.at("r/g")},
        {-8, 4, 0, 10, disk.at("r/n")}, {1, 8, 0, 50, disk.at("r/")},    {4, 4, 0, 10, disk.at("r/a/new")},
        {4, 4, 0, 10, disk.at("r/h")},  {4, 4, 0, 10, disk.at("r/n")},
    };
    EXPECT_EQ(ChainOf(list), expected);
}

TEST_F(AroundArchiveTest, AbortedWalkGivesEveryEntryBackWhatItHad)
{
    const std::vector<EntryView> before = ChainOf(list);
    port.abortAtProgressCall(3); // the detail line of /r/a, after it was marked
    const AddResult result = add(disk.path(), {{"r", true, 0}});
    EXPECT_EQ(result.outcome, AddOutcome::Aborted);
    EXPECT_FALSE(result.backToTopLevel);
    // The abort must leave every entry's kind, state, flag, size and path as they were before the
    // add.
    EXPECT_EQ(ChainOf(list), before);
    ASSERT_EQ(port.messages().size(), 1u);
    EXPECT_EQ(port.messages()[0].text, "Analysing folder structure aborted");
    EXPECT_EQ(port.messages()[0].buttons, kButtonOk);
}

TEST_F(AroundArchiveTest, FailedAllocationTakesTheLineBackAndSaysSo)
{
    disk.file("before", 1);
    const std::vector<EntryView> before = ChainOf(list);
    // The cap leaves room for two more entries: "before" takes one, and the walk of r runs out.
    list.limitEntriesForTesting(list.count() + 2);
    const AddResult result = add(disk.path(), {{"before", false, 1}, {"r", true, 0}});
    EXPECT_EQ(result.outcome, AddOutcome::OutOfMemory);
    std::vector<EntryView> expected = before;
    expected.push_back({2, 4, 0, 1, disk.at("before")});
    // The line added before the failing one stays; only the r line is taken back.
    EXPECT_EQ(ChainOf(list), expected);
    ASSERT_EQ(port.messages().size(), 1u);
    EXPECT_EQ(port.messages()[0].text, "Memory allocation error. Operations on archive content are not possible");
    EXPECT_EQ(port.messages()[0].kind, MessageKind::Error);
}

TEST_F(SelectionAddTest, AbortedWalkOfALaterLineKeepsTheLinesBeforeIt)
{
    disk.file("one", 1);
    disk.file("r/x/y", 1);
    SelectionEntry* r = archived(kKindTopFolder, disk.at("r/"));
    SelectionEntry* one = archived(kKindFile, disk.at("r/one"), 1);
    port.expectQuestion(question(disk.at("r/one")), kButtonYes);
    port.abortAtProgressCall(3);
    disk.file("r/one", 1);

    // The file line is answered and applied before the walk of x aborts.
    const AddResult result = add(disk.at("r"), {{"one", false, 1}, {"x", true, 0}});
    EXPECT_EQ(result.outcome, AddOutcome::Aborted);
    EXPECT_EQ(one->state(), kStateOverwrite);
    EXPECT_EQ(r->state(), kStatePartly);
    // Only r and one remain, because the aborted walk of x adds nothing to the list.
    EXPECT_EQ(list.count(), 2u);
}

} // namespace
} // namespace zorv
