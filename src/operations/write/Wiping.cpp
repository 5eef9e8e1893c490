/*
 * Hands the application's entry list and key set to the wipe button run, along with the caller's
 * interaction, round count and pre-summary callback.
 */
#include "operations/write/Wiping.h"

#include "operations/ApplicationContext.h"

namespace zorv {

WipeButtonResult WipeSelectedEntries(ApplicationContext& app, Interaction& port, std::uint16_t rounds,
                                     const std::function<void()>& beforeCleanSummary)
{
    return RunWipeButton(app.list(), port, app.keys(), rounds, beforeCleanSummary);
}

} // namespace zorv
