#pragma once

namespace zorv {

// What one control says: its caption, its hint and its right-click help (untranslated
// source texts; each window's texts file names their translation context).
struct ControlText {
    const char* caption;
    const char* hint;
    const char* help;
};

} // namespace zorv
