/*
 * Tests the rules that change the states of entries in an EntryList: line rules applied to chosen
 * paths, list rules applied to every entry, the mapping from commands to rules in each mode, the
 * folder clean-up and the folder size sums. All tests except the command mapping build a list with
 * ChainAppend in path order, set states, apply a rule, then read states or sizes back through
 * EntryAt. Each StateRow lines up with kStates by position, so a row and kStates must keep the
 * same order and the same length of eight.
 */
#include <gtest/gtest.h>

#include "ListTestSupport.h"
#include "list/FolderSizes.h"
#include "list/SelectionRules.h"

namespace zorv {
namespace {

using test::EntryAt;

// The eight states that every table row covers; position i of a StateRow holds the expected result
// for kStates[i], so position 3 is for state 4 and position 7 for state 9.
constexpr int kStates[] = {0, 1, 3, 4, 5, 6, 8, 9};

// Expected states for kStates, in that order.
using StateRow = std::array<int, 8>;

// One row per line rule, giving the expected state of entries below the chosen line and of the
// folder that encloses it, for each starting state.
struct LineRuleTable {
    LineRule rule;
    // Expected state of the file /t/d/g/f, two levels below the chosen line.
    StateRow insideFile;
    // Expected state of both /t/d/g/ and the chosen line /t/d/ itself, which the test checks
    // against the same value.
    StateRow insideFolder;
    // Expected state of /t/, the folder around the chosen line.
    StateRow enclosingFolder;
};

// Reading a row: Overwrite on state 9 is column 7, so the inside file stays 9, both inside folders
// become 3 and the enclosing /t/ stays 9.
const LineRuleTable kLineRules[] = {
    {LineRule::Qualify, {0, 0, 0, 4, 4, 0, 8, 9}, {0, 0, 0, 4, 4, 0, 8, 9}, {9, 9, 9, 8, 8, 9, 8, 9}},
    {LineRule::Disqualify, {1, 1, 1, 5, 5, 6, 5, 1}, {1, 1, 1, 5, 5, 6, 5, 1}, {9, 9, 9, 8, 8, 9, 8, 9}},
    {LineRule::Overwrite, {3, 3, 3, 4, 5, 6, 8, 9}, {3, 3, 3, 4, 5, 6, 8, 3}, {9, 9, 9, 4, 5, 9, 9, 9}},
    {LineRule::MarkForDecryption, {6, 6, 6, 6, 6, 6, 6, 6}, {6, 6, 6, 6, 6, 6, 6, 6}, {9, 9, 9, 9, 9, 9, 9, 9}},
};

// A chosen folder line /t/d/ with a folder and a file inside it, in one state, and the folder
// around it in the same state. Guards keep the clean-up from hiding the table: a selected file
// beside the checked file, and beside /t/d/ one file of every state.
TEST(SelectionRulesTest, LineRulesChangeInsideAndEnclosingEntriesAsTabled)
{
    // Every rule and state gets a freshly built list, so no result of one case carries into the
    // next.
    for (const LineRuleTable& table : kLineRules) {
        for (std::size_t i = 0; i < std::size(kStates); ++i) {
            const auto state = static_cast<std::uint8_t>(kStates[i]);
            EntryList list;
            // The top folder, the chosen line, a folder inside it and a file inside that all start
            // in the tested state.
            list.ChainAppend(kKindTopFolder, "/t/", 0, 0, 0, 0)->setState(state);
            list.ChainAppend(kKindFolder, "/t/d/", 0, 0, 0, 0)->setState(state);
            list.ChainAppend(kKindFolder, "/t/d/g/", 0, 0, 0, 0)->setState(state);
            list.ChainAppend(kKindFile, "/t/d/g/f", 0, 0, 0, 0)->setState(state);
            // The third argument 4 starts this file selected, so /t/d/g/ holds a selected file
            // whatever the tested state is.
            list.ChainAppend(kKindFile, "/t/d/g/guard", 4, 0, 0, 0);
            // A sibling of the chosen line, which no rule should touch.
            list.ChainAppend(kKindFile, "/t/e", 0, 0, 0, 0)->setState(state);
            // /t/dd/x starts with the text /t/d, so this case shows the rule matches by the whole
            // folder path /t/d/ and not by a text prefix.
            list.ChainAppend(kKindFile, "/t/dd/x", 0, 0, 0, 0)->setState(state);
            // One file of every state directly under /t/, so the clean-up never judges /t/ as a
            // folder with nothing in it.
            for (const int other : kStates) {
                list.ChainAppend(kKindFile, "/t/z" + std::to_string(other), 0, 0, 0, 0)
                    ->setState(static_cast<std::uint8_t>(other));
            }

            // The braces pass a list of exactly one line, the folder /t/d/.
            ApplyLineRule(list, table.rule, {"/t/d/"});
            const std::string where =
                "rule " + std::to_string(static_cast<int>(table.rule)) + " state " + std::to_string(state);
            // The message names the rule by its number and the starting state, so a failing case
            // can be found in the table.
            EXPECT_EQ(EntryAt(list, "/t/d/g/f").state(), table.insideFile[i]) << where;
            EXPECT_EQ(EntryAt(list, "/t/d/g/").state(), table.insideFolder[i]) << where;
            EXPECT_EQ(EntryAt(list, "/t/d/").state(), table.insideFolder[i]) << where;
            EXPECT_EQ(EntryAt(list, "/t/").state(), table.enclosingFolder[i]) << where;
            // A sibling, and a sibling that begins with the line's name, stay as they were.
            EXPECT_EQ(EntryAt(list, "/t/e").state(), state) << where;
            // Rule number, state and expected row are printed together so a mismatch points to one
            // table cell.
            EXPECT_EQ(EntryAt(list, "/t/dd/x").state(), state) << where;
        }
    }
}

// Each list rule is applied to one entry of every state, together with two entries that every rule
// must leave alone.
TEST(SelectionRulesTest, ListRulesChangeEveryListedEntryAsTabled)
{
    // Reading a row: Reset turns state 8 into 4 and state 9 into 0, while UnselectAll keeps 9 as
    // 9.
    const std::pair<ListRule, StateRow> table[] = {
        {ListRule::Reset, {0, 0, 0, 4, 4, 0, 4, 0}},
        {ListRule::UnselectAll, {0, 1, 3, 5, 5, 6, 5, 9}},
        {ListRule::RemoveAll, {1, 1, 1, 5, 5, 6, 5, 1}},
        {ListRule::OverwriteAll, {3, 3, 3, 4, 5, 6, 8, 3}},
        {ListRule::MarkAllForDecryption, {6, 6, 6, 6, 6, 6, 6, 6}},
    };
    for (const auto& [rule, expected] : table) {
        EntryList list;
        std::vector<SelectionEntry*> entries;
        for (const int state : kStates) {
            // The kind 1 + state % 4 cycles through 1 to 4, so each rule meets entries of several
            // kinds; state 5, for instance, gets kind 2.
            entries.push_back(list.ChainAppend(1 + state % 4, "/e" + std::to_string(state), 0, 0, 0, 0));
            entries.back()->setState(static_cast<std::uint8_t>(state));
        }
        // An entry marked removed must keep kStateRemoved under every list rule.
        SelectionEntry* removed = list.ChainAppend(kKindFile, "/gone", 0, 0, 0, 0);
        list.markRemoved(*removed);
        // An entry whose kind carries kKindNewShift starts in state 4 and must stay kStateSelected
        // under every list rule.
        SelectionEntry* shifted = list.ChainAppend(kKindFile, "/shifted", 4, 0, 0, 0);
        list.setKind(*shifted, kKindFile + kKindNewShift);

        ApplyListRule(list, rule);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            EXPECT_EQ(entries[i]->state(), expected[i]) << "rule " << static_cast<int>(rule) << " state " << kStates[i];
        }
        EXPECT_EQ(removed->state(), kStateRemoved);
        EXPECT_EQ(shifted->state(), kStateSelected);
    }
}

// std::nullopt means the command has no rule in that mode; the same command can map to different
// rules, as Unselect does in Files and Decryption mode.
TEST(SelectionRulesTest, CommandsMapToTheRulesOfEachMode)
{
    using M = ListMode;
    using C = LineCommand;
    EXPECT_EQ(LineRuleFor(M::Files, C::Select), LineRule::Qualify);
    EXPECT_EQ(LineRuleFor(M::Files, C::Unselect), LineRule::Disqualify);
    EXPECT_EQ(LineRuleFor(M::Files, C::Overwrite), std::nullopt);
    EXPECT_EQ(LineRuleFor(M::Decryption, C::Select), LineRule::MarkForDecryption);
    EXPECT_EQ(LineRuleFor(M::Decryption, C::Unselect), LineRule::Qualify);
    EXPECT_EQ(LineRuleFor(M::Update, C::Overwrite), LineRule::Overwrite);
    EXPECT_EQ(LineRuleFor(M::Update, C::Remove), LineRule::Disqualify);
    EXPECT_EQ(LineRuleFor(M::Update, C::Clear), LineRule::Qualify);
    EXPECT_EQ(LineRuleFor(M::Update, C::Select), std::nullopt);
    EXPECT_EQ(LineRuleFor(M::Texts, C::Select), std::nullopt);

    using A = ListCommand;
    // List commands follow the same pattern: SelectAll becomes Reset in Files mode but
    // MarkAllForDecryption in Decryption mode.
    EXPECT_EQ(ListRuleFor(M::Files, A::SelectAll), ListRule::Reset);
    EXPECT_EQ(ListRuleFor(M::Files, A::UnselectAll), ListRule::UnselectAll);
    EXPECT_EQ(ListRuleFor(M::Decryption, A::SelectAll), ListRule::MarkAllForDecryption);
    EXPECT_EQ(ListRuleFor(M::Decryption, A::UnselectAll), ListRule::Reset);
    EXPECT_EQ(ListRuleFor(M::Update, A::OverwriteAll), ListRule::OverwriteAll);
    EXPECT_EQ(ListRuleFor(M::Update, A::RemoveAll), ListRule::RemoveAll);
    EXPECT_EQ(ListRuleFor(M::Update, A::ClearAll), ListRule::Reset);
    EXPECT_EQ(ListRuleFor(M::Files, A::RemoveAll), std::nullopt);
}

// Files mode: a walked top-level folder /t/ with /t/d/ holding f1 and f2, all selected.
class FilesModeTree : public ::testing::Test {
protected:
    // The kind comes from the path's shape: /t/ is the top folder, a trailing slash marks a
    // folder, anything else is a file; every entry starts in state 4 with 1 as its fourth
    // argument.
    void SetUp() override
    {
        for (const char* path : {"/t/", "/t/d/", "/t/d/f1", "/t/d/f2", "/t/g"}) {
            const std::string p = path;
            const int kind = p == "/t/" ? kKindTopFolder : p.back() == '/' ? kKindFolder : kKindFile;
            list.ChainAppend(kind, p, 4, 1, 0, 0);
        }
    }
    // Shortcut that returns the state of the entry at path.
    int state(const std::string& path) { return EntryAt(list, path).state(); }

    // A fresh list for each test, filled by SetUp.
    EntryList list;
};

// Disqualifying f1 sets it to 5; both folders that hold it become 8 while its sibling f2 keeps 4.
TEST_F(FilesModeTree, UnselectingAFileMakesItsFoldersHoldPartlySelectedMaterial)
{
    ApplyLineRule(list, LineRule::Disqualify, {"/t/d/f1"});
    EXPECT_EQ(state("/t/d/f1"), 5);
    EXPECT_EQ(state("/t/d/"), 8);
    EXPECT_EQ(state("/t/"), 8);
    EXPECT_EQ(state("/t/d/f2"), 4);
}

// Disqualifying the folder sets both of its files to 5; qualifying one file at a time brings d and
// t back to 4 only after the second file.
TEST_F(FilesModeTree, SelectingAgainCleansAllSelectedFoldersBackToSelected)
{
    ApplyLineRule(list, LineRule::Disqualify, {"/t/d/"});
    EXPECT_EQ(state("/t/d/f2"), 5);
    ApplyLineRule(list, LineRule::Qualify, {"/t/d/f1"});
    // d still holds an ignored file: it stays 8, and so does t.
    EXPECT_EQ(state("/t/d/"), 8);
    EXPECT_EQ(state("/t/"), 8);
    ApplyLineRule(list, LineRule::Qualify, {"/t/d/f2"});
    EXPECT_EQ(state("/t/d/"), 4);
    EXPECT_EQ(state("/t/"), 4);
}

// Two lines in one call: each is disqualified, then both are qualified again, leaving /t/ back at
// 4.
TEST_F(FilesModeTree, SeveralLinesAreAppliedInTurn)
{
    ApplyLineRule(list, LineRule::Disqualify, {"/t/d/f1", "/t/g"});
    EXPECT_EQ(state("/t/d/f1"), 5);
    EXPECT_EQ(state("/t/g"), 5);
    EXPECT_EQ(state("/t/d/f2"), 4);
    ApplyLineRule(list, LineRule::Qualify, {"/t/d/f1", "/t/g"});
    EXPECT_EQ(state("/t/"), 4);
}

// Overwrite sets the file to 3 and marks every folder on the way to it 9; qualifying the file back
// to 0 leaves the folders with nothing planned, so the clean-up returns both of them to 0 as well.
TEST(SelectionRulesTest, CleanUpTurnsFoldersWithNothingPlannedBackToZero)
{
    // Update mode: an archive folder marked 9 on the way to a file, then that file cleared.
    EntryList list;
    list.ChainAppend(kKindTopFolder, "/r/", 0, 0, 0, 0);
    list.ChainAppend(kKindFolder, "/r/s/", 0, 0, 0, 0);
    list.ChainAppend(kKindFile, "/r/s/f", 0, 0, 0, 0);
    // A second file under /r/ in state 0, so /r/ is not a folder with a single child.
    list.ChainAppend(kKindFile, "/r/k", 0, 0, 0, 0);
    ApplyLineRule(list, LineRule::Overwrite, {"/r/s/f"});
    EXPECT_EQ(EntryAt(list, "/r/s/f").state(), 3);
    EXPECT_EQ(EntryAt(list, "/r/s/").state(), 9);
    EXPECT_EQ(EntryAt(list, "/r/").state(), 9);
    ApplyLineRule(list, LineRule::Qualify, {"/r/s/f"});
    EXPECT_EQ(EntryAt(list, "/r/s/f").state(), 0);
    EXPECT_EQ(EntryAt(list, "/r/s/").state(), 0);
    EXPECT_EQ(EntryAt(list, "/r/").state(), 0);
}

// /r/new/ starts in kStateNewFolder and /r/old/ in kStatePartly; the first becomes 4 and the
// second 0, and /r/ stays 9 only because the clean-up sees /r/new/ at 4 before it judges /r/.
TEST(SelectionRulesTest, CleanUpSeesAFolderTurnedSelectedBeforeDecidingAboutItsParent)
{
    // An empty state-8 folder becomes 4, which keeps its state-9 parent from becoming 0.
    EntryList list;
    list.ChainAppend(kKindTopFolder, "/r/", 0, 0, 0, 0)->setState(kStatePartly);
    list.ChainAppend(kKindFolder, "/r/new/", 0, 0, 0, 0)->setState(kStateNewFolder);
    list.ChainAppend(kKindFolder, "/r/old/", 0, 0, 0, 0)->setState(kStatePartly);
    // The clean-up is called directly, without applying any rule first.
    FolderCleanUp(list);
    EXPECT_EQ(EntryAt(list, "/r/new/").state(), 4);
    EXPECT_EQ(EntryAt(list, "/r/old/").state(), 0);
    EXPECT_EQ(EntryAt(list, "/r/").state(), 9);
}

// Kinds are chosen by path shape as in FilesModeTree's SetUp, but written as the literals 1, 3 and
// 4.
TEST(SelectionRulesTest, DecryptionSelectOfAFolderMarksAllInsideAndEveryEnclosingFolder)
{
    EntryList list;
    for (const char* path : {"/a/", "/a/b/", "/a/b/c/", "/a/b/c/f", "/a/b/g", "/a/h"}) {
        const std::string p = path;
        list.ChainAppend(p == "/a/" ? 1 : p.back() == '/' ? 3 : 4, p, 0, 0, 0, 0);
    }
    ApplyLineRule(list, LineRule::MarkForDecryption, {"/a/b/c/"});
    EXPECT_EQ(EntryAt(list, "/a/b/c/").state(), 6);
    EXPECT_EQ(EntryAt(list, "/a/b/c/f").state(), 6);
    // Folders that enclose the marked folder get 9, not 6.
    EXPECT_EQ(EntryAt(list, "/a/b/").state(), 9);
    EXPECT_EQ(EntryAt(list, "/a/").state(), 9);
    // Entries outside the marked folder keep 0, even those beside it in /a/b/.
    EXPECT_EQ(EntryAt(list, "/a/b/g").state(), 0);
    EXPECT_EQ(EntryAt(list, "/a/h").state(), 0);
}

// big is 6 << 30 = 6442450944, beyond 32 bits, so the sums must be held in 64 bits.
TEST(FolderSizesTest, SumsOnlyTheFilesThatAreWrittenIntoFoldersThatAreWritten)
{
    EntryList list;
    const std::int64_t big = std::int64_t{6} << 30;
    list.ChainAppend(kKindTopFolder, "/t/", 0, 0, 0, 0)->setState(kStatePartly);
    list.ChainAppend(kKindFolder, "/t/a/", 0, 0, 0, 0)->setState(kStateOverwrite);
    list.ChainAppend(kKindFile, "/t/a/kept", 0, big, 0, 0);
    list.ChainAppend(kKindFile, "/t/a/over", 0, 20, 0, 0)->setState(kStateOverwrite);
    list.ChainAppend(kKindFile, "/t/a/gone", 0, 300, 0, 0)->setState(kStateRemove);
    list.ChainAppend(kKindFolder, "/t/i/", 0, 77, 0, 0)->setState(kStateIgnored);
    list.ChainAppend(kKindFile, "/t/i/x", 0, 4000, 0, 0)->setState(kStateIgnored);
    list.ChainAppend(kKindFile, "/t/n", 0, 5, 0, 0)->setState(kStateSelected);
    list.ChainAppend(kKindFile, "/tx", 0, 9, 0, 0);
    UpdateFolderSizes(list);
    // /t/a/ sums kept (state 0) and over (overwrite), big + 20; gone, marked for removal, is left
    // out.
    EXPECT_EQ(EntryAt(list, "/t/a/").size(), big + 20);
    // /t/ adds /t/a/'s big + 20 and /t/n's 5, giving big + 25; the ignored folder /t/i/ and /tx,
    // which only shares the text /t, add nothing.
    EXPECT_EQ(EntryAt(list, "/t/").size(), big + 25);
    // The ignored folder keeps the size it was appended with, 77, and its file's 4000 is not
    // added.
    EXPECT_EQ(EntryAt(list, "/t/i/").size(), 77);

    // A second pass starts from nothing: no sum of the first is carried over.
    list.findFirst("/t/a/over")->setState(kStateRemove);
    // With over now marked for removal, /t/a/ drops to big and /t/ to big + 5.
    UpdateFolderSizes(list);
    EXPECT_EQ(EntryAt(list, "/t/a/").size(), big);
    EXPECT_EQ(EntryAt(list, "/t/").size(), big + 5);
}

} // namespace
} // namespace zorv
