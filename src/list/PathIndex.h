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

// One path in the index: the entries that carry exactly this path, and the paths directly
// inside it. A node exists for every indexed path and for every folder that holds one.
class PathIndexNode {
public:
    PathIndexNode() = default;
    ~PathIndexNode();
    PathIndexNode(const PathIndexNode&) = delete;
    PathIndexNode& operator=(const PathIndexNode&) = delete;

    // The folded path ("" for the root of the index, which holds nothing itself).
    const std::string& key() const { return m_key; }
    bool isFolder() const { return EndsWithSeparator(m_key); }
    const PathIndexNode* parent() const { return m_parent; }
    const std::vector<PathIndexNode*>& children() const { return m_children; }
    // Entries with this path, in chain order.
    std::span<SelectionEntry* const> entries() const
    {
        return m_moreEntries.empty() ? std::span<SelectionEntry* const>(&m_firstEntry, m_firstEntry != nullptr ? 1 : 0)
                                     : std::span<SelectionEntry* const>(m_moreEntries);
    }

private:
    friend class PathIndex;

    bool holdsNothing() const { return m_firstEntry == nullptr && m_moreEntries.empty() && m_children.empty(); }
    void addEntry(SelectionEntry& entry);
    void removeEntry(SelectionEntry& entry);
    // Back to a fresh node, the key wiped; the vectors keep their room for the next use.
    void reset();

    std::string m_key;
    std::uint64_t m_hash = 0;
    // Place in the node blocks; a node always comes after its parent.
    std::size_t m_order = 0;
    PathIndexNode* m_parent = nullptr;
    std::uint32_t m_slotInParent = 0;
    // What the nodes below passed up in the pass numbered m_scratchPass; older values are stale.
    mutable std::uint32_t m_scratchPass = 0;
    mutable NodeScratch m_scratch;
    std::vector<PathIndexNode*> m_children;
    // Nearly every path has one entry: it is held here, and only more than one in the vector.
    SelectionEntry* m_firstEntry = nullptr;
    std::vector<SelectionEntry*> m_moreEntries;
};

// The entry list's path index: a tree of folded paths, each node below the longest folder
// path that is a proper prefix of it. PathRelation(folder, p) is 0 or 1 exactly for the
// paths p in the subtree of folder's node, and 2 exactly for the folder nodes above it, so
// every question the list asks about "inside" and "around" a path is a walk of a subtree
// or of a parent chain instead of a scan of the whole list.
class PathIndex {
public:
    PathIndex();
    ~PathIndex();
    PathIndex(const PathIndex&) = delete;
    PathIndex& operator=(const PathIndex&) = delete;

    // Files entry under its path. On an allocation failure the index is as before and
    // std::bad_alloc propagates.
    void insert(SelectionEntry& entry);
    void remove(SelectionEntry& entry);
    void clear();

    const PathIndexNode& root() const { return m_root; }
    const PathIndexNode* find(std::string_view path) const;
    // The first entry in chain order with this path, or nullptr.
    SelectionEntry* first(std::string_view path) const;
    // The deepest node of a folder that holds path (a proper prefix ending with '/'), or nullptr.
    const PathIndexNode* enclosingFolder(std::string_view path) const;
    std::size_t nodeCount() const { return m_nodeCount; }

    // visit(entry) for every entry whose path p gives PathRelation(path, p) 0 or 1: the
    // path itself and, for a folder path, everything inside it.
    template <typename Visit> void forEachInside(std::string_view path, Visit&& visit) const;
    // visit(entry) for every entry whose path p gives PathRelation(path, p) 2: the folders
    // that hold path, innermost first.
    template <typename Visit> void forEachEnclosing(std::string_view path, Visit&& visit) const;
    // up = visit(node, inside) for every node of the tree, each after all nodes below it:
    // inside is what the node's children passed up (masks OR-ed, sums added), up what the
    // node passes to its parent. Reads the node blocks backwards in one sweep.
    template <typename Visit> void forEachNodeChildrenFirst(Visit&& visit) const;

    // "" when every node is linked and sorted as it should be, else what is wrong.
    std::string checkStructure() const;

private:
    std::string_view folded(std::string_view path) const;
    PathIndexNode* findNode(std::string_view key) const;
    PathIndexNode* findOrCreate(std::string_view key);
    void pruneFrom(PathIndexNode* node);

    // Nodes come from blocks in the order they are made, so that passes over the tree read
    // memory mostly in sequence; freed nodes are reused.
    PathIndexNode* newNode(const PathIndexNode& parent);
    void releaseNode(PathIndexNode* node);
    // Open addressing over the nodes by key, linear probing; erased slots become tombstones.
    std::size_t slotOf(std::string_view key, std::uint64_t hash) const;
    void tableInsert(PathIndexNode* node);
    void tableErase(PathIndexNode* node);
    void tableGrow();

    static constexpr std::size_t kNodesPerBlock = 1024;

    PathIndexNode m_root;
    std::vector<std::unique_ptr<PathIndexNode[]>> m_blocks;
    std::size_t m_usedInLastBlock = kNodesPerBlock;
    std::vector<PathIndexNode*> m_freeNodes;
    std::vector<PathIndexNode*> m_table;
    std::size_t m_nodeCount = 0;
    std::size_t m_tombstones = 0;
    mutable std::string m_foldBuffer;
    // Numbers the passes, so that no pass has to clear what the one before left in the nodes.
    mutable std::uint32_t m_scratchPass = 0;
};

template <typename Visit> void PathIndex::forEachInside(std::string_view path, Visit&& visit) const
{
    const PathIndexNode* start = find(path);
    if (start == nullptr) {
        return;
    }
    std::vector<const PathIndexNode*> pending{start};
    while (!pending.empty()) {
        const PathIndexNode* node = pending.back();
        pending.pop_back();
        for (SelectionEntry* entry : node->entries()) {
            visit(*entry);
        }
        // First child on top: nodes are then met in the order they were made, which is the
        // order they lie in memory.
        pending.insert(pending.end(), node->children().rbegin(), node->children().rend());
    }
}

template <typename Visit> void PathIndex::forEachEnclosing(std::string_view path, Visit&& visit) const
{
    for (const PathIndexNode* node = enclosingFolder(path); node != nullptr && node != &m_root; node = node->parent()) {
        for (SelectionEntry* entry : node->entries()) {
            visit(*entry);
        }
    }
}

template <typename Visit> void PathIndex::forEachNodeChildrenFirst(Visit&& visit) const
{
    const auto live = [](const PathIndexNode& node) { return !node.m_key.empty(); };
    if (++m_scratchPass == 0) {
        // After four billion passes the numbers start again: forget every old one.
        for (const std::unique_ptr<PathIndexNode[]>& block : m_blocks) {
            for (std::size_t i = 0; i < kNodesPerBlock; ++i) {
                block[i].m_scratchPass = 0;
            }
        }
        m_root.m_scratchPass = 0;
        m_scratchPass = 1;
    }
    const std::uint32_t pass = m_scratchPass;
    for (std::size_t b = m_blocks.size(); b > 0; --b) {
        const std::size_t used = b == m_blocks.size() ? m_usedInLastBlock : kNodesPerBlock;
        for (std::size_t i = used; i > 0; --i) {
            const PathIndexNode& node = m_blocks[b - 1][i - 1];
            if (!live(node)) {
                continue;
            }
            const NodeScratch inside = node.m_scratchPass == pass ? node.m_scratch : NodeScratch{};
            const NodeScratch up = visit(node, inside);
            const PathIndexNode& parent = *node.m_parent;
            if (parent.m_scratchPass != pass) {
                parent.m_scratchPass = pass;
                parent.m_scratch = up;
            } else {
                parent.m_scratch.mask |= up.mask;
                parent.m_scratch.sum += up.sum;
            }
        }
    }
}

} // namespace zorv
