#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorv {

// A folder as a person types it (in a field or in start-folder.txt) turned into the form the
// program keeps: an absolute path without doubled or trailing slashes ("/" stays "/").
// Surrounding blanks and line ends are dropped. Anything that is not an absolute path, a lone
// drive letter such as "d" included, gives nothing: a relative path would depend on the
// folder the program happened to be started from.
std::optional<std::string> NormaliseFolderText(std::string_view text);

// The folder holding path ("/" for anything directly below the root, and for "/" itself).
std::string ParentFolder(std::string_view path);

// folder + "/" + name, without doubling the slash after the root.
std::string FolderJoin(std::string_view folder, std::string_view name);

} // namespace zorv
