/*
 * Archive name rules: the default extension of each filter, the extension after the last slash,
 * compared without regard to ASCII case, and a free name proposed as arch1 to arch99 in a folder.
 */
#include "ui/archive/ArchiveNameRules.h"

#include <algorithm>
#include <cctype>

#include "operations/FolderText.h"
#include "platform/FileSystem.h"

namespace zorv {

namespace {

// After arch99 ProposeFreeArchiveName gives the caller's fallback.
constexpr int kHighestProposedNumber = 99;

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The cast keeps negative char values, which are undefined for tolower, out of it.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

} // namespace

std::string_view DefaultExtensionOf(ArchiveFilter filter)
{
    switch (filter) {
    case ArchiveFilter::Standard:
        return ".dat";
    case ArchiveFilter::SelfDecrypting:
        return ".exe";
    case ArchiveFilter::AllFiles:
        break;
    }
    // AllFiles has no extension: the empty view makes WithFilterExtension leave the name as it is.
    return "";
}

std::string ProposeFreeArchiveName(std::string_view folder, std::string_view extension, std::string_view fallback)
{
    std::string_view base = folder;
    // One trailing slash goes, but a lone "/" stays: "/tmp/" becomes "/tmp".
    if (base.size() > 1 && base.back() == '/')
        base.remove_suffix(1);
    for (int number = 1; number <= kHighestProposedNumber; ++number) {
        std::string name = FolderJoin(base, "arch" + std::to_string(number) + std::string(extension));
        // A dangling link is taken too: writing through it would land somewhere else.
        if (!pathExists(name) && !isSymlink(name))
            return name;
    }
    return std::string(fallback);
}

std::string_view ExtensionOf(std::string_view name)
{
    const std::size_t slash = name.rfind('/');
    const std::size_t dot = name.rfind('.');
    // A dot before the last slash belongs to a folder: "a.b/c" has none, while "c.tar.gz" gives
    // ".gz".
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return name.substr(dot);
}

bool HasExtension(std::string_view name, std::string_view extension)
{
    return equalIgnoringCase(ExtensionOf(name), extension);
}

std::string WithExtension(std::string_view name, std::string_view extension)
{
    const std::string_view current = ExtensionOf(name);
    // Replaces the extension or appends one: "a.txt" with ".dat" gives "a.dat", "a" gives "a.dat".
    return std::string(name.substr(0, name.size() - current.size())) + std::string(extension);
}

std::string WithFilterExtension(std::string_view name, ArchiveFilter filter)
{
    const std::string_view extension = DefaultExtensionOf(filter);
    // "A.DAT" stays as it is for Standard, while "a.txt" becomes "a.txt.dat".
    if (extension.empty() || HasExtension(name, extension))
        return std::string(name);
    return std::string(name) + std::string(extension);
}

} // namespace zorv
