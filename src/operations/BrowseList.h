#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "list/ListRows.h"

namespace zorv {

// One line of the selection window's list (the parent line is named kParentLineName).
enum class BrowseLineType : int { Parent = 0, Folder = 1, File = 2 };

struct BrowseLine {
    std::string name;     // " . ." for the parent line
    std::string sizeText; // "--" for folders, "" for the parent line
    std::int64_t size = 0;
    BrowseLineType type = BrowseLineType::File;
};

inline constexpr const char* kDefaultFilter = "*.*";
inline constexpr const char* kBrowsingOutOfMemory = "Memory allocation error. Browsing folders is not possible";

// Only the root of the file system has no parent line.
bool IsBrowseRoot(std::string_view location);

// The pattern file names are matched against: the trimmed filter, "*" for "*.*" (which
// means every file, dots or not) and for an empty filter.
std::string FilePatternOf(std::string_view filter);

// Whether name matches pattern: "*" any run of characters, "?" any one character, "[...]"
// one character of a set ("a-z" ranges, "!" or "^" first for the characters not in it).
// Letter case is ignored.
bool MatchesFilePattern(std::string_view pattern, std::string_view name);

// The lines for a location: the parent line unless it is the root, every folder (and link to
// a folder), then the files (and links to files) whose names match the filter, each group
// in name order. Devices, pipes and broken links are left out: they cannot be encrypted. An
// unreadable folder gives just the parent line. Throws std::bad_alloc when memory runs out.
std::vector<BrowseLine> BuildBrowseList(const std::string& location, std::string_view filter, NameOrder order);

} // namespace zorv
