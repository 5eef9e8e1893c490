#pragma once

namespace zorv {

// The maker's web page: shown in the main window's caption and linked from the about window.
inline constexpr const char* kMakerWebAddress = "https://zorv.example.org";

} // namespace zorv
