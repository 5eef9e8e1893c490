#pragma once

#include <cstdint>
#include <functional>

#include "wipe/WipeButton.h"

namespace zorv {

class ApplicationContext;
class Interaction;

// Wipes what is selected on the program's entry list, in the given number of rounds, with
// the program's key set stirring a fresh vector into its cipher: the confirmation, the walk
// of the selected folders, the files, then the folders left empty, and the summary.
// beforeCleanSummary runs before the summary of a run without errors (the desktop checks
// its saved key files there).
WipeButtonResult WipeSelectedEntries(ApplicationContext& app, Interaction& port, std::uint16_t rounds,
                                     const std::function<void()>& beforeCleanSummary = {});

} // namespace zorv
