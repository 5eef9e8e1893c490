/*
 * Tests EntryList, the chain of selection entries with a head, tail and cursor and a path index
 * kept beside it. Appends set each entry's state from the mode, and unique adds find an existing
 * path and may mark it as a duplicate. Kind shifts take entries out of the index or back into it,
 * and removal blanks an entry in place. Pending entries, those appended with pending scan -2, are
 * either discarded or settled. The last test makes thousands of random changes and checks after
 * each one that the index answers as a walk of the chain would.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "ListTestSupport.h"
#include "list/EntryList.h"
#include "list/PathRelation.h"

namespace zorv {
namespace {

using test::ChainOf;
using test::EntryView;

TEST(EntryListTest, AppendSetsStateByModeAndKeepsOrder)
{
    // Modes 2 to 4 give state 4, mode 5 keeps 5, and the rest give 0.
    const std::pair<int, int> modeToState[] = {{0, 0}, {1, 0}, {2, 4}, {3, 4}, {4, 4}, {5, 5}, {6, 0}};
    EntryList list;
    list.ChainInit();
    for (const auto& [mode, state] : modeToState) {
        const std::string path = "/m" + std::to_string(mode);
        SelectionEntry* entry = list.ChainAppend(kKindTopFile, path, mode, 7, 9, -2);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->state(), state) << "mode " << mode;
        EXPECT_EQ(list.cursor(), entry);
        EXPECT_EQ(list.tail(), entry);
        EXPECT_EQ(entry->dataPosition(), 9);
    }
    EXPECT_EQ(list.count(), 7u);
    EXPECT_EQ(list.head()->path(), "/m0");
    EXPECT_INDEXES_CONSISTENT(list);
}

TEST(EntryListTest, AddUniqueMarksDuplicatesOnlyInMode3AndOnlyFromSomeStates)
{
    // State before -> state after a mode-3 add of the same path.
    const std::pair<int, int> table[] = {{0, 100}, {1, 101}, {2, 2},   {3, 103}, {4, 4},   {5, 105},
                                         {6, 6},   {7, 7},   {8, 108}, {9, 109}, {10, 10}, {105, 105}};
    // Only a mode-3 add changes the found entry. States 0, 1, 3, 5, 8 and 9 gain 100, while 2, 4,
    // 6, 7, 10 and an already marked 105 stay as they are; modes 2 and 4 leave every state alone.
    for (const auto& [before, after] : table) {
        for (const int mode : {2, 3, 4}) {
            EntryList list;
            SelectionEntry* existing = list.ChainAppend(kKindFile, "/x/f", 0, 1, 0, 0);
            existing->setState(static_cast<std::uint8_t>(before));
            // A second entry after the first shows that the cursor moves back to the found entry
            // instead of staying at the tail.
            list.ChainAppend(kKindFile, "/x/g", 0, 1, 0, 0);
            EXPECT_FALSE(list.ChainAddUnique(kKindFile, "/x/f", mode, 5, 0, -2));
            EXPECT_EQ(list.cursor(), existing);
            EXPECT_EQ(list.count(), 2u);
            EXPECT_EQ(existing->state(), mode == 3 ? after : before) << "state " << before << " mode " << mode;
        }
    }
}

TEST(EntryListTest, AddUniqueAppendsNewPathsAndTellsCaseApart)
{
    EntryList list;
    list.ChainAppend(kKindFile, "/x/Report", 0, 1, 0, 0);
    // Unlike ChainAppend, a unique add gives state 4 for modes 2 and 3 but 0 for modes 4 and 5,
    // and it keeps the pending scan value passed.
    for (const auto& [mode, state] : {std::pair{2, 4}, {3, 4}, {4, 0}, {5, 0}}) {
        const std::string path = "/x/report" + std::to_string(mode);
        EXPECT_TRUE(list.ChainAddUnique(kKindFile, path, mode, 3, 0, -2));
        EXPECT_EQ(list.cursor()->state(), state) << "mode " << mode;
        EXPECT_EQ(list.cursor()->pendingScan(), -2);
    }
    // "/x/report" differs from "/x/Report" only in case, so it is appended, and the head keeps
    // state 0 without the duplicate mark; the count is 1 + 4 + 1.
    EXPECT_TRUE(list.ChainAddUnique(kKindFile, "/x/report", 3, 3, 0, 0));
    EXPECT_EQ(list.count(), 6u);
    EXPECT_EQ(list.head()->state(), 0);
    EXPECT_INDEXES_CONSISTENT(list);
}

TEST(EntryListTest, FindsFirstOfEqualPathsInChainOrderAndIgnoresShiftedAndRemovedEntries)
{
    EntryList list;
    SelectionEntry* first = list.ChainAppend(kKindFolder, "/a/", 0, 0, 0, 0);
    SelectionEntry* second = list.ChainAppend(kKindFolder, "/a/", 0, 0, 0, 0);
    EXPECT_EQ(list.findFirst("/a/"), first);

    // Shifting the kind by kKindNewShift takes the entry out of the index, so the second of the
    // equal paths is found.
    list.setKind(*first, kKindFolder + kKindNewShift);
    EXPECT_EQ(list.findFirst("/a/"), second);
    EXPECT_INDEXES_CONSISTENT(list);

    // Given back its kind, it is first again.
    list.setKind(*first, kKindFolder);
    EXPECT_EQ(list.findFirst("/a/"), first);

    list.markRemoved(*second);
    EXPECT_EQ(second->kind(), kKindRemoved);
    EXPECT_EQ(second->state(), kStateRemoved);
    EXPECT_EQ(second->path(), "");
    EXPECT_EQ(list.count(), 2u);
    EXPECT_INDEXES_CONSISTENT(list);

    // Kinds raised for an add stay findable: the walk over them must find them.
    list.setKind(*first, kKindTopFolder + kKindArchiveShift);
    EXPECT_EQ(list.findFirst("/a/"), first);
}

TEST(EntryListTest, DiscardRemovesOnlyRunningWalkEntriesAndSettleKeepsThem)
{
    EntryList list;
    list.ChainAppend(kKindFolder, "/w/", 0, 0, 0, -2);
    list.ChainAppend(kKindTopFolder, "/t/", 4, -1, 0, 1);
    list.ChainAppend(kKindFile, "/w/a", 0, 0, 0, -2);
    list.ChainAppend(kKindFile, "/t/b", 0, 0, 0, 0);
    list.ChainAppend(kKindFile, "/w/c", 0, 0, 0, -2);

    // EntryView reads kind, state, pending scan, size and path, so the kept top folder still shows
    // size -1 and pending 1 as appended.
    list.DiscardPendingEntries();
    const std::vector<EntryView> expected = {{1, 4, 1, -1, "/t/"}, {4, 0, 0, 0, "/t/b"}};
    EXPECT_EQ(ChainOf(list), expected);
    EXPECT_EQ(list.tail()->path(), "/t/b");
    EXPECT_EQ(list.cursor(), nullptr);
    EXPECT_EQ(list.findFirst("/w/a"), nullptr);
    EXPECT_INDEXES_CONSISTENT(list);

    list.ChainAppend(kKindFile, "/t/d", 0, 0, 0, -2);
    // Settling turns -2 into 0, so the later discard keeps the entry.
    list.SettlePendingEntries();
    EXPECT_EQ(list.tail()->pendingScan(), 0);
    EXPECT_EQ(list.count(), 3u);
    list.DiscardPendingEntries();
    EXPECT_EQ(list.count(), 3u);

    list.ChainClear();
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.head(), nullptr);
    EXPECT_EQ(list.tail(), nullptr);
    EXPECT_EQ(list.cursor(), nullptr);
    EXPECT_INDEXES_CONSISTENT(list);
}

TEST(EntryListTest, FailedAllocationClearsMemoryFlagAndLeavesListAsItWas)
{
    EntryList list;
    list.ChainAppend(kKindTopFile, "/a", 2, 1, 0, 0);
    // There is room for one entry and it is already used, so every further allocation fails.
    list.limitEntriesForTesting(1);
    EXPECT_EQ(list.ChainAppend(kKindTopFile, "/b", 2, 1, 0, 0), nullptr);
    EXPECT_FALSE(list.memoryFlag());
    // The flag is set by hand so that the second failure shows it is cleared again, not merely
    // left false.
    list.setMemoryFlag(true);
    EXPECT_FALSE(list.ChainAddUnique(kKindTopFile, "/b", 2, 1, 0, 0));
    EXPECT_FALSE(list.memoryFlag());
    EXPECT_EQ(list.count(), 1u);
    EXPECT_EQ(list.findFirst("/b"), nullptr);
    EXPECT_INDEXES_CONSISTENT(list);
}

// Every question the index answers, asked of the chain the slow way.
std::vector<const SelectionEntry*> scanRelated(const EntryList& list, const std::string& path, std::set<int> relations,
                                               bool indexedOnly = true)
{
    std::vector<const SelectionEntry*> found;
    for (const SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        // Mirrors what the index holds: entries that are not removed, whose kind lies outside -9
        // to -6 and whose path is not empty. With indexedOnly false, every entry is tested.
        const bool indexed =
            entry->kind() != kKindRemoved && !(entry->kind() >= -9 && entry->kind() <= -6) && !entry->path().empty();
        // Relations are PathRelation values of the probe against each entry's path. The callers
        // below pass 0 and 1 for forEachInside, 2 for forEachEnclosing, and 0 alone for findFirst.
        if ((indexed || !indexedOnly) && relations.count(PathRelation(path, entry->path())) != 0) {
            found.push_back(entry);
        }
    }
    return found;
}

// Sorting by pointer value lets two sets of entries be compared, since the index's visiting order
// need not match chain order.
std::vector<const SelectionEntry*> sorted(std::vector<const SelectionEntry*> entries)
{
    std::sort(entries.begin(), entries.end());
    return entries;
}

TEST(EntryListTest, IndexAnswersLikeAScanOfTheChainAfterEveryKindOfChange)
{
    // A fixed seed makes every run take the same 3000 rounds, so a failing round number can be
    // replayed.
    std::mt19937 random(20240611);
    // Paths over a small alphabet, so that the same paths, prefixes and siblings recur; a
    // long name makes a reused node find too little room for it, and some paths come from
    // Windows, where the backslash separates names.
    const auto randomPath = [&random] {
        // Index 4, the long name, can be drawn only when random() % 4 == 0 widens the range to
        // five; otherwise only the first four parts are used.
        static const char* parts[] = {"a", "ab", "b", "A", "a-name-longer-than-the-others"};
        // One path in eight is a Windows path, starting with "C:" and separated by backslashes.
        const bool foreign = random() % 8 == 0;
        const char separator = foreign ? '\\' : '/';
        std::string path = foreign ? "C:" : "";
        const int depth = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < depth; ++i) {
            path += separator;
            path += parts[random() % (random() % 4 == 0 ? 5 : 4)];
        }
        // Half the paths end in a separator, which makes them folder paths; the isFolder check
        // below relies on this.
        if (random() % 2 == 0) {
            path += separator;
        }
        return path;
    };
    // What each entry's path must read, kept apart from the list.
    std::map<const SelectionEntry*, std::string> expected;
    EntryList list;
    for (int round = 0; round < 3000; ++round) {
        std::vector<SelectionEntry*> entries;
        for (SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
            entries.push_back(entry);
        }
        // A random existing entry, for the changes that act on one; it is null when the chain is
        // empty.
        SelectionEntry* some = entries.empty() ? nullptr : entries[random() % entries.size()];
        // Appends take 3 cases in 10. Unique adds, shifts, unshifts, removals, discards, settles
        // and clears take 1 each, with removals and clears thinned further.
        switch (random() % 10) {
        case 0:
        case 1:
        case 2: {
            const std::string path = randomPath();
            if (const SelectionEntry* made =
                    list.ChainAppend(1 + static_cast<int>(random() % 4), path, 4, 1, 0, random() % 3 == 0 ? -2 : 0)) {
                expected[made] = path;
            }
            break;
        }
        case 3: {
            const std::string path = randomPath();
            if (list.ChainAddUnique(kKindFile, path, 3, 1, 0, -2)) {
                // After a successful unique add the cursor points at the new entry.
                expected[list.cursor()] = path;
            }
            break;
        }
        case 4:
            if (some != nullptr && isListedKind(some->kind())) {
                // Only listed kinds are shifted, by either the new or the archive shift.
                list.setKind(*some, some->kind() + (random() % 2 == 0 ? kKindNewShift : kKindArchiveShift));
            }
            break;
        case 5:
            // Undoes either shift: negative kinds lose kKindNewShift, and kinds 21 to 29 lose 20.
            if (some != nullptr && some->kind() < 0) {
                list.setKind(*some, some->kind() - kKindNewShift);
            } else if (some != nullptr && some->kind() > 20 && some->kind() < 30) {
                list.setKind(*some, some->kind() - 20);
            }
            break;
        case 6:
            if (some != nullptr && random() % 4 == 0) {
                list.markRemoved(*some);
                // From here on, a removed entry's path must read empty.
                expected[some].clear();
            }
            break;
        case 7:
            list.DiscardPendingEntries();
            // Discarded entries are gone from the chain, so map keys no longer found in it are
            // dropped before the paths are compared.
            std::erase_if(expected, [&list](const auto& item) {
                for (const SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
                    if (entry == item.first) {
                        return false;
                    }
                }
                return true;
            });
            break;
        case 8:
            list.SettlePendingEntries();
            break;
        case 9:
            // Clearing only one time in 50 lets the chain grow between clears.
            if (random() % 50 == 0) {
                list.ChainClear();
                expected.clear();
            }
            break;
        }
        // checkIndexes returns an empty string when it finds the index in agreement with the
        // chain.
        ASSERT_EQ(list.checkIndexes(), "") << "round " << round;
        for (const SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
            ASSERT_EQ(entry->path(), expected.at(entry)) << "round " << round;
            // An entry is a folder exactly when its path ends in a separator.
            ASSERT_EQ(entry->isFolder(), EndsWithSeparator(expected.at(entry))) << "round " << round;
        }

        // A fresh random probe asks each question of the index and compares the answer with
        // scanRelated; findFirst must give the first equal entry in chain order.
        const std::string probe = randomPath();
        std::vector<const SelectionEntry*> inside;
        list.index().forEachInside(probe, [&](const SelectionEntry& entry) { inside.push_back(&entry); });
        ASSERT_EQ(sorted(inside), sorted(scanRelated(list, probe, {0, 1}))) << probe;
        std::vector<const SelectionEntry*> around;
        list.index().forEachEnclosing(probe, [&](const SelectionEntry& entry) { around.push_back(&entry); });
        ASSERT_EQ(sorted(around), sorted(scanRelated(list, probe, {2}))) << probe;
        const std::vector<const SelectionEntry*> equal = scanRelated(list, probe, {0});
        ASSERT_EQ(list.findFirst(probe), equal.empty() ? nullptr : equal.front()) << probe;
    }
}

} // namespace
} // namespace zorv
