#include "archive/ExtractionTargets.h"

#include "list/EntryList.h"
#include "platform/FileSystem.h"

namespace zorv {

namespace {

bool isSeparator(char c, bool foreign)
{
    return c == '/' || (foreign && c == '\\');
}

bool endsWithSeparator(std::string_view path, bool foreign)
{
    return !path.empty() && isSeparator(path.back(), foreign);
}

std::string_view withoutTrailingSeparator(std::string_view path, bool foreign)
{
    if (endsWithSeparator(path, foreign))
        path.remove_suffix(1);
    return path;
}

// The folder that holds the item at path, with its trailing separator; "" when the path
// has no folder part.
std::string_view containingFolder(std::string_view path, bool foreign)
{
    const std::string_view item = withoutTrailingSeparator(path, foreign);
    for (std::size_t i = item.size(); i > 0; --i) {
        if (isSeparator(item[i - 1], foreign))
            return item.substr(0, i);
    }
    return {};
}

std::vector<std::string> splitNames(std::string_view path, bool foreign)
{
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || isSeparator(path[i], foreign)) {
            names.emplace_back(path.substr(start, i - start));
            start = i + 1;
        }
    }
    return names;
}

bool isSafeName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('\0') == std::string::npos;
}

} // namespace

ExtractionTargets::ExtractionTargets(const EntryList& entries, ExtractionMode mode, std::string_view chosenFolder)
    : m_mode(mode), m_chosenFolder(chosenFolder)
{
    if (m_chosenFolder.empty() || m_chosenFolder.back() != '/')
        m_chosenFolder.push_back('/');
    for (const SelectionEntry* entry = entries.head(); entry != nullptr; entry = entry->next()) {
        if (entry->kind() == kKindTopFolder || entry->kind() == kKindTopFile)
            m_topLevel.try_emplace(std::string_view(entry->path()), entry);
    }
}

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
        if (isSeparator(path[i], foreign))
            consider(path.substr(0, i + 1));
    }
    return found;
}

ExtractionTarget ExtractionTargets::resolve(const std::string& storedPath) const
{
    ExtractionTarget target;
    const bool foreign = storedPath.empty() || storedPath.front() != '/';
    if (m_mode == ExtractionMode::VerifyOnly) {
        target.path = storedPath;
        return target;
    }

    // An entry outside every top-level item (the opening never makes one) stands for itself.
    const SelectionEntry* top = topLevelOf(storedPath, foreign);
    const std::string_view topPath = top != nullptr ? std::string_view(top->path()) : std::string_view(storedPath);
    const std::string_view holder = containingFolder(topPath, foreign);
    target.parts =
        splitNames(withoutTrailingSeparator(std::string_view(storedPath).substr(holder.size()), foreign), foreign);
    for (const std::string& name : target.parts) {
        if (!isSafeName(name))
            target.problem = TargetProblem::LeavesFolder;
    }

    if (m_mode == ExtractionMode::OriginalLocation) {
        target.path = std::string(withoutTrailingSeparator(storedPath, foreign));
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
    if (target.path.size() > 1 && target.path.back() == '/')
        target.path.pop_back();
    return target;
}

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

} // namespace zorv
