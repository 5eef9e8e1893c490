#pragma once

#include <string>

#include <QString>
#include <QtGlobal>

#include "ui/Translation.h"

namespace zorv {

// The translation context of the texts every window shares.
inline constexpr const char* kShellContext = "Shell";

// The status line of every window.
inline constexpr const char* kStatusLineText =
    QT_TRANSLATE_NOOP("Shell", "Press right mouse button for more information");

inline constexpr const char* kStartUpOutOfMemory =
    QT_TRANSLATE_NOOP("Shell", "Memory allocation error. Application will be closed.");
// A window's command found not even a small block of memory and did nothing.
inline constexpr const char* kCommandOutOfMemory =
    QT_TRANSLATE_NOOP("Shell", "Memory allocation error. Operation aborted");

// The main window's title: the program and its maker's web address.
QString mainWindowTitle();

// A document of the about window is missing, or nothing on this desktop opens it.
std::string DocumentMissingText(const std::string& path);
std::string DocumentNotOpenedText(const std::string& path);

} // namespace zorv
