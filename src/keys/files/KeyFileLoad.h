#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "keys/files/KeyFileFormat.h"

namespace zorv {

class Interaction;

// Where a load stands, for the loading window's status line.
enum class KeyLoadStep {
    Started, // "Key N -- Loading..."
    Reading, // "Key N -- Loading file No a", a = fileNumber
    Failed,  // "Key N -- Errors in loading"
    Loaded,  // "Key N -- Loaded" in the key input window; the module adds the key's entropy
};
using KeyLoadProgress = std::function<void(KeyLoadStep step, unsigned fileNumber)>;

// The status line of a step.
std::string keyLoadStatusText(KeyLoadStep step, std::uint32_t keyNumber, unsigned fileNumber);

struct KeyLoadResult {
    bool loaded = false;
    std::size_t keyTextLength = 0; // the key text fills keyText[0, keyTextLength)
    unsigned fileNumber = 0;       // 1 for the chosen file, 2 for the next candidate, ...
    std::string loadedFrom;        // the file that gave the key; the caller wipes it after use
};

// Loads a key text from the chosen key file, falling back to the next copy of its set
// (KEY.TXT, KEY_1.TXT, KEY_2.TXT, ...) when the user agrees after a copy cannot be opened,
// is shorter than 156 bytes, or holds no key. keyText is zeroed first and again when
// nothing was loaded; the read buffer and every other file name are wiped on every path.
KeyLoadResult loadKeyFile(std::string_view fileName, std::span<char, kKeyTextMaximum> keyText, Interaction& port,
                          const KeyLoadProgress& progress = {});

} // namespace zorv
