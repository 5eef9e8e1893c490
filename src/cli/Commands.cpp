#include "cli/CommandRegistry.h"

namespace zorv::cli {

// Each group of commands lives in its own file and adds itself here.
void RegisterAllCommands(CommandRegistry& registry)
{
    (void)registry;
}

} // namespace zorv::cli
