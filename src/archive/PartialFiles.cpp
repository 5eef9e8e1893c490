/*
 * Names, recognises and cleans up the hidden files that hold decrypted data before it gets its
 * real name. RemoveStalePartialFiles lists a folder, keeps the names IsPartialFileName accepts,
 * and deletes those that no running extraction holds locked.
 */
#include "archive/PartialFiles.h"

#include "platform/File.h"
#include "platform/FileSystem.h"

namespace zorv {

bool IsPartialFileName(std::string_view name)
{
    // Only lowercase hex counts: the name is 14 prefix characters plus 16 digits, 30 in all, and
    // an uppercase digit rejects it.
    if (name.size() != kPartialFilePrefix.size() + kPartialFileDigits || !name.starts_with(kPartialFilePrefix))
        return false;
    for (const char c : name.substr(kPartialFilePrefix.size())) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

std::string NewPartialFileName(std::string_view folder)
{
    const std::string digits = randomHexDigits(kPartialFileDigits);
    if (digits.size() != kPartialFileDigits)
        return {};
    // folder is joined as given, so it must already end with its separator.
    return std::string(folder) + std::string(kPartialFilePrefix) + digits;
}

std::vector<std::string> RemoveStalePartialFiles(std::string_view folder)
{
    std::vector<std::string> removed;
    // An empty folder is listed as "./", but paths are built from folder itself, so they stay
    // relative.
    const std::string where = folder.empty() ? std::string("./") : std::string(folder);
    const Result<std::vector<FolderEntry>> entries = listFolder(where);
    if (!entries)
        return removed;
    for (const FolderEntry& entry : *entries) {
        if (entry.kind != EntryKind::File || !IsPartialFileName(entry.name))
            continue;
        const std::string path = std::string(folder) + entry.name;
        // An extraction that is still running holds its partial file locked.
        File file;
        if (file.open(path, OpenMode::Read, LinkPolicy::DoNotFollow) || file.tryLock())
            continue;
        if (!deleteFile(path))
            removed.push_back(path);
    }
    return removed;
}

} // namespace zorv
