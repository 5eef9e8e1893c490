#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "list/EntryList.h"

namespace zorv {

class Interaction;

// A line of the selection window that is to go on the list.
struct AddLine {
    std::string name;
    bool isFolder = false;
    std::int64_t size = 0; // files: the size from the folder listing
};

// Where a new path stands against what the list holds already.
enum class AddClass {
    Free,            // nothing related: a new top-level item
    ContainsNew,     // a folder around new entries, which it replaces
    ContainsArchive, // a folder around top-level archive entries, which move below it
    SameFile,        // a top-level file with the same path
    Covered,         // inside a selected top-level folder that is not walked yet
    Inside,          // inside a top-level folder whose content is on the list
};

enum class AddOutcome { Completed, Aborted, OutOfMemory };

struct AddResult {
    AddOutcome outcome = AddOutcome::Completed;
    std::optional<AddClass> lastClass; // of the last line that was handled
    // The main list goes back to its top level (the top-level folder sizes were summed again).
    bool backToTopLevel = false;
};

inline constexpr const char* kAnalysingFolderStructure = "Analysing folder structure";
inline constexpr const char* kAnalysingAborted = "Analysing folder structure aborted";
inline constexpr const char* kAddOutOfMemory =
    "Memory allocation error. Operations on archive content are not possible";

// Puts lines of the folder location (no trailing '/') on the list, in order: classifies each
// path, adds it as its class says (walking added folders under the progress window), then
// resolves the duplicates, asking whether an archive's file is to be replaced. An aborted walk
// or a failed allocation takes that line back completely (its entries, kind shifts and
// duplicate marks), ends the add with its message and resolves what the lines before it did.
AddResult AddLines(EntryList& list, Interaction& port, std::string_view location, const std::vector<AddLine>& lines);

// The question asked for an archive file that a new file would replace.
std::string ReplaceQuestion(std::string_view path);

} // namespace zorv
