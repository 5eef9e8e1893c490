#pragma once

#include <string>

namespace zorv {

// The status line of every window.
inline constexpr const char* kStatusLineText = "Press right mouse button for more information";

inline constexpr const char* kStartUpOutOfMemory = "Memory allocation error. Application will be closed.";

// A document of the about window is missing, or nothing on this desktop opens it.
std::string DocumentMissingText(const std::string& path);
std::string DocumentNotOpenedText(const std::string& path);

} // namespace zorv
