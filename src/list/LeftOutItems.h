#pragma once

#include <functional>
#include <string>

#include "platform/FileSystem.h"

namespace zorv {

// What a folder walk leaves out below a folder without a word: symbolic links to folders
// (never followed), links that point to nothing, and pipes, sockets and device nodes,
// which hold no file content. A tool that archives folders names them, so that nobody
// takes the archive for a complete copy.
using LeftOutFound = std::function<void(const std::string& path, EntryKind kind)>;

// Calls found for each such item below folder (no trailing '/'), folder by folder in name
// order. Folders that cannot be listed are passed over, as the walk passes over them.
void FindLeftOutItems(const std::string& folder, const LeftOutFound& found);

// Why an item of that kind was left out, for a notice ("a pipe, socket or device").
const char* LeftOutReason(EntryKind kind);

} // namespace zorv
