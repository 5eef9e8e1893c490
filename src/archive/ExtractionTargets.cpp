/*
 * Turns stored archive paths into the places where extraction writes them, and checks the way
 * there for symbolic links. The constructor indexes the list's top-level entries by path. resolve
 * finds the top-level item above a stored path, drops the folder that holds it, splits the rest
 * into names, and either keeps the stored path or rebuilds it under the chosen folder, flagging
 * unsafe names and non-absolute paths. linkInTheWay checks each prefix of base plus parts.
 * LinkCheck does the same but remembers the deepest folder found free of links and what stood at
 * the last path, so later targets in the same folder skip repeated lookups.
 */
#include "archive/ExtractionTargets.h"

#include "list/EntryList.h"
#include "list/PathRelation.h"
#include "platform/FileSystem.h"

namespace zorv {

namespace {

// Names that are empty, ".", ".." or contain a NUL byte are rejected because joining them could
// point above or beside the intended folder.
bool isSafeName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('\0') == std::string::npos;
}

} // namespace

// The trailing '/' lets names be appended directly, and an empty chosen folder becomes "/".
// try_emplace keeps the first of several entries with equal paths.
ExtractionTargets::ExtractionTargets(const EntryList& entries, ExtractionMode mode, std::string_view chosenFolder)
    : m_mode(mode), m_chosenFolder(chosenFolder)
{
    if (m_chosenFolder.empty() || m_chosenFolder.back() != '/')
        m_chosenFolder.push_back('/');
    for (const SelectionEntry* entry = entries.head(); entry != nullptr; entry = entry->next()) {
        if (entry->kind() == kKindTopFolder || entry->kind() == kKindTopFile)
            m_topLevel.try_emplace(entry->path(), entry);
    }
}

// For "/a/b/c" the candidates are "/a/b/c", "/", "/a/" and "/a/b/". A top-level folder therefore
// matches only when its key ends with the separator or equals the whole path. The loop stops
// before the last character, so a trailing separator of path is not a second candidate.
const SelectionEntry* ExtractionTargets::topLevelOf(std::string_view path, bool foreign) const
{
    // The path itself and every folder above it are the candidates; the earliest item wins.
    const SelectionEntry* found = nullptr;
    const auto consider = [&](std::string_view candidate) {
        const auto it = m_topLevel.find(candidate);
        if (it != m_topLevel.end() && (found == nullptr || it->second->sequence() < found->sequence()))
            found = it->second;
    };
    consider(path);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        if (IsPathSeparator(path[i], foreign))
            consider(path.substr(0, i + 1));
    }
    return found;
}

ExtractionTarget ExtractionTargets::resolve(const std::string& storedPath) const
{
    ExtractionTarget target;
    // An empty path counts as foreign as well.
    const bool foreign = storedPath.empty() || storedPath.front() != '/';
    // When only verifying, path is the stored path as it is, with no parts and no problem.
    if (m_mode == ExtractionMode::VerifyOnly) {
        target.path = storedPath;
        return target;
    }

    // An entry outside every top-level item (the opening never makes one) stands for itself.
    const SelectionEntry* top = topLevelOf(storedPath, foreign);
    const std::string topPath = top != nullptr ? top->path() : storedPath;
    // The parts are the names below the folder that holds the top-level item. Suppose holder were
    // "/home/u/": then "/home/u/docs/x/y.txt" gives parts docs, x, y.txt, and with the chosen
    // folder "/out/" the target is "/out/docs/x/y.txt".
    const std::string_view holder = EnclosingFolderOf(topPath, foreign);
    target.parts =
        SplitPathNames(WithoutTrailingSeparator(std::string_view(storedPath).substr(holder.size()), foreign), foreign);
    // One unsafe name is enough to flag the target. The parts are still kept, so a message can
    // show them.
    for (const std::string& name : target.parts) {
        if (!isSafeName(name))
            target.problem = TargetProblem::LeavesFolder;
    }

    // Base is the holder here, so link checks start at the real folder. NotAbsolute replaces
    // LeavesFolder when both apply.
    if (m_mode == ExtractionMode::OriginalLocation) {
        target.path = std::string(WithoutTrailingSeparator(storedPath, foreign));
        target.base = std::string(holder);
        if (foreign)
            target.problem = TargetProblem::NotAbsolute;
        return target;
    }

    target.base = m_chosenFolder;
    target.path = m_chosenFolder;
    for (std::size_t i = 0; i < target.parts.size(); ++i) {
        if (i > 0)
            target.path.push_back('/');
        target.path += target.parts[i];
    }
    // Drops the separator left when parts is empty, but keeps a bare "/".
    if (target.path.size() > 1 && target.path.back() == '/')
        target.path.pop_back();
    return target;
}

// Every prefix is checked, including the full target, and the shallowest link wins.
std::string ExtractionTargets::linkInTheWay(const ExtractionTarget& target)
{
    std::string path = target.base;
    for (std::size_t i = 0; i < target.parts.size(); ++i) {
        if (i > 0)
            path.push_back('/');
        path += target.parts[i];
        if (isSymlink(path))
            return path;
    }
    return {};
}

// True when folder equals m_clearFolder or is one of its ancestors. The '/' test stops "/out/do"
// from matching "/out/docs".
bool LinkCheck::known(const std::string& folder) const
{
    return m_clearFolder.size() >= folder.size() && m_clearFolder.compare(0, folder.size(), folder) == 0 &&
           (m_clearFolder.size() == folder.size() || m_clearFolder[folder.size()] == '/');
}

// Folders already known to be clear are not looked up again, but the last part always is. Each
// folder checked replaces m_clearFolder, so moving to another branch forgets the earlier one.
std::string LinkCheck::linkInTheWay(const ExtractionTarget& target)
{
    m_lastPath.clear();
    std::string path = target.base;
    for (std::size_t i = 0; i < target.parts.size(); ++i) {
        if (i > 0)
            path.push_back('/');
        path += target.parts[i];
        const bool folder = i + 1 < target.parts.size();
        if (folder && known(path))
            continue;
        const PathStatus status = pathStatus(path);
        // When a link is found, m_lastPath stays empty, so lastStatusOf reports nothing for this
        // target.
        if (status.link)
            return path;
        if (folder) {
            m_clearFolder = path;
        } else {
            m_lastPath = path;
            m_lastStatus = status;
        }
    }
    return {};
}

// With fewer than two parts there are no folders to check. The answer is true only when there is a
// part at all.
bool LinkCheck::foldersClear(const ExtractionTarget& target)
{
    if (target.parts.size() < 2)
        return !target.parts.empty();
    std::string path = target.base;
    for (std::size_t i = 0; i + 1 < target.parts.size(); ++i) {
        if (i > 0)
            path.push_back('/');
        path += target.parts[i];
    }
    if (known(path))
        return true;
    // The folders are asked about from the top; a link among them is the usual check's to report.
    return linkInTheWay(target).empty() && known(path);
}

// Answers only for the exact path that the last linkInTheWay call checked to its end.
std::optional<PathStatus> LinkCheck::lastStatusOf(const std::string& target) const
{
    if (m_lastPath.empty() || m_lastPath != target)
        return std::nullopt;
    return m_lastStatus;
}

} // namespace zorv
