#pragma once

#include <functional>
#include <string>

namespace zorv::stub {

// Reads one environment variable; empty when it is not set.
using EnvironmentReader = std::function<std::string(const char*)>;

// Whether the program can open its window: a display server is named (DISPLAY,
// WAYLAND_DISPLAY) or a Qt platform is chosen explicitly (QT_QPA_PLATFORM). Over ssh
// without forwarding, or on a console, none is set and the program stays in the terminal.
bool HasDisplay(const EnvironmentReader& environment);

// The same, from the process's own environment.
bool HasDisplay();

} // namespace zorv::stub
