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

// Why the display that the environment names cannot take a window: empty when it answers
// (or when Qt is told to draw without one, as "offscreen" does). It connects to the
// display's socket (X11 or Wayland) and asks nothing more, so it is quick and needs no
// library; a display that refuses the program later is the window's own failure.
std::string DisplayProblem(const EnvironmentReader& environment);
std::string DisplayProblem();

} // namespace zorv::stub
