/*
 * Replaces an item's name with random names of the same length, one rename per round, either in
 * the working folder or in a folder opened as a FolderPlace. Both public overloads pass their
 * folder and descriptor to one shared helper.
 */
#include "wipe/WipeName.h"

#include <utility>

#include "list/EntryList.h"
#include "platform/FileSystem.h"
#include "wipe/RandomName.h"

namespace zorv {

namespace {

bool renameRound(ZorvCipher& cipher, int at, std::string_view folder, std::string& currentName)
{
    std::string from = std::string(folder) + currentName;
    std::string to;
    to.reserve(from.size());
    bool renamed = false;
    for (int attempt = 0; attempt < kRenameAttempts && !renamed; ++attempt) {
        std::string name = RandomName(cipher, currentName.size());
        to.assign(folder).append(name);
        // A false result from renamePathIn counts as success here; only then is the old name wiped
        // from memory and replaced, and the loop stops.
        if (!renamePathIn(at, from, to)) {
            WipeString(currentName);
            currentName = std::move(name);
            renamed = true;
        }
    }
    // Both full paths held the real name, so they are wiped whether the round succeeded or not.
    WipeString(from);
    WipeString(to);
    return renamed;
}

} // namespace

bool WipeNameRound(ZorvCipher& cipher, const std::string& folder, std::string& currentName)
{
    return renameRound(cipher, FolderPlace::kWorkingFolder, folder, currentName);
}

bool WipeNameRound(ZorvCipher& cipher, const FolderPlace& place, std::string& currentName)
{
    return renameRound(cipher, place.descriptor(), place.prefix(), currentName);
}

} // namespace zorv
