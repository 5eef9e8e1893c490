#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace zorv::cli {

struct TerminalFacts {
    bool inputIsTerminal = false;
    bool errorIsTerminal = false;
};

// The whole tool behind main(): parses the words after the program name, runs the
// command and returns the exit status. Tests call it with string streams.
int RunCli(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
           TerminalFacts terminal);

} // namespace zorv::cli
