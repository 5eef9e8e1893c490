#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/FileSystem.h"

namespace zorv {

class EntryList;
class SelectionEntry;

// Where decrypted entries go.
enum class ExtractionMode {
    OriginalLocation = 0, // to the stored paths
    ChosenLocation = 1,   // below a chosen folder, each top-level item keeping its name
    VerifyOnly = 2,       // decrypt and authenticate, write nothing
};

// Why an entry may not be written where its stored path points.
enum class TargetProblem {
    None,
    LeavesFolder, // below its top-level item's folder the path holds "..", ".", an empty name or a NUL byte
    NotAbsolute,  // original location asked for a path that is not an absolute path of this system
};

// Where one entry goes, and what it is made of below the folder that holds its
// top-level item: the folders and the file (or folder) that extraction may create.
struct ExtractionTarget {
    std::string path; // the target, without a trailing separator; the stored path when verifying
    TargetProblem problem = TargetProblem::None;
    std::string base;               // the folder the parts are created in, ending with '/'
    std::vector<std::string> parts; // the names below base, top-level item first
};

// Turns stored paths into target paths. In chosen-location mode the folder that holds
// an entry's top-level item is replaced by the chosen folder, so the top-level item keeps
// its own name there and everything below it keeps its structure. A stored path that
// does not begin with '/' was made on another system: there '\' separates names too.
class ExtractionTargets {
public:
    // The top-level items are the entries of kind 1 and 2 in list order; the list must
    // outlive this object and keep those entries.
    ExtractionTargets(const EntryList& entries, ExtractionMode mode, std::string_view chosenFolder);

    ExtractionTarget resolve(const std::string& storedPath) const;

    // The first of target's parts (from the top-level item down) at which a symbolic
    // link stands, as a full path; "" when there is none. Extraction never writes through
    // such a link, where it points is not the place the archive names.
    static std::string linkInTheWay(const ExtractionTarget& target);

private:
    // The first top-level item whose path equals path or is a folder holding it.
    const SelectionEntry* topLevelOf(std::string_view path, bool foreign) const;

    ExtractionMode m_mode;
    std::string m_chosenFolder; // with a trailing '/'
    // Top-level items by path (the first of equal paths); the views point into the list.
    // Looked up by views of a stored path, without a copy for each candidate.
    struct TransparentHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, const SelectionEntry*, TransparentHash, std::equal_to<>> m_topLevel;
};

// ExtractionTargets::linkInTheWay for the targets of one run, which come folder by
// folder: a folder found free of links (with every folder above it) is not asked about
// again for the next targets, only the names below it are. The target itself is always
// asked about.
class LinkCheck {
public:
    std::string linkInTheWay(const ExtractionTarget& target);
    // True when no link stands at any folder of target (the target itself is not asked about).
    bool foldersClear(const ExtractionTarget& target);
    // What stood at the end of the path checked last, when that path is target: the
    // check looked at it anyway, and the checks of the file need not look again.
    std::optional<PathStatus> lastStatusOf(const std::string& target) const;

private:
    bool known(const std::string& folder) const;

    std::string m_lastPath;
    PathStatus m_lastStatus;

    std::string m_clearFolder; // no link stands at it or at any folder above it, down from a base
};

} // namespace zorv
