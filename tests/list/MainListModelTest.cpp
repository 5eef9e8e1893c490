/*
 * Tests for counting the list and deriving control texts from the counts, for the state images,
 * and for MainListModel. The model tests cover level browsing, walking pending folders on open,
 * aborted and failed walks, Windows paths, actions on rows, removing ignored entries and
 * remembering modes. Each fixture builds an EntryList with ChainAppend. It then drives the model
 * against a TestPort, which fails the test on any question it was not told to expect.
 */
#include <gtest/gtest.h>

#include "ListTestSupport.h"
#include "list/ListCounters.h"
#include "list/MainListModel.h"

namespace zorv {
namespace {

using test::EntryAt;

// Collects row names in display order, so a whole level can be checked with one expectation.
std::vector<std::string> namesOf(const std::vector<ListRow>& rows)
{
    std::vector<std::string> names;
    for (const ListRow& row : rows) {
        names.push_back(row.name);
    }
    return names;
}

TEST(ListCountersTest, CountsEntriesAndFileBytesPerStateAndPendingFoldersApart)
{
    EntryList list;
    // The two pending folders of size -1 are not counted per slot; they go only to pendingSelected
    // and pendingIgnored, one each.
    list.ChainAppend(kKindTopFolder, "/p/", 2, -1, 0, kScanPendingTopLevel);
    list.ChainAppend(kKindTopFolder, "/q/", 5, -1, 0, kScanPendingTopLevel);
    list.ChainAppend(kKindTopFolder, "/t/", 2, 1500, 0, 0);
    list.ChainAppend(kKindFile, "/t/a", 2, 1000, 0, 0);
    list.ChainAppend(kKindFile, "/t/b", 2, 500, 0, 0);
    list.ChainAppend(kKindTopFile, "/c", 5, 7, 0, 0);
    // An entry whose kind is shifted by kKindNewShift, and an entry in state 100, are both
    // expected to stay out of every count.
    SelectionEntry* shifted = list.ChainAppend(kKindFile, "/old", 2, 99, 0, 0);
    list.setKind(*shifted, kKindFile + kKindNewShift);
    list.ChainAppend(kKindTopFile, "/dup", 0, 1, 0, 0)->setState(100);

    const ListCounters counters = Recount(list);
    // The three /t entries land in slot 4. Only file bytes are summed, so the folder's own 1500 is
    // left out: 1000 + 500 = 1500.
    EXPECT_EQ(counters.count[4], 3);
    EXPECT_EQ(counters.bytes[4], 1500);
    EXPECT_EQ(counters.count[5], 1);
    EXPECT_EQ(counters.bytes[5], 7);
    EXPECT_EQ(counters.pendingSelected, 1);
    EXPECT_EQ(counters.pendingIgnored, 1);

    const ListControls files = ControlsFor(ListMode::Files, counters);
    // The field adds the pending folder to the count and marks both numbers with '>' because its
    // size is unknown: 3 + 1 = 4 entries, at least 1500 bytes, shown as 1.50 KB.
    EXPECT_EQ(files.fields[0].text, "> 4  (>1.50 KB)");
    // The ignored side gets the same treatment: the one entry in slot 5 plus the ignored pending
    // folder gives 2, with at least 7 B.
    EXPECT_EQ(files.fields[1].text, "> 2  (>7 B)");
    EXPECT_FALSE(files.fields[2].visible);
}

TEST(ListCountersTest, TextsAndEnabledControlsFollowTheCountersInEachMode)
{
    // All zeros give the reset text rather than "= 0".
    EXPECT_EQ(CounterText(0, 0, 0), kCounterResetText);
    // A pending count of 1 adds to the entry count and turns '=' into '>': 1 + 1 = 2.
    EXPECT_EQ(CounterText(1, 0, 1), "> 2  (>0 B)");
    // Sizes are shown in units of 1000 bytes with two decimals, so 9999 bytes round to 10.00 KB.
    EXPECT_EQ(CounterText(12, 9999, 0), "= 12  (10.00 KB)");

    ListCounters empty;
    ListCounters pendingOnly;
    pendingOnly.pendingSelected = 1;
    ListCounters ignoredOnly;
    ignoredOnly.count[5] = 2;
    ListCounters overwriting;
    overwriting.count[3] = 1;
    ListCounters marked;
    marked.count[6] = 1;

    // Each case gives the mode, the counters, the expected enabled flags and escape caption, and
    // which of the four fields are visible.
    struct Case {
        ListMode mode;
        const ListCounters* counters;
        bool encrypt, options, clearOptions, selectionButtons, decrypt;
        const char* escape;
        std::array<bool, 4> visible;
    };
    // The visible columns show the fields each mode offers: two in Files, one in Decryption and
    // all four in Update.
    const Case cases[] = {
        {ListMode::Files, &empty, false, false, true, false, false, "Exit [Esc]", {true, true, false, false}},
        {ListMode::Files, &pendingOnly, true, true, false, true, false, "Clear [Esc]", {true, true, false, false}},
        {ListMode::Files, &ignoredOnly, false, false, false, true, false, "Clear [Esc]", {true, true, false, false}},
        {ListMode::Decryption, &empty, false, false, false, false, false, "Close [Esc]", {true, false, false, false}},
        {ListMode::Decryption, &marked, false, false, false, false, true, "Close [Esc]", {true, false, false, false}},
        {ListMode::Update, &empty, false, false, true, false, false, "Close [Esc]", {true, true, true, true}},
        {ListMode::Update, &overwriting, false, true, false, false, false, "Close [Esc]", {true, true, true, true}},
        {ListMode::Update, &pendingOnly, false, true, false, false, false, "Close [Esc]", {true, true, true, true}},
    };
    for (const Case& c : cases) {
        const ListControls controls = ControlsFor(c.mode, *c.counters);
        // Labels each failure with the case's mode and escape caption, since one loop runs every
        // case.
        const std::string where = "mode " + std::to_string(static_cast<int>(c.mode)) + " escape " + c.escape;
        EXPECT_EQ(controls.encryptEnabled, c.encrypt) << where;
        // Wipe is checked against the encrypt column, so the two controls are expected to switch
        // together.
        EXPECT_EQ(controls.wipeEnabled, c.encrypt) << where;
        EXPECT_EQ(controls.optionsEnabled, c.options) << where;
        EXPECT_EQ(controls.clearOptions, c.clearOptions) << where;
        EXPECT_EQ(controls.selectionButtonsEnabled, c.selectionButtons) << where;
        EXPECT_EQ(controls.decryptEnabled, c.decrypt) << where;
        EXPECT_EQ(controls.escapeCaption, c.escape) << where;
        for (std::size_t field = 0; field < 4; ++field) {
            EXPECT_EQ(controls.fields[field].visible, c.visible[field]) << where << " field " << field;
        }
    }
    // The overwrite slot shows in the third field, which only Update mode makes visible.
    EXPECT_EQ(ControlsFor(ListMode::Update, overwriting).fields[2].text, "= 1  (0 B)");
    // The caption names Compress and Wipe only when their flag is set; Encrypt and the key hint
    // are always there.
    EXPECT_EQ(EncryptCaption(true, true), "Compress, Encrypt, Wipe [C Ent]");
    EXPECT_EQ(EncryptCaption(true, false), "Compress, Encrypt [C Ent]");
    EXPECT_EQ(EncryptCaption(false, true), "Encrypt, Wipe [C Ent]");
    EXPECT_EQ(EncryptCaption(false, false), "Encrypt [C Ent]");
}

TEST(ListRowsTest, StateImagesFollowTheStateAndTheMode)
{
    // Pairs of a state and the image expected for it in Files mode. State 0 has no image, and both
    // 2 and 100 give image 12.
    const std::pair<int, int> table[] = {{0, -1}, {1, 2}, {3, 1}, {4, 0}, {5, 3}, {6, 4}, {8, 9}, {2, 12}, {100, 12}};
    for (const auto& [state, image] : table) {
        EXPECT_EQ(StateImage(ListMode::Files, static_cast<std::uint8_t>(state)), image) << state;
    }
    // State 9 is the one state shown here whose image depends on the mode: 8 in Decryption and 11
    // in the others.
    EXPECT_EQ(StateImage(ListMode::Decryption, 9), 8);
    EXPECT_EQ(StateImage(ListMode::Update, 9), 11);
    EXPECT_EQ(StateImage(ListMode::Files, 9), 11);
}

// The model is declared after list and port, so both are built before it binds to them; members
// are built in declaration order.
class MainListModelTest : public ::testing::Test {
protected:
    EntryList list;
    test::TestPort port;
    MainListModel model{list, port};
};

// The root level expects folders before files, each sorted by location and then by name without
// regard to letter case. Non-top entries such as /y/Zeta/inner, and the shifted /hidden, are
// expected to be left out.
TEST_F(MainListModelTest, RootLevelShowsTopLevelItemsSortedByTypeLocationAndName)
{
    list.ChainAppend(kKindTopFile, "/z/b.txt", 2, 1000, 0, 0);
    list.ChainAppend(kKindTopFolder, "/y/Zeta/", 2, -1, 0, kScanPendingTopLevel);
    list.ChainAppend(kKindFile, "/y/Zeta/inner", 2, 5, 0, 0);
    list.ChainAppend(kKindTopFile, "/a/c.txt", 5, 9999, 0, 0);
    list.ChainAppend(kKindTopFolder, "/y/alpha/", 2, 0, 0, 0);
    list.ChainAppend(kKindTopFile, "/z/A.txt", 2, 1, 0, 0);
    SelectionEntry* hidden = list.ChainAppend(kKindTopFile, "/hidden", 2, 1, 0, 0);
    list.setKind(*hidden, kKindTopFile + kKindNewShift);

    model.showRootLevel();
    const std::vector<ListRow>& rows = model.rows();
    EXPECT_EQ(namesOf(rows), (std::vector<std::string>{"alpha", "Zeta", "c.txt", "A.txt", "b.txt"}));
    EXPECT_EQ(rows[1].location, "/y");
    EXPECT_EQ(rows[1].type, RowType::Folder);
    // Zeta was appended with size -1, so its size shows as "--".
    EXPECT_EQ(rows[1].sizeText(), "--");
    EXPECT_EQ(rows[2].sizeText(), "10.00 KB");
    // State 5 gives image 3, as in the table of the state image test.
    EXPECT_EQ(rows[2].stateImage, 3);
    EXPECT_EQ(rows[2].path, "/a/c.txt");
}

TEST_F(MainListModelTest, FolderLevelShowsWhatLiesDirectlyInsideAndNavigatesBack)
{
    for (const char* path : {"/t/", "/t/b/", "/t/b/deep", "/t/a", "/t/C/", "/tx", "/t/c"}) {
        const std::string p = path;
        // "/t/" is the top folder and "/tx" a top file. Other paths ending in '/' take kind 3 and
        // the rest take kind 4.
        const int kind = p == "/t/" ? kKindTopFolder : p == "/tx" ? kKindTopFile : p.back() == '/' ? 3 : 4;
        list.ChainAppend(kind, p, 2, 1, 0, 0);
    }
    SelectionEntry* shifted = list.ChainAppend(kKindFile, "/t/old", 2, 1, 0, 0);
    list.setKind(*shifted, kKindFile + kKindNewShift);
    model.showRootLevel();
    ASSERT_EQ(namesOf(model.rows()), (std::vector<std::string>{"t", "tx"}));

    model.navigate(0);
    EXPECT_EQ(model.depth(), 1);
    EXPECT_EQ(model.currentFolder(), "/t");
    // Inside /t the parent row " . ." comes first, then folders b and C, then files a and c.
    // /t/b/deep lies one level deeper, and the shifted /t/old is left out.
    EXPECT_EQ(namesOf(model.rows()), (std::vector<std::string>{" . .", "b", "C", "a", "c"}));
    EXPECT_EQ(model.rows()[0].type, RowType::Parent);
    EXPECT_EQ(model.rows()[0].stateImage, kNoStateImage);
    EXPECT_EQ(model.rows()[1].location, "/t");

    model.navigate(1);
    EXPECT_EQ(model.currentFolder(), "/t/b");
    EXPECT_EQ(namesOf(model.rows()), (std::vector<std::string>{" . .", "deep"}));
    // Row 1 at depth 2 is the file "deep", so depth stays 2. The two parent rows below then lead
    // back to the root.
    model.navigate(1); // a file line does nothing
    EXPECT_EQ(model.depth(), 2);
    model.navigate(0);
    model.navigate(0);
    EXPECT_EQ(model.depth(), 0);
    EXPECT_EQ(namesOf(model.rows()), (std::vector<std::string>{"t", "tx"}));
}

TEST_F(MainListModelTest, OpeningAPendingFolderWalksItFirst)
{
    test::ScratchFolder disk;
    disk.file("top/a", 1500);
    disk.file("top/s/b", 10);
    list.ChainAppend(kKindTopFolder, disk.at("top/"), 2, -1, 0, kScanPendingTopLevel);
    model.showRootLevel();
    // The folder is pending with size -1, so before the walk the counter can only say "more than
    // one entry, more than 0 B".
    model.recount();
    EXPECT_EQ(model.controls().fields[0].text, "> 1  (>0 B)");

    model.navigate(0);
    EXPECT_EQ(port.progressHeadlines().front(), "Analysing folder structure...");
    EXPECT_TRUE(port.progressFinished());
    EXPECT_EQ(namesOf(model.rows()), (std::vector<std::string>{" . .", "s", "a"}));
    EXPECT_EQ(model.rows()[1].sizeText(), "10 B");
    // Opening the folder walks it and sets its size from the files found: 1500 + 10 = 1510.
    EXPECT_EQ(EntryAt(list, disk.at("top/")).size(), 1510);
    // After the walk the count is exact: top, a, s and s/b make 4 entries, and their 1510 file
    // bytes are shown as 1.51 KB.
    EXPECT_EQ(model.controls().fields[0].text, "= 4  (1.51 KB)");
}

TEST_F(MainListModelTest, AbortedWalkWhileBrowsingReturnsToTheRootAndLeavesTheFolderPending)
{
    test::ScratchFolder disk;
    disk.file("top/s/a", 1);
    disk.file("top/t/b", 1);
    list.ChainAppend(kKindTopFolder, disk.at("top/"), 5, -1, 0, kScanPendingTopLevel);
    model.showRootLevel();
    // The port is scripted to abort at its third progress call, in the middle of the walk.
    port.abortAtProgressCall(3);

    model.navigate(0);
    EXPECT_EQ(model.depth(), 0);
    EXPECT_EQ(namesOf(model.rows()), (std::vector<std::string>{"top"}));
    ASSERT_EQ(port.messages().size(), 1u);
    EXPECT_EQ(port.messages()[0].text, "Analysing folder structure aborted");
    // After the abort, the top folder is expected to be the only entry, still pending and still
    // sized -1.
    EXPECT_EQ(list.count(), 1u);
    EXPECT_EQ(list.head()->pendingScan(), kScanPendingTopLevel);
    EXPECT_EQ(list.head()->size(), -1);
    EXPECT_EQ(list.head()->state(), kStateIgnored);
}

TEST_F(MainListModelTest, FailedAllocationDuringTheWalkResetsToFilesMode)
{
    test::ScratchFolder disk;
    disk.file("top/a", 1);
    disk.file("top/b", 1);
    list.ChainAppend(kKindTopFolder, disk.at("top/"), 2, -1, 0, kScanPendingTopLevel);
    model.showRootLevel();
    // The cap of two entries is too small for top plus its two files, so the walk runs out
    // partway.
    list.limitEntriesForTesting(2);

    model.navigate(0);
    // A failed allocation is expected to clear the whole list and return the model to Files mode,
    // not just undo the walk.
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(model.mode(), ListMode::Files);
    EXPECT_TRUE(model.rows().empty());
    ASSERT_EQ(port.messages().size(), 1u);
    EXPECT_EQ(port.messages()[0].text, "Memory allocation error. Viewing archive content is not possible");
}

TEST_F(MainListModelTest, ArchiveMadeOnWindowsIsBrowsedAndMarkedByItsBackslashFolders)
{
    const std::vector<std::pair<int, std::string>> entries = {
        {kKindTopFolder, "C:\\Users\\me\\docs\\"},      {kKindFolder, "C:\\Users\\me\\docs\\sub\\"},
        {kKindFile, "C:\\Users\\me\\docs\\sub\\a.txt"}, {kKindFile, "C:\\Users\\me\\docs\\b.txt"},
        {kKindTopFile, "C:\\Users\\me\\c.txt"},
    };
    std::int64_t position = 1;
    for (const auto& [kind, path] : entries) {
        // Positions count up from 1, so every entry counts as coming from an archive. Their states
        // start at 0.
        list.ChainAppend(kind, path, 0, 10, position++, 0);
    }
    // checkIndexes returns an empty string when the list's indexes agree with its chain.
    EXPECT_INDEXES_CONSISTENT(list);
    model.setMode(ListMode::Decryption);
    model.showRootLevel();
    ASSERT_EQ(namesOf(model.rows()), (std::vector<std::string>{"docs", "c.txt"}));
    // Backslash paths split at backslashes, and the location drops the trailing one.
    EXPECT_EQ(model.rows()[0].location, "C:\\Users\\me");

    model.navigate(0);
    EXPECT_EQ(namesOf(model.rows()), (std::vector<std::string>{" . .", "sub", "b.txt"}));
    model.navigate(1);
    EXPECT_EQ(namesOf(model.rows()), (std::vector<std::string>{" . .", "a.txt"}));
    model.navigate(0);
    model.navigate(0);
    ASSERT_EQ(model.depth(), 0);

    // In Decryption mode, selecting the folder row marks every file below it with kStateDecrypt
    // and leaves the file outside unmarked.
    model.applyToLines(LineCommand::Select, {0});
    for (const char* inside : {"C:\\Users\\me\\docs\\sub\\a.txt", "C:\\Users\\me\\docs\\b.txt"}) {
        EXPECT_EQ(EntryAt(list, inside).state(), kStateDecrypt) << inside;
    }
    EXPECT_EQ(EntryAt(list, "C:\\Users\\me\\c.txt").state(), kStateNone);
    // Four entries are counted (docs, sub, a.txt and b.txt), but only the two files' bytes are
    // summed: 10 + 10 = 20 B.
    EXPECT_EQ(model.controls().fields[0].text, "= 4  (20 B)");
}

TEST_F(MainListModelTest, ActionsOnLinesWorkOnTheChosenRowsAndIgnoreAParentLineFirst)
{
    for (const char* path : {"/t/", "/t/a", "/t/b"}) {
        list.ChainAppend(std::string(path) == "/t/" ? kKindTopFolder : kKindFile, path, 2, 100, 0, 0);
    }
    model.showRootLevel();
    model.navigate(0);
    ASSERT_EQ(namesOf(model.rows()), (std::vector<std::string>{" . .", "a", "b"}));

    // A choice of rows that starts with the parent row is expected to change nothing, so /t/a
    // keeps state 4.
    model.applyToLines(LineCommand::Unselect, {0, 1});
    EXPECT_EQ(EntryAt(list, "/t/a").state(), 4);

    model.applyToLines(LineCommand::Unselect, {1});
    EXPECT_EQ(EntryAt(list, "/t/a").state(), 5);
    // With one child unselected and one still selected, the folder is expected to take state 8.
    EXPECT_EQ(EntryAt(list, "/t/").state(), 8);
    EXPECT_EQ(model.rows()[1].stateImage, 3);
    // The unselected side now counts only /t/a: 1 entry, 100 B.
    EXPECT_EQ(model.controls().fields[1].text, "= 1  (100 B)");

    // Overwrite is not offered in Files mode, so the row keeps its state.
    model.applyToLines(LineCommand::Overwrite, {1}); // not offered in files mode
    EXPECT_EQ(EntryAt(list, "/t/a").state(), 5);
    model.applyToLines(LineCommand::Select, {1});
    // Selecting a again brings the folder back to state 4, and the model stays at the same level.
    EXPECT_EQ(EntryAt(list, "/t/").state(), 4);
    EXPECT_EQ(model.depth(), 1);
}

TEST_F(MainListModelTest, UnselectAllThenRemovingIgnoredEntriesEmptiesTheList)
{
    list.ChainAppend(kKindTopFolder, "/p/", 2, -1, 0, kScanPendingTopLevel);
    list.ChainAppend(kKindTopFolder, "/t/", 2, 1, 0, 0);
    list.ChainAppend(kKindFile, "/t/a", 2, 1, 0, 0);
    list.ChainAppend(kKindTopFile, "/f", 2, 1, 0, 0);
    model.showRootLevel();
    model.applyToAll(ListCommand::UnselectAll);
    // All four entries are now ignored. The pending /p/ turns the field to '>', and only the two
    // file bytes (/t/a and /f) are summed.
    EXPECT_EQ(model.controls().fields[1].text, "> 4  (>2 B)");
    EXPECT_EQ(model.controls().escapeCaption, "Clear [Esc]");

    // Removed entries are expected to stay on the chain with kind kKindRemoved and an empty path,
    // and the indexes must still agree.
    model.removeIgnored();
    for (const SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        EXPECT_EQ(entry->kind(), kKindRemoved);
        EXPECT_EQ(entry->path(), "");
    }
    EXPECT_TRUE(model.rows().empty());
    EXPECT_EQ(model.controls().escapeCaption, "Exit [Esc]");
    EXPECT_EQ(model.controls().fields[0].text, kCounterResetText);
    EXPECT_INDEXES_CONSISTENT(list);
}

TEST_F(MainListModelTest, TextsModeRemembersTheModeItCameFrom)
{
    model.setMode(ListMode::Update);
    model.setMode(ListMode::Texts);
    // Switching to Texts records the mode it came from, so the caller can return to it.
    EXPECT_EQ(model.modeBeforeTexts(), ListMode::Update);
    model.setMode(model.modeBeforeTexts());
    EXPECT_EQ(model.mode(), ListMode::Update);
    list.ChainAppend(kKindTopFile, "/f", 0, 1, 0, 0);
    // Resetting also empties the list and restores the Files mode caption.
    model.resetToFilesMode();
    EXPECT_EQ(model.mode(), ListMode::Files);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(model.controls().escapeCaption, "Exit [Esc]");
}

} // namespace
} // namespace zorv
