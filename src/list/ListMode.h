#pragma once

namespace zorv {

// The main window's modes.
enum class ListMode : int { Files = 1, Decryption = 2, Update = 3, Texts = 4 };

} // namespace zorv
