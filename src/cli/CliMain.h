#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zorv::cli {

class CommandRegistry;

struct TerminalFacts {
    bool inputIsTerminal = false;
    bool errorIsTerminal = false;
    // Key prompts (-p) go to the controlling terminal with echo off, so that standard input
    // stays free for the data. Tests leave it off: the prompts then read the input stream.
    bool keyPromptOnTerminal = false;
};

// Who runs the commands: the tool itself, or the decrypting program in front of a
// self-decrypting archive, which offers a few of them under its own name.
struct CommandLineProgram {
    std::string name = "zorv-cli";
    // "Try 'NAME COMMAND --help'" after a usage error; when false, "Try 'NAME --help'".
    bool commandsInHints = true;
    // The archive the program carries in its own file (see ApplicationContext).
    std::string carriedArchive;
    // The program was built with the decrypting stub and its seal appended: it checks both at
    // start and reports a seal that is missing or damaged.
    bool sealExpected = false;
};

// The whole tool behind main(): parses the words after the program name, runs the
// command and returns the exit status. Tests call it with string streams.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
           TerminalFacts terminal, const CommandLineProgram& program = {});

// The same for a program that offers only some of the commands (the decrypting stub offers
// the reading ones).
int RunCommandLine(const CommandRegistry& registry, const std::vector<std::string>& args, std::istream& in,
                   std::ostream& out, std::ostream& err, TerminalFacts terminal,
                   const CommandLineProgram& program = {});

} // namespace zorv::cli
