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

// The whole tool behind main(): parses the words after the program name, runs the
// command and returns the exit status. Tests call it with string streams.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
           TerminalFacts terminal);

// The same for a program that offers only some of the commands (the decrypting stub offers
// the reading ones).
int RunCommandLine(const CommandRegistry& registry, const std::vector<std::string>& args, std::istream& in,
                   std::ostream& out, std::ostream& err, TerminalFacts terminal);

} // namespace zorv::cli
