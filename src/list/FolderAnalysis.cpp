/*
 * Walks a folder tree depth first and registers what it finds on the entry list according to a
 * walk mode, summing file sizes on the way back up. FolderWalk::run sets up a FolderListingAhead
 * for the tree, and step recurses through it. Each folder is registered on the way down, then its
 * listing is read, each file is registered and each subfolder is walked in listing order. The
 * folder's listing is released before its total is written to its entry. The path being walked
 * lives in one reused buffer that grows by a name and is cut back after each item, and
 * AnalyseTopLevelFolder turns the walk's outcome into kept or discarded pending entries.
 */
#include "list/FolderAnalysis.h"

#include <string>

#include "interaction/Interaction.h"
#include "list/FolderListingAhead.h"
#include "list/PathRelation.h"
#include "platform/FileSystem.h"

namespace zorv {

namespace {

// One walk. The path of the folder being looked at grows and shrinks in one buffer.
class FolderWalk {
public:
    FolderWalk(EntryList& list, Interaction& port, int mode, SelectionEntry* topEntry)
        : m_list(list), m_port(port), m_mode(mode), m_topEntry(topEntry)
    {
    }

    std::int64_t run(std::string_view path)
    {
        // Room for the longest path up front, so that no shorter copy is left behind unwiped.
        m_path.reserve(kPathRoom);
        m_scratch.reserve(kPathRoom);
        m_path.assign(path);
        // The listing object lives only for this walk: leaving run stops and joins its helper
        // threads, and the folder names it still holds are wiped as its folders go.
        FolderListingAhead listings(path, FolderListingAhead::defaultHelpers());
        m_listings = &listings;
        // top is true for the root, whose entry is the caller's, so step neither registers the
        // root nor writes its size.
        const std::int64_t total = step(listings.root(), true);
        m_listings = nullptr;
        WipeString(m_path);
        WipeString(m_scratch);
        return total;
    }

private:
    std::int64_t step(FolderListingAhead::Folder& folder, bool top);
    SelectionEntry* registerFolder();
    void registerFile(std::int64_t size);
    bool belowFreshRoot(const std::string& path) const
    {
        const std::string& root = m_list.freshRoot();
        return !root.empty() && std::string_view(path).starts_with(root);
    }

    static constexpr std::size_t kPathRoom = 4096;

    EntryList& m_list;
    Interaction& m_port;
    const int m_mode;
    SelectionEntry* const m_topEntry; // the walked folder's own entry, when the caller has one
    std::string m_path;
    std::string m_scratch;
    FolderListingAhead* m_listings = nullptr;
};

std::int64_t FolderWalk::step(FolderListingAhead::Folder& folder, bool top)
{
    // An abort returns 0 before anything of this folder is registered; AnalyseFolder then returns
    // 0 and AnalyseTopLevelFolder discards the walk's pending entries.
    if (m_port.AbortRequested()) {
        return 0;
    }
    m_port.ProgressDetail(m_path);
    // The folder's entry is made before its content, so the chain holds each folder ahead of the
    // files and folders inside it.
    SelectionEntry* folderEntry = top ? nullptr : registerFolder();

    const Result<std::vector<FolderEntry>>& listing = m_listings->listing(folder);
    // Nothing is said here; whoever works on the folder's content names it (see contentUnlisted).
    if (SelectionEntry* own = top ? m_topEntry : folderEntry) {
        own->setContentUnlisted(!listing);
    }
    std::int64_t total = 0;
    if (listing) {
        // length is this folder's own path: each item appends a separator and its name and is cut
        // back to it, so /a plus b gives /a/b, then /a again.
        const std::size_t length = m_path.size();
        std::size_t subfolders = 0;
        for (const FolderEntry& item : listing.value()) {
            if (m_port.AbortRequested() || !m_list.memoryFlag()) {
                break;
            }
            std::int64_t itemSize = 0;
            if (item.kind == EntryKind::Folder) {
                m_path.push_back(kPathSeparator);
                m_path.append(item.name);
                // subfolders counts only Folder items, which is how subfolder numbers them; folder
                // links and special files match neither branch, add 0 and are skipped.
                itemSize = step(m_listings->subfolder(folder, subfolders++), false);
            } else if (item.kind == EntryKind::File || item.kind == EntryKind::LinkToFile) {
                m_path.push_back(kPathSeparator);
                m_path.append(item.name);
                itemSize = item.size;
                registerFile(itemSize);
            }
            m_path.resize(length);
            total += itemSize;
        }
    }
    // Released before the size is written, because the names are no longer needed and taking its
    // entries off the look-ahead count lets waiting helpers go on.
    m_listings->release(folder);
    if (folderEntry != nullptr) {
        // Noted: an aborted add gives a folder that was on the list before its old size back.
        m_list.setSizeNoted(*folderEntry, total);
    }
    return total;
}

SelectionEntry* FolderWalk::registerFolder()
{
    // Folder entries carry a trailing separator, so the path is copied into the second buffer
    // rather than extended in place.
    m_scratch.assign(m_path);
    m_scratch.push_back(kPathSeparator);
    const std::string& folder = m_scratch;
    switch (m_mode) {
    case kWalkCountOnly:
        return nullptr;
    // ChainAddUnique leaves the cursor on the new entry or on the one it found. Any entry that is
    // selected after the add (which a new entry always is, state 4 in mode 3) is given
    // kDuplicateMark, noted so that an aborted add can restore it.
    case kWalkOverArchive: {
        m_list.ChainAddUnique(kKindFolder, folder, kAppendToUpdate, 0, 0, kScanRunningWalk);
        if (!m_list.memoryFlag()) {
            return nullptr;
        }
        SelectionEntry* entry = m_list.cursor();
        if (entry->state() == kStateSelected) {
            m_list.setStateNoted(*entry, kDuplicateMark);
        }
        return entry;
    }
    // A folder added new becomes the fresh root: nothing below it can be on the list yet, so its
    // content is appended without the duplicate search.
    case kWalkAddToArchive:
        if (belowFreshRoot(folder)) {
            return m_list.ChainAppend(kKindFolder, folder, kAppendToUpdate, 0, 0, kScanRunningWalk);
        }
        if (m_list.ChainAddUnique(kKindFolder, folder, kAppendToUpdate, 0, 0, kScanRunningWalk)) {
            m_list.setFreshRoot(folder);
        }
        // False is also returned when an entry was found, so the cursor is returned either way
        // unless the memory flag was cleared.
        return m_list.memoryFlag() ? m_list.cursor() : nullptr;
    default:
        // The walk mode is passed on as the append mode: kWalkSelected (4) gives state 4,
        // kWalkIgnored (5) gives state 5.
        return m_list.ChainAppend(kKindFolder, folder, m_mode, 0, 0, kScanRunningWalk);
    }
}

void FolderWalk::registerFile(std::int64_t size)
{
    // Files follow the folders' duplicate rule, but unlike new folders in kWalkOverArchive they
    // get no extra mark after being added.
    if (m_mode == kWalkOverArchive || (m_mode == kWalkAddToArchive && !belowFreshRoot(m_path))) {
        m_list.ChainAddUnique(kKindFile, m_path, kAppendToUpdate, size, 0, kScanRunningWalk);
    } else if (m_mode != kWalkCountOnly) {
        m_list.ChainAppend(kKindFile, m_path, m_mode, size, 0, kScanRunningWalk);
    }
}

} // namespace

std::int64_t AnalyseFolder(EntryList& list, Interaction& port, std::string_view path, int mode, SelectionEntry* folder)
{
    // Set before the walk, which reads a cleared flag as a failed allocation and stops.
    list.setMemoryFlag(true);
    FolderWalk walk(list, port, mode, folder);
    const std::int64_t total = walk.run(path);
    return port.AbortRequested() ? 0 : total;
}

WalkOutcome AnalyseTopLevelFolder(EntryList& list, Interaction& port, SelectionEntry& folder)
{
    // The walk puts a separator before each name, so the folder's own trailing separator is taken
    // off first.
    const std::string path(WithoutTrailingSeparator(folder.path()));
    // The folder's state doubles as the walk mode: a selected top folder (4) appends its content
    // selected, an ignored one (5) ignored.
    const std::int64_t total = AnalyseFolder(list, port, path, folder.state(), &folder);
    const bool aborted = port.AbortRequested();
    if (aborted || !list.memoryFlag()) {
        // Size -1 with the flag still pending lets a later call walk the folder again; the walk's
        // entries, flagged -2, are freed.
        folder.setSize(-1);
        list.DiscardPendingEntries();
        return aborted ? WalkOutcome::Aborted : WalkOutcome::OutOfMemory;
    }
    folder.setSize(total);
    // The walk's -2 entries become settled, so a later discard no longer touches them.
    folder.setPendingScan(kScanSettled);
    list.SettlePendingEntries();
    return WalkOutcome::Completed;
}

WalkOutcome AnalyseSelectedTopLevelFolders(EntryList& list, Interaction& port)
{
    // Walks append behind the tail; only the entries that were there before are looked at.
    SelectionEntry* last = list.tail();
    for (SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        if (entry->kind() == kKindTopFolder && entry->state() == kStateSelected &&
            entry->pendingScan() == kScanPendingTopLevel) {
            const WalkOutcome outcome = AnalyseTopLevelFolder(list, port, *entry);
            if (outcome != WalkOutcome::Completed) {
                return outcome;
            }
        }
        // Checked after the walk, so last itself is handled and the loop ends before the first
        // entry any walk appended.
        if (entry == last) {
            break;
        }
    }
    return WalkOutcome::Completed;
}

} // namespace zorv
