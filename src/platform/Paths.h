#pragma once

#include <string>

#include "platform/Result.h"

namespace zorv {

// The full path of the running program's own executable file.
Result<std::string> ownExecutablePath();

// The per-user configuration folder, "$XDG_CONFIG_HOME/zorv-ds/" or, when that variable
// is unset or not an absolute path, "~/.config/zorv-ds/"; created (with its parents)
// when missing. Ends with "/".
Result<std::string> configFolder();

// The user's home folder ($HOME, else the password database), ending with "/"; "/"
// when neither knows one.
std::string homeFolder();

} // namespace zorv
