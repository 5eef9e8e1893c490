#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ArgParser.h"

namespace zorv {
class ApplicationContext;
class Interaction;
class ZorvCipher;
struct TerminalPolicy;
} // namespace zorv

namespace zorv::cli {

class KeyPrompt;

// What a running command may use: the program's shared state, its parsed arguments, the
// standard streams, the port through which the engine reports and asks (and the policy it
// answers by), and the prompt that asks for key texts without echo. interaction and cipher
// are the application context's own. programName begins the program's own lines on the error
// stream.
struct CommandContext {
    ApplicationContext& app;
    const ParsedArgs& args;
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    Interaction& interaction;
    ZorvCipher& cipher;
    const TerminalPolicy& policy;
    KeyPrompt& keyPrompt;
    std::string_view programName = "zorv-cli";
};

// One subcommand such as "list" or "text encrypt". Options common to every command
// (quiet, yes, on-error, help) are added by the registry.
struct Command {
    std::vector<std::string> words; // e.g. {"text", "encrypt"}
    std::string arguments;          // synopsis after the options, e.g. "ARCHIVE [ENTRY...]"
    std::string summary;            // one line for the command list
    std::vector<OptionSpec> options;
    std::function<int(CommandContext&)> run;
};

} // namespace zorv::cli
