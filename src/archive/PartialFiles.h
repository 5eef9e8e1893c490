#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// A file being decrypted is written under a name of its own in the folder of its target
// and gets the target's name only when it is complete and authenticated, so that a file
// under a real name is never a partial one. The name is hidden (a leading dot), carries a
// fixed marker and random hex digits, and so cannot be mistaken for a user's file:
// ".zorv-partial-" followed by 16 digits.
inline constexpr std::string_view kPartialFilePrefix = ".zorv-partial-";
inline constexpr std::size_t kPartialFileDigits = 16;

// True for a name (no folder part) of the form above.
bool IsPartialFileName(std::string_view name);

// A fresh partial name in folder (which ends with its separator, or is "" for the current
// folder); "" when the system gave no random digits.
std::string NewPartialFileName(std::string_view folder);

// Deletes the partial files in folder that were left by an extraction that ended without
// cleaning up (it was killed, or the system stopped): regular files of the name above that
// no running extraction holds locked. Links and anything else are left alone. Returns the
// full paths of the files deleted.
std::vector<std::string> RemoveStalePartialFiles(std::string_view folder);

} // namespace zorv
