#include "list/PathIndex.h"

#include <algorithm>
#include <functional>

#include "list/PathRelation.h"
#include "platform/SecureWipe.h"

namespace zorv {

namespace {

bool foldingIsIdentity()
{
    static const bool identity = [] {
        const std::array<unsigned char, 256>& table = PathFoldingTable();
        for (std::size_t c = 0; c < table.size(); ++c) {
            if (table[c] != c) {
                return false;
            }
        }
        return true;
    }();
    return identity;
}

std::uint64_t hashOf(std::string_view key)
{
    return std::hash<std::string_view>{}(key);
}

bool bySequence(std::uint64_t sequence, const SelectionEntry* entry)
{
    return sequence < entry->sequence();
}

} // namespace

PathIndexNode::~PathIndexNode()
{
    SecureZero(m_key.data(), m_key.size());
}

void PathIndexNode::addEntry(SelectionEntry& entry)
{
    if (m_firstEntry == nullptr && m_moreEntries.empty()) {
        m_firstEntry = &entry;
        return;
    }
    if (m_moreEntries.empty()) {
        m_moreEntries.reserve(2);
        m_moreEntries.push_back(m_firstEntry);
    }
    // Appends come last in the chain; an entry that comes back into the index goes to its place.
    m_moreEntries.insert(std::upper_bound(m_moreEntries.begin(), m_moreEntries.end(), entry.sequence(), bySequence),
                         &entry);
    m_firstEntry = m_moreEntries.front();
}

void PathIndexNode::removeEntry(SelectionEntry& entry)
{
    if (m_moreEntries.empty()) {
        m_firstEntry = nullptr;
        return;
    }
    m_moreEntries.erase(std::find(m_moreEntries.begin(), m_moreEntries.end(), &entry));
    m_firstEntry = m_moreEntries.front();
    if (m_moreEntries.size() == 1) {
        m_moreEntries.clear();
    }
}

void PathIndexNode::reset()
{
    SecureZero(m_key.data(), m_key.size());
    m_key.clear();
    m_hash = 0;
    m_parent = nullptr;
    m_slotInParent = 0;
    m_children.clear();
    m_firstEntry = nullptr;
    m_moreEntries.clear();
}

PathIndex::PathIndex() = default;

PathIndex::~PathIndex()
{
    clear();
}

std::string_view PathIndex::folded(std::string_view path) const
{
    if (foldingIsIdentity()) {
        return path;
    }
    m_foldBuffer = FoldedPath(path);
    return m_foldBuffer;
}

PathIndexNode* PathIndex::newNode(const PathIndexNode& parent)
{
    // A freed node is taken again only where it keeps every node after its parent.
    if (!m_freeNodes.empty() && (&parent == &m_root || m_freeNodes.back()->m_order > parent.m_order)) {
        PathIndexNode* node = m_freeNodes.back();
        m_freeNodes.pop_back();
        return node;
    }
    if (m_usedInLastBlock == kNodesPerBlock) {
        // Room in the free list for every node there is, so that releasing never allocates.
        m_freeNodes.reserve((m_blocks.size() + 1) * kNodesPerBlock);
        m_blocks.reserve(m_blocks.size() + 1);
        m_blocks.push_back(std::make_unique<PathIndexNode[]>(kNodesPerBlock));
        m_usedInLastBlock = 0;
    }
    PathIndexNode* node = &m_blocks.back()[m_usedInLastBlock];
    node->m_order = (m_blocks.size() - 1) * kNodesPerBlock + m_usedInLastBlock;
    ++m_usedInLastBlock;
    return node;
}

void PathIndex::releaseNode(PathIndexNode* node)
{
    node->reset();
    m_freeNodes.push_back(node);
}

PathIndexNode* PathIndex::findNode(std::string_view key) const
{
    if (key.empty() || m_table.empty()) {
        return nullptr;
    }
    const std::uint64_t hash = hashOf(key);
    const std::size_t mask = m_table.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        PathIndexNode* node = m_table[slot];
        if (node == nullptr) {
            return nullptr;
        }
        if (node != &m_root && node->m_hash == hash && node->m_key == key) {
            return node;
        }
    }
}

void PathIndex::tableGrow()
{
    std::size_t size = 16;
    while (size < (m_nodeCount + 1) * 4) {
        size *= 2;
    }
    std::vector<PathIndexNode*> table(size, nullptr);
    for (PathIndexNode* node : m_table) {
        if (node != nullptr && node != &m_root) {
            std::size_t slot = node->m_hash & (size - 1);
            while (table[slot] != nullptr) {
                slot = (slot + 1) & (size - 1);
            }
            table[slot] = node;
        }
    }
    m_table.swap(table);
    m_tombstones = 0;
}

void PathIndex::tableInsert(PathIndexNode* node)
{
    if ((m_nodeCount + m_tombstones + 1) * 2 > m_table.size()) {
        tableGrow();
    }
    const std::size_t mask = m_table.size() - 1;
    std::size_t slot = node->m_hash & mask;
    while (m_table[slot] != nullptr && m_table[slot] != &m_root) {
        slot = (slot + 1) & mask;
    }
    if (m_table[slot] == &m_root) {
        --m_tombstones;
    }
    m_table[slot] = node;
    ++m_nodeCount;
}

void PathIndex::tableErase(PathIndexNode* node)
{
    const std::size_t mask = m_table.size() - 1;
    std::size_t slot = node->m_hash & mask;
    while (m_table[slot] != node) {
        slot = (slot + 1) & mask;
    }
    // The root never stands in the table, so it marks a slot that was used.
    m_table[slot] = &m_root;
    ++m_tombstones;
    --m_nodeCount;
}

const PathIndexNode* PathIndex::find(std::string_view path) const
{
    return findNode(folded(path));
}

SelectionEntry* PathIndex::first(std::string_view path) const
{
    const PathIndexNode* node = find(path);
    return node == nullptr ? nullptr : node->m_firstEntry;
}

const PathIndexNode* PathIndex::enclosingFolder(std::string_view path) const
{
    const std::string_view key = folded(path);
    if (const PathIndexNode* node = findNode(key)) {
        return node->m_parent == &m_root ? nullptr : node->m_parent;
    }
    for (std::string_view up = EnclosingFolderOf(key); !up.empty(); up = EnclosingFolderOf(up)) {
        if (const PathIndexNode* node = findNode(up)) {
            return node;
        }
    }
    return nullptr;
}

PathIndexNode* PathIndex::findOrCreate(std::string_view key)
{
    if (PathIndexNode* node = findNode(key)) {
        return node;
    }
    // The folders above the key that are missing too; nearly always none.
    std::size_t missingFolders = 0;
    PathIndexNode* parent = &m_root;
    for (std::string_view up = EnclosingFolderOf(key); !up.empty(); up = EnclosingFolderOf(up)) {
        if (PathIndexNode* existing = findNode(up)) {
            parent = existing;
            break;
        }
        ++missingFolders;
    }
    PathIndexNode* made = nullptr;
    try {
        for (std::size_t levelsUp = missingFolders + 1; levelsUp-- > 0;) {
            std::string_view path = key;
            for (std::size_t level = 0; level < levelsUp; ++level)
                path = EnclosingFolderOf(path);
            // Room for the child first, so that nothing changes when it cannot be had; it
            // grows by doubling, as push_back's own would.
            std::vector<PathIndexNode*>& siblings = parent->m_children;
            if (siblings.size() == siblings.capacity())
                siblings.reserve(std::max<std::size_t>(4, 2 * siblings.capacity()));
            made = newNode(*parent);
            made->m_key.assign(path);
            made->m_hash = hashOf(made->m_key);
            tableInsert(made);
            made->m_parent = parent;
            made->m_slotInParent = static_cast<std::uint32_t>(parent->m_children.size());
            parent->m_children.push_back(made);
            parent = made;
            made = nullptr;
        }
    } catch (...) {
        if (made != nullptr) {
            releaseNode(made);
        }
        pruneFrom(parent);
        throw;
    }
    return parent;
}

void PathIndex::pruneFrom(PathIndexNode* node)
{
    while (node != nullptr && node != &m_root && node->holdsNothing()) {
        PathIndexNode* parent = node->m_parent;
        std::vector<PathIndexNode*>& siblings = parent->m_children;
        PathIndexNode* moved = siblings.back();
        siblings[node->m_slotInParent] = moved;
        moved->m_slotInParent = node->m_slotInParent;
        siblings.pop_back();
        tableErase(node);
        releaseNode(node);
        node = parent;
    }
}

void PathIndex::insert(SelectionEntry& entry)
{
    PathIndexNode* node = findOrCreate(folded(entry.m_path));
    try {
        node->addEntry(entry);
    } catch (...) {
        pruneFrom(node);
        throw;
    }
    entry.m_indexNode = node;
}

void PathIndex::remove(SelectionEntry& entry)
{
    PathIndexNode* node = entry.m_indexNode;
    if (node == nullptr) {
        return;
    }
    node->removeEntry(entry);
    entry.m_indexNode = nullptr;
    pruneFrom(node);
}

void PathIndex::clear()
{
    m_root.m_children.clear();
    m_table.clear();
    m_freeNodes.clear();
    m_blocks.clear();
    m_usedInLastBlock = kNodesPerBlock;
    m_nodeCount = 0;
    m_tombstones = 0;
}

std::string PathIndex::checkStructure() const
{
    std::size_t linked = m_root.m_children.size();
    std::size_t found = 0;
    for (const PathIndexNode* node : m_table) {
        if (node == nullptr || node == &m_root) {
            continue;
        }
        ++found;
        const std::string name = "node \"" + node->m_key + "\": ";
        if (findNode(node->m_key) != node || node->m_hash != hashOf(node->m_key)) {
            return name + "cannot be found under its key";
        }
        if (node->holdsNothing()) {
            return name + "neither entries nor children";
        }
        const PathIndexNode* parent = findNode(EnclosingFolderOf(node->m_key));
        if (parent == nullptr) {
            parent = &m_root;
        }
        if (node->m_parent != parent || node->m_slotInParent >= parent->m_children.size() ||
            parent->m_children[node->m_slotInParent] != node) {
            return name + "not linked below its enclosing folder";
        }
        if (parent != &m_root && parent->m_order >= node->m_order) {
            return name + "stored before its parent";
        }
        linked += node->m_children.size();
        const std::span<SelectionEntry* const> entries = node->entries();
        if (node->m_moreEntries.size() == 1 || (!entries.empty() && node->m_firstEntry != entries.front())) {
            return name + "first entry out of step";
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const SelectionEntry* entry = entries[i];
            if (entry->m_indexNode != node || FoldedPath(entry->m_path) != node->m_key) {
                return name + "holds an entry of another path";
            }
            if (i > 0 && entries[i - 1]->m_sequence >= entry->m_sequence) {
                return name + "entries out of chain order";
            }
        }
    }
    if (found != m_nodeCount || linked != m_nodeCount) {
        return std::to_string(m_nodeCount) + " nodes counted, " + std::to_string(found) + " in the table, " +
               std::to_string(linked) + " linked";
    }
    return {};
}

} // namespace zorv
