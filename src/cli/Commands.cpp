#include "cli/CliMain.h"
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

int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
           TerminalFacts terminal, const CommandLineProgram& program)
{
    CommandRegistry registry;
    RegisterAllCommands(registry);
    return RunCommandLine(registry, args, in, out, err, terminal, program);
}

} // namespace zorv::cli
