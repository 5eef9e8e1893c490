#pragma once

namespace zorv::cli {

class CommandRegistry;

// Each group of commands lives in files of its own and adds its commands here.
void RegisterTextCommands(CommandRegistry& registry);
void RegisterKeyCommands(CommandRegistry& registry);
void RegisterArchiveReadCommands(CommandRegistry& registry);
void RegisterArchiveWriteCommands(CommandRegistry& registry);
void RegisterExtractCommands(CommandRegistry& registry);
void RegisterWipeCommand(CommandRegistry& registry);

} // namespace zorv::cli
