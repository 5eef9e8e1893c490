#pragma once

#include <cstdint>
#include <string_view>

#include "list/EntryList.h"

namespace zorv {

class Interaction;

// Walk modes: how the walk registers what it finds.
inline constexpr int kWalkCountOnly = 0;    // registers nothing, only sums the sizes
inline constexpr int kWalkAddToArchive = 3; // looks for duplicates, except below the fresh root
inline constexpr int kWalkSelected = 4;     // appends everything as selected
inline constexpr int kWalkIgnored = 5;      // appends everything as ignored
inline constexpr int kWalkOverArchive = 6;  // looks for duplicates everywhere; new folders get the duplicate mark

// Walks the folder at path (no trailing '/') and everything below it, registering the
// folders (kind 3) and files (kind 4) it finds with pending-scan flag -2 as the mode says,
// and returns the bytes of all files below it; 0 when the user aborted. The folder itself
// is registered by the caller. Shows each folder in the progress detail line, stops at the
// abort flag and at a failed allocation (memory flag). Symbolic links to folders are not
// followed and neither they nor special files are registered; a link to a file counts as
// that file. Folders that cannot be listed contribute nothing and the walk says nothing of
// them: it marks their entries (contentUnlisted), and folder, when given, is the entry of
// the walked folder itself, marked the same way.
std::int64_t AnalyseFolder(EntryList& list, Interaction& port, std::string_view path, int mode,
                           SelectionEntry* folder = nullptr);

enum class WalkOutcome { Completed, Aborted, OutOfMemory };

// Walks a top-level folder that is still pending, with its own state as the mode. Completed:
// its size is the total, its flag 0, the walk's entries settled. Otherwise the walk's entries
// are discarded and the folder stays pending with size -1. The caller runs the progress window.
WalkOutcome AnalyseTopLevelFolder(EntryList& list, Interaction& port, SelectionEntry& folder);

// Walks every selected (state 4) top-level folder that is still pending, as an operation that
// needs their content does; stops at the first walk that does not complete.
WalkOutcome AnalyseSelectedTopLevelFolders(EntryList& list, Interaction& port);

} // namespace zorv
