/*
 * Indexes entry paths as a tree of nodes, one per path name, so that a path's node, its enclosing
 * folder and a folder's children are found without scanning the entry list. Nodes live in
 * fixed-size blocks addressed by numeric id, and name bytes live in chunks addressed by offset. An
 * open-addressing hash table maps a folded key to its node, hashing the key name by name so that a
 * node's hash follows from its parent's. acquire makes a node, together with any missing folders
 * above it, and counts a user. file and unfile hang entries on a node. release drops a user and
 * frees, going upward, every node left holding nothing.
 */
#include "list/PathIndex.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <new>

#include "list/PathRelation.h"
#include "platform/SecureWipe.h"

namespace zorv {

namespace {

// Decided once, on the first call. When the folding table maps every byte to itself, folded() can
// return paths unchanged instead of copying them.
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

// A key's hash is built name by name from the root down, so that a node's hash follows from
// its parent's and its own name, and a whole key's from its names, without either being stored.
constexpr std::uint64_t kRootHash = 0x51ED27A3C4B9F60DULL;

// The result depends only on the parent's hash and this name. That is what lets tableGrow, working
// from the stored nodes, and hashOfKey, working from a whole key, agree on every node's hash.
std::uint64_t withName(std::uint64_t parentHash, std::string_view name)
{
    std::uint64_t hash = (parentHash ^ std::hash<std::string_view>{}(name)) * 0x9E3779B97F4A7C15ULL;
    return hash ^ (hash >> 29);
}

// The names of key are cut after every separator but a last one, which is how
// EnclosingFolderOf finds the folder above each of them.
std::uint64_t hashOfKey(std::string_view key)
{
    const bool foreign = IsForeignPath(key);
    std::uint64_t hash = kRootHash;
    std::size_t start = 0;
    // Only separators before the last byte cut, so each name keeps its trailing separator. With
    // '/' separators, "/a/b/" hashes the names "/", "a/" and "b/".
    for (std::size_t i = 0; i + 1 < key.size(); ++i) {
        if (IsPathSeparator(key[i], foreign)) {
            hash = withName(hash, key.substr(start, i + 1 - start));
            start = i + 1;
        }
    }
    return withName(hash, key.substr(start));
}

// Comparator for upper_bound. It finds the first entry with a larger sequence, so an entry goes
// after any with an equal or smaller one.
bool bySequence(std::uint64_t sequence, const SelectionEntry* entry)
{
    return sequence < entry->sequence();
}

} // namespace

// Slot 0 of the first block is the root. tableGrow gives it kRootHash, and nodes above which
// nothing is indexed are linked below it.
PathIndex::PathIndex()
{
    m_blocks.push_back(std::make_unique<PathIndexNode[]>(kNodesPerBlock));
    m_freeNodes.reserve(kNodesPerBlock);
    m_usedInLastBlock = 1; // the root
}

// Zeroes the used name bytes and frees the heap lists of entries before the members go.
PathIndex::~PathIndex()
{
    clear();
}

std::string_view PathIndex::folded(std::string_view path) const
{
    // The view points either at path or at m_foldBuffer. In the second case it is valid only until
    // the next call of folded, so each caller finishes with one key before folding another.
    if (foldingIsIdentity()) {
        return path;
    }
    m_foldBuffer = FoldedPath(path);
    return m_foldBuffer;
}

std::size_t PathIndex::pathLength(NodeId id) const
{
    // A path is its nodes' names joined from the top down, so its length is their sum.
    std::size_t length = 0;
    for (; id != kNoNode; id = node(id).m_parent) {
        length += node(id).m_nameLength;
    }
    return length;
}

void PathIndex::copyPath(NodeId id, std::string& out) const
{
    // The string is sized first, then filled from the end while climbing. Names "/", "a/" and "b/"
    // give length 5: "b/" goes to offsets 3 and 4, "a/" to 1 and 2, and "/" to 0.
    out.resize(pathLength(id));
    std::size_t end = out.size();
    for (; id != kNoNode; id = node(id).m_parent) {
        const std::string_view name = nameOf(node(id));
        end -= name.size();
        std::memcpy(out.data() + end, name.data(), name.size());
    }
}

std::string PathIndex::pathOf(NodeId id) const
{
    std::string path;
    copyPath(id, path);
    return path;
}

bool PathIndex::keyIs(NodeId id, std::string_view key) const
{
    // From the last name up: two different paths nearly always differ in their last name.
    for (; id != kNoNode; id = node(id).m_parent) {
        const std::string_view name = nameOf(node(id));
        if (key.size() < name.size() || key.substr(key.size() - name.size()) != name) {
            return false;
        }
        key.remove_suffix(name.size());
    }
    // Every name matched, and nothing of the key may be left over. A key with more bytes in front
    // belongs to another path.
    return key.empty();
}

void PathIndex::storeName(PathIndexNode& n, std::string_view name)
{
    // A node keeps the room of its earlier name. A new place in the arena is taken only when this
    // name is longer than that room.
    if (name.size() > n.m_nameRoom) {
        // A name must fit in one chunk. A longer one is reported as an allocation failure.
        if (name.size() > kNameChunkBytes) {
            throw std::bad_alloc();
        }
        // This is also the path taken when there is no chunk at all, because clear leaves
        // m_usedInLastChunk at kNameChunkBytes. So size() - 1 below is never taken of zero.
        if (kNameChunkBytes - m_usedInLastChunk < name.size()) {
            // The rest of the last chunk stays unused: names never cross chunks.
            if (m_nameChunks.size() >= std::numeric_limits<std::uint32_t>::max() / kNameChunkBytes) {
                // Offsets are 32-bit, so the chunk count stops where chunk index times chunk size
                // would no longer fit.
                throw std::bad_alloc();
            }
            // Growing the vector first means that a failure comes before the chunk is made, and
            // push_back cannot fail after it.
            m_nameChunks.reserve(m_nameChunks.size() + 1);
            m_nameChunks.push_back(std::make_unique_for_overwrite<char[]>(kNameChunkBytes));
            m_usedInLastChunk = 0;
        }
        // The offset counts bytes across all chunks: the chunk index times kNameChunkBytes, plus
        // the position within that chunk.
        n.m_nameOffset = static_cast<std::uint32_t>((m_nameChunks.size() - 1) * kNameChunkBytes + m_usedInLastChunk);
        n.m_nameRoom = static_cast<std::uint32_t>(name.size());
        m_usedInLastChunk += name.size();
    }
    std::memcpy(nameBytes(n), name.data(), name.size());
    n.m_nameLength = static_cast<std::uint32_t>(name.size());
}

PathIndex::NodeId PathIndex::newNode(NodeId parent)
{
    // A freed node is taken again only where it keeps every node after its parent.
    if (!m_freeNodes.empty() && (parent == kNoNode || m_freeNodes.back() > parent)) {
        const NodeId id = m_freeNodes.back();
        m_freeNodes.pop_back();
        return id;
    }
    // A fresh id is larger than every id so far, so it keeps the parent-before-child order that
    // tableGrow and checkStructure rely on.
    if (m_usedInLastBlock == kNodesPerBlock) {
        // The block count is capped so that every id, block index times kNodesPerBlock plus slot,
        // fits in NodeId.
        if (m_blocks.size() >= std::numeric_limits<NodeId>::max() / kNodesPerBlock - 1) {
            throw std::bad_alloc();
        }
        // Room in the free list for every node there is, so that releasing never allocates.
        m_freeNodes.reserve((m_blocks.size() + 1) * kNodesPerBlock);
        m_blocks.reserve(m_blocks.size() + 1);
        m_blocks.push_back(std::make_unique<PathIndexNode[]>(kNodesPerBlock));
        m_usedInLastBlock = 0;
    }
    // Ids run block by block: slot i of block b has id b * kNodesPerBlock + i.
    return static_cast<NodeId>((m_blocks.size() - 1) * kNodesPerBlock + m_usedInLastBlock++);
}

void PathIndex::releaseNode(NodeId id)
{
    PathIndexNode& n = node(id);
    SecureZero(nameBytes(n), n.m_nameLength);
    // The room in the arena stays with the node for its next name.
    n.m_nameLength = 0;
    // A name length of 0 marks a freed slot, which tableGrow and checkStructure skip.
    n.m_parent = n.m_firstChild = n.m_nextSibling = n.m_previousSibling = kNoNode;
    n.m_flags = 0;
    n.m_entries = 0;
    m_freeNodes.push_back(id);
}

PathIndex::NodeId PathIndex::findNode(std::string_view key, std::uint64_t hash) const
{
    // There is no table before the first node is made or after clear, so nothing can be found.
    if (m_table.empty()) {
        return kNoNode;
    }
    const std::size_t mask = m_table.size() - 1;
    // Linear probing over a power-of-two table. The load limit in makeNode keeps at least a
    // quarter of the slots empty, so every search meets an empty slot and ends.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const NodeId id = m_table[slot];
        if (id == kNoNode) {
            return kNoNode;
        }
        // Erased slots keep the probe chain going but never match.
        if (id != kErasedSlot && keyIs(id, key)) {
            return id;
        }
    }
}

PathIndex::NodeId PathIndex::findNode(std::string_view key) const
{
    return key.empty() ? kNoNode : findNode(key, hashOfKey(key));
}

void PathIndex::tableGrow()
{
    // The smallest power of two, from 16 up, that is at least twice the live nodes plus one. For
    // example, 11 nodes need 24, so 32 slots.
    std::size_t size = 16;
    while (size < (m_nodeCount + 1) * 2) {
        size *= 2;
    }
    // Parents come before their children, so one sweep in node order finds every hash.
    const std::size_t nodes = (m_blocks.size() - 1) * kNodesPerBlock + m_usedInLastBlock;
    std::vector<std::uint64_t> hashes(nodes);
    std::vector<NodeId> table(size, kNoNode);
    hashes[0] = kRootHash;
    for (NodeId id = 1; id < nodes; ++id) {
        const PathIndexNode& n = node(id);
        // The root and freed slots are left out. Erased slots vanish with the rebuild, which is
        // why m_erased returns to 0.
        if (n.m_nameLength == 0) {
            continue;
        }
        // The parent's hash is already filled in, because its id is smaller.
        hashes[id] = withName(hashes[n.m_parent], nameOf(n));
        std::size_t slot = hashes[id] & (size - 1);
        while (table[slot] != kNoNode) {
            slot = (slot + 1) & (size - 1);
        }
        table[slot] = id;
    }
    m_table.swap(table);
    m_erased = 0;
}

void PathIndex::tableInsert(NodeId id, std::uint64_t hash)
{
    const std::size_t mask = m_table.size() - 1;
    std::size_t slot = hash & mask;
    // Takes the first empty or erased slot on the probe path. acquire only makes nodes for keys it
    // did not find, so the key is not already in the table.
    while (m_table[slot] != kNoNode && m_table[slot] != kErasedSlot) {
        slot = (slot + 1) & mask;
    }
    if (m_table[slot] == kErasedSlot) {
        --m_erased;
    }
    m_table[slot] = id;
    ++m_nodeCount;
}

void PathIndex::tableErase(NodeId id)
{
    // The key is rebuilt only to find where probing starts. The slot itself is then found by id,
    // which must be in the table.
    std::string key;
    copyPath(id, key);
    const std::size_t mask = m_table.size() - 1;
    std::size_t slot = hashOfKey(key) & mask;
    // The copy holds a path, so it is wiped as soon as it is hashed.
    WipeString(key);
    while (m_table[slot] != id) {
        slot = (slot + 1) & mask;
    }
    // A tombstone rather than an empty slot, so searches that pass through here still reach the
    // keys beyond it.
    m_table[slot] = kErasedSlot;
    ++m_erased;
    --m_nodeCount;
}

const PathIndexNode* PathIndex::find(std::string_view path) const
{
    const NodeId id = findNode(folded(path));
    return id == kNoNode ? nullptr : &node(id);
}

SelectionEntry* PathIndex::first(std::string_view path) const
{
    const PathIndexNode* found = find(path);
    return found == nullptr ? nullptr : found->firstEntry();
}

const PathIndexNode* PathIndex::enclosingFolder(std::string_view path) const
{
    const std::string_view key = folded(path);
    // When the path has its own node, that node's parent is the answer. For a node directly below
    // the root, this gives nullptr.
    if (const NodeId id = findNode(key); id != kNoNode) {
        return node(id).m_parent == kNoNode ? nullptr : &node(node(id).m_parent);
    }
    // Otherwise the search climbs folder by folder until one is indexed. With only "/a/" indexed,
    // "/a/b/c" tries "/a/b/" and then finds "/a/".
    for (std::string_view up = EnclosingFolderOf(key); !up.empty(); up = EnclosingFolderOf(up)) {
        if (const NodeId id = findNode(up); id != kNoNode) {
            return &node(id);
        }
    }
    return nullptr;
}

PathIndex::NodeId PathIndex::makeNode(NodeId parent, std::string_view key, std::size_t parentLength)
{
    // Everything that can fail comes before the node is linked, so that a failure leaves no trace.
    if ((m_nodeCount + m_erased + 1) * 4 > m_table.size() * 3) {
        tableGrow();
    }
    const NodeId id = newNode(parent);
    PathIndexNode& made = node(id);
    try {
        // The node's name is the part of key past its parent's path.
        storeName(made, key.substr(parentLength));
    } catch (...) {
        // The node is handed back unlinked, so the index is as it was before.
        releaseNode(id);
        throw;
    }
    made.m_parent = parent;
    made.m_flags = EndsWithSeparator(key) ? PathIndexNode::kFolderFlag : 0;
    // Last among its siblings, so that children are met in the order they were made.
    PathIndexNode& above = node(parent);
    if (above.m_firstChild == kNoNode) {
        above.m_firstChild = id;
        // The only child is also the last, so it points back to itself.
        made.m_previousSibling = id;
    } else {
        PathIndexNode& first = node(above.m_firstChild);
        // The old last child links forward to the new one, and the first child now points back to
        // the new one.
        node(first.m_previousSibling).m_nextSibling = id;
        made.m_previousSibling = first.m_previousSibling;
        first.m_previousSibling = id;
    }
    // This step cannot fail, since the table already has room, so a linked node is always
    // findable.
    tableInsert(id, hashOfKey(key));
    return id;
}

PathIndex::NodeId PathIndex::acquire(std::string_view path)
{
    const std::string_view key = folded(path);
    NodeId found = findNode(key);
    if (found == kNoNode) {
        // The folders above the key that are missing too; nearly always none.
        std::vector<std::string_view> missing{key};
        NodeId parent = kNoNode;
        // For example, with "/a/" indexed, acquiring "/a/b/c" collects "/a/b/c" and "/a/b/" and
        // stops with parent "/a/".
        for (std::string_view up = EnclosingFolderOf(key); !up.empty(); up = EnclosingFolderOf(up)) {
            if ((parent = findNode(up)) != kNoNode) {
                break;
            }
            missing.push_back(up);
        }
        // parentLength is the length of the parent's key, so each level's own name is the rest of
        // the level past it. After each level it becomes that level's length.
        std::size_t parentLength = parent == kNoNode ? 0 : pathLength(parent);
        const NodeId outermost = parent;
        try {
            // Levels are made from the outermost missing folder down, so each node's parent exists
            // when it is made.
            for (auto level = missing.rbegin(); level != missing.rend(); ++level) {
                parent = makeNode(parent, *level, parentLength);
                parentLength = level->size();
            }
        } catch (...) {
            // Removes the levels already made, from the deepest up. They hold nothing yet, and
            // removal stops at the node that existed before, which held something already.
            if (parent != outermost) {
                pruneFrom(parent);
            }
            throw;
        }
        found = parent;
    }
    // Each acquire counts one user in the bits of m_flags from kUserShift up. release takes the
    // count back, and a node with users is not pruned.
    node(found).m_flags += 1u << PathIndexNode::kUserShift;
    return found;
}

void PathIndex::release(NodeId id)
{
    if (id == kNoNode) {
        return;
    }
    // Drops this user, then frees the node and any folders above it that are left holding nothing.
    node(id).m_flags -= 1u << PathIndexNode::kUserShift;
    pruneFrom(id);
}

void PathIndex::file(NodeId id, SelectionEntry& entry)
{
    PathIndexNode& n = node(id);
    // One entry is kept as the pointer itself in m_entries. From two on, m_entries points to a
    // heap vector marked with kManyEntriesTag.
    if (n.m_entries == 0) {
        n.m_entries = reinterpret_cast<std::uintptr_t>(&entry);
        return;
    }
    if ((n.m_entries & PathIndexNode::kManyEntriesTag) == 0) {
        // The vector goes into m_entries only after reserve and push_back succeed, so a failure
        // leaves the node with its one entry.
        auto many = std::make_unique<std::vector<SelectionEntry*>>();
        many->reserve(2);
        many->push_back(reinterpret_cast<SelectionEntry*>(n.m_entries));
        n.m_entries = reinterpret_cast<std::uintptr_t>(many.release()) | PathIndexNode::kManyEntriesTag;
    }
    auto* many = reinterpret_cast<std::vector<SelectionEntry*>*>(n.m_entries & ~PathIndexNode::kManyEntriesTag);
    // Appends come last in the chain; an entry that comes back into the index goes to its place.
    many->insert(std::upper_bound(many->begin(), many->end(), entry.sequence(), bySequence), &entry);
}

// Leaves the node in place even when it now holds nothing. Pruning happens through release or
// pruneFrom.
void PathIndex::unfile(NodeId id, SelectionEntry& entry)
{
    PathIndexNode& n = node(id);
    if ((n.m_entries & PathIndexNode::kManyEntriesTag) == 0) {
        n.m_entries = 0;
        return;
    }
    auto* many = reinterpret_cast<std::vector<SelectionEntry*>*>(n.m_entries & ~PathIndexNode::kManyEntriesTag);
    many->erase(std::find(many->begin(), many->end(), &entry));
    // The list form always holds two or more entries. When one is left, it moves back into
    // m_entries and the vector is freed.
    if (many->size() == 1) {
        n.m_entries = reinterpret_cast<std::uintptr_t>(many->front());
        delete many;
    }
}

void PathIndex::pruneFrom(NodeId id)
{
    // Climbs while nodes hold nothing. It stops at kNoNode or at the first node that still has
    // entries, users or children.
    while (id != kNoNode && node(id).holdsNothing()) {
        PathIndexNode& n = node(id);
        const NodeId parent = n.m_parent;
        // The first child's previous sibling is the last child.
        PathIndexNode& above = node(parent);
        // When the first child goes, the next child becomes first and takes over the back pointer
        // to the last.
        if (above.m_firstChild == id) {
            above.m_firstChild = n.m_nextSibling;
            if (n.m_nextSibling != kNoNode) {
                node(n.m_nextSibling).m_previousSibling = n.m_previousSibling;
            }
        } else {
            node(n.m_previousSibling).m_nextSibling = n.m_nextSibling;
            // When the last child goes, the first child's back pointer must move to the new last.
            // With children A, B and C, removing C sets B's next to none and A's previous to B.
            const NodeId following = n.m_nextSibling != kNoNode ? n.m_nextSibling : above.m_firstChild;
            node(following).m_previousSibling = n.m_previousSibling;
        }
        // The node is erased from the table while its name is still stored, because tableErase
        // rebuilds the key from the names.
        tableErase(id);
        releaseNode(id);
        id = parent;
    }
}

void PathIndex::clear()
{
    // Frees the heap list of every node in a used slot that holds several entries.
    for (std::size_t b = 0; b < m_blocks.size(); ++b) {
        const std::size_t used = b + 1 == m_blocks.size() ? m_usedInLastBlock : kNodesPerBlock;
        for (std::size_t i = 0; i < used; ++i) {
            const std::uintptr_t entries = m_blocks[b][i].m_entries;
            if ((entries & PathIndexNode::kManyEntriesTag) != 0) {
                delete reinterpret_cast<std::vector<SelectionEntry*>*>(entries & ~PathIndexNode::kManyEntriesTag);
            }
        }
    }
    for (std::size_t c = 0; c < m_nameChunks.size(); ++c) {
        // Only the used bytes of the last chunk are zeroed. Earlier chunks are zeroed whole.
        SecureZero(m_nameChunks[c].get(), c + 1 == m_nameChunks.size() ? m_usedInLastChunk : kNameChunkBytes);
    }
    m_nameChunks.clear();
    // Set to full, so the first name after clearing opens a new chunk.
    m_usedInLastChunk = kNameChunkBytes;
    // The first block stays, with the root in it, so that clearing never allocates.
    m_blocks.resize(1);
    // Every node returns to its default, the root included, so the root has no children left.
    std::fill_n(m_blocks[0].get(), kNodesPerBlock, PathIndexNode{});
    m_usedInLastBlock = 1;
    m_freeNodes.clear();
    // The table grows again to 16 slots on the first makeNode.
    m_table.clear();
    m_nodeCount = 0;
    m_erased = 0;
}

std::size_t PathIndex::bytesHeld() const
{
    // Counts the blocks, the name chunks, the table and the free list's capacity. The heap lists
    // of entries and m_foldBuffer are not included.
    return m_blocks.size() * kNodesPerBlock * sizeof(PathIndexNode) + m_nameChunks.size() * kNameChunkBytes +
           m_table.size() * sizeof(NodeId) + m_freeNodes.capacity() * sizeof(NodeId);
}

// Returns "" when every rule holds, or else a message about the first one broken. The rules cover
// sibling links, lookup by key, nodes holding something, the folder bit, parent link and order,
// entry lists, and the node counts.
std::string PathIndex::checkStructure() const
{
    std::size_t linked = 0;
    std::size_t found = 0;
    const std::size_t nodes = (m_blocks.size() - 1) * kNodesPerBlock + m_usedInLastBlock;
    for (NodeId id = 0; id < nodes; ++id) {
        const PathIndexNode& n = node(id);
        // Walks each node's children forward, checking that each points up to this node and back
        // to the one before. The first child's back pointer must reach the last child.
        NodeId last = kNoNode;
        for (NodeId child = n.m_firstChild, previous = kNoNode; child != kNoNode;
             previous = child, child = node(child).m_nextSibling) {
            const bool linkedBack = previous == kNoNode || node(child).m_previousSibling == previous;
            if (node(child).m_parent != id || !linkedBack) {
                return "node " + std::to_string(child) + " not linked below its parent";
            }
            last = child;
            ++linked;
        }
        if (last != kNoNode && node(n.m_firstChild).m_previousSibling != last) {
            return "node " + std::to_string(id) + " does not find its last child";
        }
        // kNoNode and freed slots have no name and no key of their own.
        if (id == kNoNode || n.m_nameLength == 0) {
            continue;
        }
        ++found;
        const std::string key = pathOf(id);
        const std::string name = "node \"" + key + "\": ";
        if (findNode(key) != id) {
            return name + "cannot be found under its key";
        }
        if (n.holdsNothing()) {
            return name + "neither entries, users nor children";
        }
        if (n.isFolder() != EndsWithSeparator(key)) {
            return name + "folder bit out of step";
        }
        if (n.m_parent != findNode(EnclosingFolderOf(key))) {
            return name + "not linked below its enclosing folder";
        }
        if (n.m_parent != kNoNode && n.m_parent >= id) {
            return name + "stored before its parent";
        }
        const std::span<SelectionEntry* const> entries = n.entries();
        if ((n.m_entries & PathIndexNode::kManyEntriesTag) != 0 && entries.size() < 2) {
            return name + "a list of fewer than two entries";
        }
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Entries are filed under the folded path, so each entry's folded path must equal the
            // node's key.
            if (FoldedPath(entries[i]->path()) != key) {
                return name + "holds an entry of another path";
            }
            if (i > 0 && entries[i - 1]->sequence() >= entries[i]->sequence()) {
                return name + "entries out of chain order";
            }
        }
    }
    // Every node in the table must also be a named live node and exactly one node's child.
    if (found != m_nodeCount || linked != m_nodeCount) {
        return std::to_string(m_nodeCount) + " nodes counted, " + std::to_string(found) + " live, " +
               std::to_string(linked) + " linked";
    }
    return {};
}

} // namespace zorv
