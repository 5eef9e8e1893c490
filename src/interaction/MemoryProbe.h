#pragma once

#include <string>

namespace zorv {

class Interaction;

// Whether a small block of memory can still be had. Commands ask before they start anything,
// so that a machine out of memory gets a message instead of an operation stopped halfway.
bool MemoryAvailable();
// MemoryAvailable(); where it is not, shows message as an error.
bool MemoryAvailable(Interaction& port, const std::string& message);

} // namespace zorv
