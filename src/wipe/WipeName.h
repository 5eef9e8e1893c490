#pragma once

#include <string>

namespace zorv {

class FolderPlace;
class ZorvCipher;

// How many random names one round tries before it gives up.
inline constexpr int kRenameAttempts = 100;

// One round of name wiping: renames folder + currentName to folder + a random name of the
// same length, trying up to kRenameAttempts fresh names (an existing name is never
// replaced, so a collision only costs an attempt). On success currentName becomes the new
// name and the result is true; otherwise nothing changed. folder ends with '/'. A symbolic
// link is renamed itself, never what it points to.
bool WipeNameRound(ZorvCipher& cipher, const std::string& folder, std::string& currentName);
// The same in a folder opened as place (its descriptor and the prefix before names).
bool WipeNameRound(ZorvCipher& cipher, const FolderPlace& place, std::string& currentName);

} // namespace zorv
