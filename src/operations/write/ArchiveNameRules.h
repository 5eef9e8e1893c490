#pragma once

#include <string>
#include <string_view>

namespace zorv {

// The filters of the save dialog, in the order it lists them.
enum class ArchiveFilter { Standard, SelfDecrypting, AllFiles };

// The extension a filter gives a name: ".dat", ".exe", or none for all files.
std::string_view DefaultExtensionOf(ArchiveFilter filter);

// The first of folder/arch1<extension> .. folder/arch99<extension> that is neither a file
// nor a folder; fallback when all 99 are taken. folder may end with '/' or not.
std::string ProposeFreeArchiveName(std::string_view folder, std::string_view extension, std::string_view fallback);

// The extension of name's last component with its dot (".DAT"), or "" when it has none.
std::string_view ExtensionOf(std::string_view name);

// Whether name's extension equals extension, letter case ignored (".dat" matches ".DAT").
bool HasExtension(std::string_view name, std::string_view extension);

// name with its extension replaced by extension, or extension appended when it has none.
std::string WithExtension(std::string_view name, std::string_view extension);

// A name chosen in the save dialog as it is kept: with the standard filter anything but a
// ".dat" name gets ".dat" appended, with the self-decrypting filter ".exe"; all files keeps it.
std::string WithFilterExtension(std::string_view name, ArchiveFilter filter);

} // namespace zorv
