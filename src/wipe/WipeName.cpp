#include "wipe/WipeName.h"

#include <utility>

#include "list/EntryList.h"
#include "platform/FileSystem.h"
#include "wipe/RandomName.h"

namespace zorv {

bool WipeNameRound(ZorvCipher& cipher, const std::string& folder, std::string& currentName)
{
    std::string from = folder + currentName;
    std::string to;
    to.reserve(from.size());
    bool renamed = false;
    for (int attempt = 0; attempt < kRenameAttempts && !renamed; ++attempt) {
        std::string name = RandomName(cipher, currentName.size());
        to.assign(folder).append(name);
        if (!renamePath(from, to)) {
            WipeString(currentName);
            currentName = std::move(name);
            renamed = true;
        }
    }
    WipeString(from);
    WipeString(to);
    return renamed;
}

} // namespace zorv
