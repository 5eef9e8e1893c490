/*
 * Walks a folder tree depth first and reports each item that a plain folder walk skips: links to
 * folders, links that point to nothing, and pipes, sockets and devices. It also gives a reason
 * text for each such kind.
 */
#include "list/LeftOutItems.h"

#include <vector>

namespace zorv {

void FindLeftOutItems(const std::string& folder, const LeftOutFound& found)
{
    // A stack of folders still to list. Each folder's items are reported before anything in its
    // subfolders.
    std::vector<std::string> pending{folder};
    while (!pending.empty()) {
        const std::string current = std::move(pending.back());
        pending.pop_back();
        const Result<std::vector<FolderEntry>> listing = listFolder(current);
        // A folder that cannot be listed is skipped without a report, and so is everything below
        // it.
        if (!listing)
            continue;
        // Subfolders are taken in name order: pushed in reverse, popped first to last.
        std::vector<std::string> subfolders;
        for (const FolderEntry& item : *listing) {
            const std::string path = current + "/" + item.name;
            // Regular files are neither reported nor descended into.
            if (item.kind == EntryKind::Folder)
                subfolders.push_back(path);
            else if (item.kind == EntryKind::LinkToFolder || item.kind == EntryKind::BrokenLink ||
                     item.kind == EntryKind::Other)
                found(path, item.kind);
        }
        pending.insert(pending.end(), subfolders.rbegin(), subfolders.rend());
    }
}

const char* LeftOutReason(EntryKind kind)
{
    switch (kind) {
    case EntryKind::LinkToFolder:
        return "a symbolic link to a folder, which is not followed";
    case EntryKind::BrokenLink:
        return "a symbolic link that points to nothing";
    case EntryKind::Other:
        return "not a regular file (a pipe, socket or device)";
    default:
        // Any other kind, which FindLeftOutItems never reports.
        return "not a file or folder";
    }
}

} // namespace zorv
