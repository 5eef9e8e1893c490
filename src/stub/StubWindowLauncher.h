#pragma once

#include <optional>
#include <string>

namespace zorv::stub {

// Starts the window program that the stub carries packed, from memory, on the archive file,
// and waits for it. Returns its exit status once its window was up; nothing when it could
// not start (no Qt 6 on the machine, a display that refuses it, no window program in this
// copy), with the reason in problem: the caller then goes on in the terminal. What the
// window program writes on its error stream before its window is up is kept back, so that
// the person sees one line saying why instead of the loader's or Qt's own.
std::optional<int> RunWindowProgram(const std::string& archive, const std::string& programName, std::string& problem);

} // namespace zorv::stub
