/*
 * Name rules of the save dialog: the extension each filter stands for, a free arch<n> name to
 * propose, and taking, comparing and replacing a name's extension. These use the same extension
 * rule as the open dialog.
 */
#include "operations/write/ArchiveNameRules.h"

#include <algorithm>
#include <cctype>

#include "archive/ArchiveOpenFlow.h"
#include "operations/FolderText.h"
#include "platform/FileSystem.h"

namespace zorv {

namespace {

constexpr int kHighestProposedNumber = 99;

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    // Characters are cast to unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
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
    return "";
}

std::string ProposeFreeArchiveName(std::string_view folder, std::string_view extension, std::string_view fallback)
{
    std::string_view base = folder;
    // One trailing slash is dropped, except from "/" itself.
    if (base.size() > 1 && base.back() == '/')
        base.remove_suffix(1);
    // For example, with arch1.dat to arch3.dat present and extension ".dat", the result is the
    // folder joined with "arch4.dat".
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
    // The same rule the open dialog and the self-decrypting test use.
    return name.substr(name.size() - FileExtension(std::string(name)).size());
}

bool HasExtension(std::string_view name, std::string_view extension)
{
    return equalIgnoringCase(ExtensionOf(name), extension);
}

std::string WithExtension(std::string_view name, std::string_view extension)
{
    const std::string_view current = ExtensionOf(name);
    // For example, "a.txt" with ".dat" gives "a.dat", and "a" gives "a.dat".
    return std::string(name.substr(0, name.size() - current.size())) + std::string(extension);
}

std::string WithFilterExtension(std::string_view name, ArchiveFilter filter)
{
    // The open dialog completes names by the same rule; only its filters are numbered
    // differently.
    switch (filter) {
    case ArchiveFilter::Standard:
        return ApplyOpenFilter(std::string(name), ArchiveFileFilter::Standard);
    case ArchiveFilter::SelfDecrypting:
        return ApplyOpenFilter(std::string(name), ArchiveFileFilter::SelfDecrypting);
    case ArchiveFilter::AllFiles:
        break;
    }
    return std::string(name);
}

} // namespace zorv
