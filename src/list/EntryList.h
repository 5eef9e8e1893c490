#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "list/PathIndex.h"
#include "list/SelectionEntry.h"
#include "platform/SecureWipe.h"

namespace zorv {

// What an entry had before an add marked it as a duplicate or a walk gave it a new size,
// kept so that an aborted add can give every entry back what it had.
struct StateMark {
    SelectionEntry* entry = nullptr;
    std::uint8_t previousState = 0;
    std::int64_t previousSize = 0;
};

// The entry list: every folder and file on the main list, and every entry of an open
// archive, as one chain in insertion order with a head, a tail and a cursor. The chain is
// the model; an index by path (PathIndex) is kept in step with it by the operations below,
// so that finding a path, the entries inside a folder or the folders around a path costs
// the size of the answer rather than the size of the list.
//
// Entries of the shifted new kinds (-9..-6) and removed entries (kind 255, empty path)
// stay in the chain but are left out of the index: nothing looks for them any more.
// The mode argument of ChainAppend and ChainAddUnique: which state a new entry gets, and
// whether an entry found by ChainAddUnique is marked as a duplicate.
inline constexpr int kAppendAsIs = 0;     // state 0
inline constexpr int kAppendNew = 2;      // state 4: new material, selected
inline constexpr int kAppendToUpdate = 3; // state 4; an entry found instead gets the duplicate mark
inline constexpr int kAppendTexts = 4;    // state 4 (ChainAppend only)
inline constexpr int kAppendIgnored = 5;  // state 5 (ChainAppend only)

class EntryList {
public:
    EntryList() = default;
    ~EntryList();
    EntryList(const EntryList&) = delete;
    EntryList& operator=(const EntryList&) = delete;

    // Makes the list ready and empty (whatever it held is wiped).
    void ChainInit();
    // Appends without looking for duplicates; the new state is 4 for mode 2, 3 or 4, 5 for
    // mode 5 and 0 otherwise. Leaves the cursor on the new entry and returns it, or returns
    // nullptr and clears the memory flag when the entry cannot be allocated.
    SelectionEntry* ChainAppend(int kind, std::string_view path, int mode, std::int64_t size, std::int64_t dataPosition,
                                int flag);
    // Appends only when no indexed entry has this path; then the state is 4 for mode 2 or 3,
    // else 0, and the result is true. An entry found instead keeps its place, gets the cursor
    // and, in mode 3, the duplicate mark (+100) when its state is 0, 1, 3, 5, 8 or 9.
    bool ChainAddUnique(int kind, std::string_view path, int mode, std::int64_t size, std::int64_t dataPosition,
                        int flag);
    // Frees every entry, its path and numbers overwritten with zeros first.
    void ChainClear();
    // Frees every entry whose pending-scan flag is -2 (an aborted walk's), wiping it as ChainClear does.
    void DiscardPendingEntries();
    // Pending-scan flag -2 becomes 0 everywhere (a completed walk's entries).
    void SettlePendingEntries();

    SelectionEntry* head() const { return m_head; }
    SelectionEntry* tail() const { return m_tail; }
    SelectionEntry* cursor() const { return m_cursor; }
    std::size_t count() const { return m_count; }
    bool empty() const { return m_count == 0; }

    // Cleared by any failed allocation; callers set it before an operation.
    bool memoryFlag() const { return m_memoryFlag; }
    void setMemoryFlag(bool ok) { m_memoryFlag = ok; }

    // The only ways to change an entry's kind or path.
    void setKind(SelectionEntry& entry, int kind);
    // Takes an entry off the list: kind and state 255, path wiped.
    void markRemoved(SelectionEntry& entry);

    // Set a state or a size and, while a journal is open, note what the entry had.
    void setStateNoted(SelectionEntry& entry, std::uint8_t state);
    void setSizeNoted(SelectionEntry& entry, std::int64_t size);
    // While set, duplicate marks of ChainAddUnique and the two calls above are noted here.
    void setMarkJournal(std::vector<StateMark>* journal) { m_journal = journal; }

    // Below a new folder of a running walk nothing can be on the list yet, so plain appends
    // are used there; "" when there is none.
    const std::string& freshRoot() const { return m_freshRoot; }
    void setFreshRoot(std::string_view folderPath);

    // The first indexed entry with this path, in chain order.
    SelectionEntry* findFirst(std::string_view path) const { return m_index.first(path); }
    const PathIndex& index() const { return m_index; }

    // "" when the index holds exactly the entries it should, in chain order, else what is wrong.
    std::string checkIndexes() const;

    // Test seam: from now on, appends beyond this many entries fail as allocations would.
    void limitEntriesForTesting(std::size_t count) { m_entryLimit = count; }

private:
    static bool isIndexed(const SelectionEntry& entry);
    SelectionEntry* appendWithState(int kind, std::string_view path, std::uint8_t state, std::int64_t size,
                                    std::int64_t dataPosition, int flag);
    // Files or unfiles the entry as its kind and path ask; false when filing it failed for memory.
    bool fileAsKind(SelectionEntry& entry);
    // Numbers the chain afresh from 1 when the numbers run out.
    void renumber();
    void noteState(SelectionEntry& entry);
    // Entries come from blocks in chain order, so that a pass along the chain reads memory
    // in sequence instead of jumping for every entry; freed entries are reused.
    SelectionEntry* newEntry();
    // Gives the path back to the index, zeroes the numbers and keeps the record for reuse.
    void releaseEntry(SelectionEntry* entry);

    static constexpr std::size_t kEntriesPerBlock =
        (SelectionEntry::kBlockBytes - sizeof(const PathIndex*)) / sizeof(SelectionEntry);
    struct alignas(SelectionEntry::kBlockBytes) EntryBlock {
        const PathIndex* paths = nullptr;
        SelectionEntry entries[kEntriesPerBlock];
    };
    static_assert(sizeof(EntryBlock) == SelectionEntry::kBlockBytes);
    std::vector<std::unique_ptr<EntryBlock>> m_blocks;
    std::size_t m_usedInLastBlock = kEntriesPerBlock;
    std::vector<SelectionEntry*> m_freeEntries;

    SelectionEntry* m_head = nullptr;
    SelectionEntry* m_tail = nullptr;
    SelectionEntry* m_cursor = nullptr;
    std::size_t m_count = 0;
    std::uint32_t m_nextSequence = 1;
    bool m_memoryFlag = true;
    std::size_t m_entryLimit = std::numeric_limits<std::size_t>::max();
    std::vector<StateMark>* m_journal = nullptr;
    std::string m_freshRoot;
    PathIndex m_index;
};

} // namespace zorv
