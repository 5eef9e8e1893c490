/*
 * Keeps the selection as a singly linked chain of entries allocated in fixed-size blocks. Each
 * entry's path is a node of a shared PathIndex, which also files the entries that count as
 * indexed. Entries come from a free list or from the next slot of the last block, and go back to
 * the free list when released, so their addresses stay stable until ChainClear drops all blocks.
 * Appends give each entry a rising sequence number, renumbered before it would overflow. State and
 * size changes can be recorded in an optional journal, and checkIndexes cross-checks the chain,
 * the counts and the index.
 */
#include "list/EntryList.h"

#include <algorithm>
#include <limits>
#include <new>

#include "list/PathRelation.h"

namespace zorv {

namespace {

std::uint8_t appendedState(int mode)
{
    if (mode == kAppendNew || mode == kAppendToUpdate || mode == kAppendTexts) {
        return kStateSelected;
    }
    return mode == kAppendIgnored ? kStateIgnored : kStateNone;
}

// These are the states on which a to-update duplicate gets kDuplicateMark added; an existing entry
// in any other state is left as it is.
bool takesDuplicateMark(std::uint8_t state)
{
    return state == kStateNone || state == kStateRemove || state == kStateOverwrite || state == kStateIgnored ||
           state == kStateNewFolder || state == kStatePartly;
}

} // namespace

const PathIndex& SelectionEntry::paths() const
{
    // The entry finds its index without a field of its own. Masking its address with kBlockBytes -
    // 1 gives the start of its block, and the pointer that newEntry stores there is read back.
    // This requires every block to be aligned to kBlockBytes.
    const std::uintptr_t block = reinterpret_cast<std::uintptr_t>(this) & ~std::uintptr_t{kBlockBytes - 1};
    return **reinterpret_cast<const PathIndex* const*>(block);
}

std::string SelectionEntry::path() const
{
    return m_node == 0 ? std::string() : paths().pathOf(m_node);
}

void SelectionEntry::copyPath(std::string& out) const
{
    if (m_node == 0) {
        out.clear();
    } else {
        paths().copyPath(m_node, out);
    }
}

bool SelectionEntry::isFolder() const
{
    return m_node != 0 && paths().isFolder(m_node);
}

EntryList::~EntryList()
{
    ChainClear();
}

bool EntryList::isIndexed(const SelectionEntry& entry)
{
    // Entries whose kind is shifted by kKindNewShift, removed entries and entries with no path
    // node all stay out of the index.
    const bool shiftedNew = entry.m_kind >= kKindTopFolder + kKindNewShift && entry.m_kind <= kKindFile + kKindNewShift;
    return !shiftedNew && entry.m_kind != kKindRemoved && entry.m_node != 0;
}

void EntryList::ChainInit()
{
    ChainClear();
}

SelectionEntry* EntryList::newEntry()
{
    if (!m_freeEntries.empty()) {
        SelectionEntry* entry = m_freeEntries.back();
        m_freeEntries.pop_back();
        return entry;
    }
    // After ChainClear the used count is kEntriesPerBlock, so the first entry allocates the first
    // block.
    if (m_usedInLastBlock == kEntriesPerBlock) {
        // Room in the free list for every entry there is, so that releasing never allocates.
        m_freeEntries.reserve((m_blocks.size() + 1) * kEntriesPerBlock);
        // With capacity reserved first, push_back cannot throw once the block exists. A bad_alloc
        // from any of these steps leaves m_usedInLastBlock as it was and reaches appendWithState.
        m_blocks.reserve(m_blocks.size() + 1);
        m_blocks.push_back(std::make_unique<EntryBlock>());
        m_blocks.back()->paths = &m_index;
        m_usedInLastBlock = 0;
    }
    return &m_blocks.back()->entries[m_usedInLastBlock++];
}

bool EntryList::fileAsKind(SelectionEntry& entry)
{
    const bool indexed = isIndexed(entry);
    // m_filed says whether the entry is in the index now. A failed filing returns false with
    // m_filed still false.
    if (entry.m_filed && !indexed) {
        m_index.unfile(entry.m_node, entry);
    } else if (!entry.m_filed && indexed) {
        try {
            m_index.file(entry.m_node, entry);
        } catch (const std::bad_alloc&) {
            return false;
        }
    }
    entry.m_filed = indexed;
    return true;
}

void EntryList::releaseEntry(SelectionEntry* entry)
{
    // Unfiling needs the node, so it comes before the node is released; the fields are then zeroed
    // for reuse.
    if (entry->m_filed) {
        m_index.unfile(entry->m_node, *entry);
    }
    m_index.release(entry->m_node);
    entry->m_node = 0;
    entry->m_filed = false;
    entry->m_next = nullptr;
    entry->m_sequence = 0;
    entry->m_kind = 0;
    entry->m_state = 0;
    entry->m_pendingScan = 0;
    entry->m_contentUnlisted = false;
    entry->m_size = 0;
    entry->m_dataPosition = 0;
    m_freeEntries.push_back(entry);
}

SelectionEntry* EntryList::appendWithState(int kind, std::string_view path, std::uint8_t state, std::int64_t size,
                                           std::int64_t dataPosition, int flag)
{
    // At the entry limit, or on a failed allocation, m_memoryFlag is cleared and null is returned,
    // with the chain unchanged.
    if (m_count >= m_entryLimit) {
        m_memoryFlag = false;
        return nullptr;
    }
    // For example, when m_nextSequence reaches UINT32_MAX, renumber gives the chain 1..count and
    // the new entry takes count+1.
    if (m_nextSequence == std::numeric_limits<std::uint32_t>::max()) {
        renumber();
    }
    SelectionEntry* entry = nullptr;
    try {
        entry = newEntry();
        entry->m_kind = static_cast<std::int16_t>(kind);
        entry->m_state = state;
        entry->m_pendingScan = static_cast<std::int16_t>(flag);
        entry->m_size = size;
        entry->m_dataPosition = dataPosition;
        entry->m_sequence = m_nextSequence;
        entry->m_node = path.empty() ? 0 : m_index.acquire(path);
    } catch (const std::bad_alloc&) {
        // entry is null only if newEntry itself threw; otherwise the half-built entry goes back to
        // the free list.
        if (entry != nullptr) {
            releaseEntry(entry);
        }
        m_memoryFlag = false;
        return nullptr;
    }
    // The entry is linked only after filing succeeds, so a failure leaves nothing in the chain
    // that the index lacks.
    if (!fileAsKind(*entry)) {
        releaseEntry(entry);
        m_memoryFlag = false;
        return nullptr;
    }
    ++m_nextSequence;
    if (m_tail == nullptr) {
        m_head = entry;
    } else {
        m_tail->m_next = entry;
    }
    m_tail = entry;
    m_cursor = entry;
    ++m_count;
    return entry;
}

SelectionEntry* EntryList::ChainAppend(int kind, std::string_view path, int mode, std::int64_t size,
                                       std::int64_t dataPosition, int flag)
{
    return appendWithState(kind, path, appendedState(mode), size, dataPosition, flag);
}

bool EntryList::ChainAddUnique(int kind, std::string_view path, int mode, std::int64_t size, std::int64_t dataPosition,
                               int flag)
{
    // A path already filed is not appended again. The cursor moves to the first entry filed under
    // that path, and false is returned, as for a failed append.
    if (SelectionEntry* existing = m_index.first(path)) {
        if (mode == kAppendToUpdate && takesDuplicateMark(existing->m_state)) {
            setStateNoted(*existing, static_cast<std::uint8_t>(existing->m_state + kDuplicateMark));
        }
        m_cursor = existing;
        return false;
    }
    // Unlike ChainAppend, kAppendTexts and kAppendIgnored both start with no state here.
    const std::uint8_t state = mode == kAppendNew || mode == kAppendToUpdate ? kStateSelected : kStateNone;
    return appendWithState(kind, path, state, size, dataPosition, flag) != nullptr;
}

void EntryList::ChainClear()
{
    // The index wipes every name; the paths live nowhere else.
    m_index.clear();
    // Sizes and data positions of chained entries are zeroed before their blocks are freed.
    for (SelectionEntry* entry = m_head; entry != nullptr; entry = entry->m_next) {
        entry->m_size = 0;
        entry->m_dataPosition = 0;
    }
    // Freed entries were wiped when they were released.
    m_freeEntries.clear();
    m_blocks.clear();
    m_usedInLastBlock = kEntriesPerBlock;
    m_head = m_tail = m_cursor = nullptr;
    m_count = 0;
    m_nextSequence = 1;
    WipeString(m_freshRoot);
}

void EntryList::DiscardPendingEntries()
{
    // One pass unlinks each entry still marked kScanRunningWalk, fixing head, tail and cursor. For
    // example, chain A, B, C with B and C pending becomes A alone, with A as the tail.
    SelectionEntry* previous = nullptr;
    SelectionEntry* entry = m_head;
    while (entry != nullptr) {
        SelectionEntry* following = entry->m_next;
        if (entry->m_pendingScan != kScanRunningWalk) {
            previous = entry;
            entry = following;
            continue;
        }
        if (previous == nullptr) {
            m_head = following;
        } else {
            previous->m_next = following;
        }
        if (m_tail == entry) {
            m_tail = previous;
        }
        if (m_cursor == entry) {
            m_cursor = nullptr;
        }
        releaseEntry(entry);
        --m_count;
        entry = following;
    }
}

void EntryList::SettlePendingEntries()
{
    for (SelectionEntry* entry = m_head; entry != nullptr; entry = entry->m_next) {
        if (entry->m_pendingScan == kScanRunningWalk) {
            entry->m_pendingScan = kScanSettled;
        }
    }
}

void EntryList::setKind(SelectionEntry& entry, int kind)
{
    const std::int16_t previous = entry.m_kind;
    entry.m_kind = static_cast<std::int16_t>(kind);
    // On a failed filing the previous kind is restored, so kind and filing stay in step.
    if (!fileAsKind(entry)) {
        entry.m_kind = previous;
        m_memoryFlag = false;
    }
}

void EntryList::markRemoved(SelectionEntry& entry)
{
    entry.m_kind = kKindRemoved;
    entry.m_state = kStateRemoved;
    fileAsKind(entry); // only unfiles, which never fails
    // A removed entry keeps no path node, which checkIndexes requires.
    m_index.release(entry.m_node);
    entry.m_node = 0;
}

void EntryList::renumber()
{
    std::uint32_t sequence = 0;
    for (SelectionEntry* entry = m_head; entry != nullptr; entry = entry->m_next) {
        entry->m_sequence = ++sequence;
    }
    m_nextSequence = sequence + 1;
}

void EntryList::noteState(SelectionEntry& entry)
{
    // The state and size are recorded as they were before the change; with no journal set, nothing
    // is recorded.
    if (m_journal != nullptr) {
        m_journal->push_back({&entry, entry.m_state, entry.m_size});
    }
}

void EntryList::setStateNoted(SelectionEntry& entry, std::uint8_t state)
{
    noteState(entry);
    entry.m_state = state;
}

void EntryList::setSizeNoted(SelectionEntry& entry, std::int64_t size)
{
    noteState(entry);
    entry.m_size = size;
}

void EntryList::setFreshRoot(std::string_view folderPath)
{
    // The previous root is wiped before it is overwritten.
    WipeString(m_freshRoot);
    m_freshRoot.assign(folderPath);
}

// Returns an empty string when the chain and the index agree, else the first problem found.
std::string EntryList::checkIndexes() const
{
    std::string problem = m_index.checkStructure();
    if (!problem.empty()) {
        return problem;
    }
    std::size_t indexed = 0;
    std::size_t counted = 0;
    std::uint64_t lastSequence = 0;
    const SelectionEntry* last = nullptr;
    for (const SelectionEntry* entry = m_head; entry != nullptr; entry = entry->m_next) {
        ++counted;
        last = entry;
        // lastSequence starts at 0 and sequences start at 1, so sequences must rise strictly from
        // the head.
        if (entry->m_sequence <= lastSequence) {
            return "chain out of sequence at \"" + entry->path() + "\"";
        }
        lastSequence = entry->m_sequence;
        if (&entry->paths() != &m_index || (entry->m_kind == kKindRemoved && entry->m_node != 0)) {
            return "entry \"" + entry->path() + "\" has no path of this list";
        }
        if (!isIndexed(*entry)) {
            if (entry->m_filed) {
                return "ignored entry \"" + entry->path() + "\" is still indexed";
            }
            continue;
        }
        ++indexed;
        const PathIndexNode* node = m_index.find(entry->path());
        const std::span<SelectionEntry* const> filed =
            node == nullptr ? std::span<SelectionEntry* const>() : node->entries();
        if (!entry->m_filed || std::find(filed.begin(), filed.end(), entry) == filed.end()) {
            return "entry \"" + entry->path() + "\" is missing from the index";
        }
    }
    if (counted != m_count || last != m_tail || (m_count == 0 && m_head != nullptr)) {
        return "chain count, head or tail out of step";
    }
    // The total filed across all index nodes must equal the chain's indexed count, which catches
    // index entries that no chain entry accounts for.
    std::size_t inIndex = 0;
    m_index.forEachNodeChildrenFirst([&](const PathIndexNode& node, NodeScratch) {
        inIndex += node.entries().size();
        return NodeScratch{};
    });
    if (inIndex != indexed) {
        return "index holds " + std::to_string(inIndex) + " entries, the chain " + std::to_string(indexed);
    }
    return {};
}

} // namespace zorv
