#pragma once

namespace zorv::cli {

class CommandRegistry;

// "wipe PATH... [-r, --rounds N]": files and folders wiped as the Wipe button does.
void RegisterWipeCommand(CommandRegistry& registry);

} // namespace zorv::cli
