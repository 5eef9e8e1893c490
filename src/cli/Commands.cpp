#include "cli/CommandGroups.h"
#include "cli/CommandRegistry.h"

namespace zorv::cli {

// Each group of commands lives in its own file and adds itself here.
void RegisterAllCommands(CommandRegistry& registry)
{
    RegisterTextCommands(registry);
    RegisterArchiveReadCommands(registry);
    RegisterArchiveWriteCommands(registry);
    RegisterExtractCommands(registry);
    RegisterKeyCommands(registry);
    RegisterWipeCommand(registry);
}

} // namespace zorv::cli
