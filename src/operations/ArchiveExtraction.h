#pragma once

#include <string>

#include "archive/Extraction.h"

namespace zorv {

class Interaction;
class OpenedArchive;

// Decrypts the marked entries of an opened archive with its own key: to their stored
// paths, below a chosen folder, or only to verify them; what it creates gets the
// permissions access gives. The working key is wiped again when it ends.
ExtractionOutcome ExtractMarkedEntries(OpenedArchive& archive, Interaction& port, ExtractionMode mode,
                                       const std::string& chosenFolder,
                                       NewFileAccess access = NewFileAccess::OwnerOnly);

} // namespace zorv
