#pragma once

#include <functional>

#include "keys/generation/KeyModule.h"

class QWidget;

namespace zorv {

// What the key generation module gives back to the flow that opened it: whether keys were
// accepted (they are then in the key set's accumulator, with the vector), and the purpose as
// the module left it (FilesWithoutKey when the person accepted the constant key).
struct KeyGenerationOutcome {
    bool accepted = false;
    KeyPurpose purpose = KeyPurpose::KeysOnly;
};

// Opens the key generation module for a purpose and runs it until it closes. The program
// gives the main window the real window; tests give it a stand-in that puts known keys in
// the key set, so the flows that need keys can be driven without a mouse capture.
using KeyGenerationRunner = std::function<KeyGenerationOutcome(QWidget* parent, KeyPurpose purpose)>;

} // namespace zorv
