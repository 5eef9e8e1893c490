/*
 * Text helpers for folder paths kept as absolute strings with '/' separators: trimming and
 * normalising typed input, taking the parent, and joining a name. They work on the text alone and
 * never touch the file system.
 */
#include "operations/FolderText.h"

namespace zorv {

namespace {

bool isBlank(char character)
{
    return character == ' ' || character == '\t' || character == '\r' || character == '\n';
}

std::string_view trimmed(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<std::string> NormaliseFolderText(std::string_view text)
{
    text = trimmed(text);
    if (text.empty() || text.front() != '/')
        return std::nullopt;
    std::string folder;
    folder.reserve(text.size());
    for (const char character : text) {
        // Runs of slashes collapse as they are copied: "//a///b/" becomes "/a/b/" before the
        // trailing slash is dropped below.
        if (character == '/' && !folder.empty() && folder.back() == '/')
            continue;
        folder.push_back(character);
    }
    // The size check keeps the root "/" from being emptied.
    if (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    return folder;
}

std::string ParentFolder(std::string_view path)
{
    const std::size_t slash = path.find_last_of('/');
    // slash == 0 covers "/a" and "/" itself, whose parent is the root; text with no slash at all
    // also gets "/".
    if (slash == std::string_view::npos || slash == 0)
        return "/";
    return std::string(path.substr(0, slash));
}

std::string FolderJoin(std::string_view folder, std::string_view name)
{
    std::string joined(folder);
    if (joined.empty() || joined.back() != '/')
        joined.push_back('/');
    joined.append(name);
    return joined;
}

} // namespace zorv
