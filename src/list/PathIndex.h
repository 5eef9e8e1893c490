#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "list/PathRelation.h"
#include "list/SelectionEntry.h"

namespace zorv {

// What a pass over the tree carries from the nodes below a node up to it: state bits
// OR-ed together, byte counts added.
struct NodeScratch {
    std::uint64_t mask = 0;
    std::int64_t sum = 0;
};

// One path in the index: its last name (with its trailing separator for a folder), the
// entries filed under exactly this path, and the paths directly inside it. A node exists
// for every path an entry carries and for every folder that holds one; the path itself is
// the names of the node and of the nodes above it, so that each path is held once and a
// million files of one folder hold its name once. Nodes are numbered; 0 is the root.
class PathIndexNode {
public:
    bool isFolder() const { return (m_flags & kFolderFlag) != 0; }
    // Entries filed under this path, in chain order.
    std::span<SelectionEntry* const> entries() const
    {
        if ((m_entries & kManyEntriesTag) != 0) {
            const auto* many = reinterpret_cast<const std::vector<SelectionEntry*>*>(m_entries & ~kManyEntriesTag);
            return {many->data(), many->size()};
        }
        const auto* one = reinterpret_cast<SelectionEntry* const*>(&m_entries);
        return {one, m_entries != 0 ? std::size_t{1} : std::size_t{0}};
    }

private:
    friend class PathIndex;

    static constexpr std::uint32_t kFolderFlag = 1;
    static constexpr std::uint32_t kUserShift = 1;
    // Nearly every path has one entry: m_entries is that entry, and only for more than one
    // a vector of them, tagged in its lowest bit (entries and vectors are never odd addresses).
    static constexpr std::uintptr_t kManyEntriesTag = 1;

    bool holdsNothing() const { return m_entries == 0 && m_firstChild == 0 && userCount() == 0; }
    std::uint32_t userCount() const { return m_flags >> kUserShift; }
    SelectionEntry* firstEntry() const
    {
        const std::span<SelectionEntry* const> filed = entries();
        return filed.empty() ? nullptr : filed.front();
    }

    std::uintptr_t m_entries = 0;
    // The name's bytes in the index's name arena; a reused node keeps its room there.
    std::uint32_t m_nameOffset = 0;
    std::uint32_t m_nameLength = 0;
    std::uint32_t m_nameRoom = 0;
    std::uint32_t m_parent = 0;
    // Children are a list linked both ways, so that one leaves its folder at once; the first
    // child's previous sibling is the last child.
    std::uint32_t m_firstChild = 0;
    std::uint32_t m_nextSibling = 0;
    std::uint32_t m_previousSibling = 0;
    // The folder bit, and above it the entries that carry this path (filed or not).
    std::uint32_t m_flags = 0;
};

// The entry list's path store and index: a tree of folded paths, each node below its
// enclosing folder. PathRelation(folder, p) is 0 or 1 exactly for the paths p in the
// subtree of folder's node, and 2 exactly for the folder nodes above it, so every question
// the list asks about "inside" and "around" a path is a walk of a subtree or of a parent
// chain instead of a scan of the whole list.
//
// Entries take a path with acquire (one use of its node) and give it back with release;
// file and unfile put an entry that carries a path under it or take it away, so that only
// the entries the list still looks for are found, while the others keep their path.
class PathIndex {
public:
    using NodeId = std::uint32_t;

    PathIndex();
    ~PathIndex();
    PathIndex(const PathIndex&) = delete;
    PathIndex& operator=(const PathIndex&) = delete;

    // The node of path, made with the folders above it where missing, with one use more.
    // On an allocation failure the index is as before and std::bad_alloc propagates.
    NodeId acquire(std::string_view path);
    // One use of the node less; a node that holds nothing any more leaves, its name wiped.
    void release(NodeId id);
    // On an allocation failure nothing changes and std::bad_alloc propagates.
    void file(NodeId id, SelectionEntry& entry);
    void unfile(NodeId id, SelectionEntry& entry);
    // Wipes every name and forgets every node.
    void clear();

    std::string pathOf(NodeId id) const;
    void copyPath(NodeId id, std::string& out) const;
    std::size_t pathLength(NodeId id) const;
    bool isFolder(NodeId id) const { return node(id).isFolder(); }

    const PathIndexNode& root() const { return node(0); }
    const PathIndexNode* find(std::string_view path) const;
    // The first entry in chain order with this path, or nullptr.
    SelectionEntry* first(std::string_view path) const;
    // The deepest node of a folder that holds path (a proper prefix ending with '/'), or nullptr.
    const PathIndexNode* enclosingFolder(std::string_view path) const;
    // Nodes in the tree, the root left out.
    std::size_t nodeCount() const { return m_nodeCount; }

    // visit(child) for every node directly inside node.
    template <typename Visit> void forEachChild(const PathIndexNode& parent, Visit&& visit) const;
    // visit(entry) for every entry whose path p gives PathRelation(path, p) 0 or 1: the
    // path itself and, for a folder path, everything inside it.
    template <typename Visit> void forEachInside(std::string_view path, Visit&& visit) const;
    // visit(entry) for every entry whose path p gives PathRelation(path, p) 2: the folders
    // that hold path, innermost first.
    template <typename Visit> void forEachEnclosing(std::string_view path, Visit&& visit) const;
    // up = visit(node, inside) for every node of the tree, each after all nodes below it:
    // inside is what the node's children passed up (masks OR-ed, sums added), up what the
    // node passes to its parent.
    template <typename Visit> void forEachNodeChildrenFirst(Visit&& visit) const;

    // "" when every node is linked and sorted as it should be, else what is wrong.
    std::string checkStructure() const;
    // Bytes held by the nodes, the name arena and the table (for the benchmarks' account).
    std::size_t bytesHeld() const;

private:
    static constexpr std::size_t kNodesPerBlock = 4096;
    // Names are kept in chunks that never move, so that growing copies nothing; no name is longer.
    static constexpr std::size_t kNameChunkBytes = std::size_t{1} << 20;
    static constexpr NodeId kNoNode = 0;
    static constexpr NodeId kErasedSlot = 0xFFFFFFFFu;

    PathIndexNode& node(NodeId id) const { return m_blocks[id / kNodesPerBlock][id % kNodesPerBlock]; }
    char* nameBytes(const PathIndexNode& n) const
    {
        return m_nameChunks[n.m_nameOffset / kNameChunkBytes].get() + n.m_nameOffset % kNameChunkBytes;
    }
    std::string_view nameOf(const PathIndexNode& n) const { return {nameBytes(n), n.m_nameLength}; }
    std::string_view folded(std::string_view path) const;
    NodeId findNode(std::string_view key) const;
    NodeId findNode(std::string_view key, std::uint64_t hash) const;
    bool keyIs(NodeId id, std::string_view key) const;
    NodeId makeNode(NodeId parent, std::string_view key, std::size_t parentLength);
    void pruneFrom(NodeId id);
    void storeName(PathIndexNode& n, std::string_view name);

    // Nodes come from blocks in the order they are made, so that passes over the tree read
    // memory mostly in sequence; freed nodes are reused where they still follow their parent.
    NodeId newNode(NodeId parent);
    void releaseNode(NodeId id);
    // Open addressing over the node numbers by key hash, linear probing; erased slots are
    // marked, so that probing goes on past them.
    void tableInsert(NodeId id, std::uint64_t hash);
    void tableErase(NodeId id);
    void tableGrow();

    std::vector<std::unique_ptr<PathIndexNode[]>> m_blocks;
    std::size_t m_usedInLastBlock = kNodesPerBlock;
    std::vector<NodeId> m_freeNodes;
    std::vector<NodeId> m_table;
    std::size_t m_nodeCount = 0;
    std::size_t m_erased = 0;
    // Every node's name, back to back, in chunks; a name is wiped when its node is freed.
    std::vector<std::unique_ptr<char[]>> m_nameChunks;
    std::size_t m_usedInLastChunk = kNameChunkBytes;
    mutable std::string m_foldBuffer;
};

template <typename Visit> void PathIndex::forEachChild(const PathIndexNode& parent, Visit&& visit) const
{
    for (NodeId child = parent.m_firstChild; child != kNoNode; child = node(child).m_nextSibling) {
        visit(node(child));
    }
}

template <typename Visit> void PathIndex::forEachInside(std::string_view path, Visit&& visit) const
{
    const PathIndexNode* start = find(path);
    if (start == nullptr) {
        return;
    }
    std::vector<const PathIndexNode*> pending{start};
    std::vector<const PathIndexNode*> children;
    while (!pending.empty()) {
        const PathIndexNode* at = pending.back();
        pending.pop_back();
        for (SelectionEntry* entry : at->entries()) {
            visit(*entry);
        }
        // First child on top: nodes are then met in the order they were made, which is the
        // order they lie in memory.
        children.clear();
        forEachChild(*at, [&children](const PathIndexNode& child) { children.push_back(&child); });
        pending.insert(pending.end(), children.rbegin(), children.rend());
    }
}

template <typename Visit> void PathIndex::forEachEnclosing(std::string_view path, Visit&& visit) const
{
    const PathIndexNode* at = enclosingFolder(path);
    while (at != nullptr && at != &root()) {
        for (SelectionEntry* entry : at->entries()) {
            visit(*entry);
        }
        at = &node(at->m_parent);
    }
}

template <typename Visit> void PathIndex::forEachNodeChildrenFirst(Visit&& visit) const
{
    // Depth first along the links: only the folders on the way down hold what their children
    // passed up so far, instead of a value for every node of the tree.
    struct Open {
        NodeId id;
        NodeScratch inside;
    };
    std::vector<Open> open{{kNoNode, {}}};
    NodeId next = node(kNoNode).m_firstChild;
    while (true) {
        if (next != kNoNode) {
            open.push_back({next, {}});
            next = node(next).m_firstChild;
            continue;
        }
        const Open done = open.back();
        open.pop_back();
        if (open.empty()) {
            return; // the root, which holds nothing itself
        }
        const PathIndexNode& at = node(done.id);
        const NodeScratch up = visit(at, done.inside);
        open.back().inside.mask |= up.mask;
        open.back().inside.sum += up.sum;
        next = at.m_nextSibling;
    }
}

} // namespace zorv
