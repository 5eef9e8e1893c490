#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "cli/CliMain.h"

namespace zorv::stub {

// The decrypting program's terminal mode: it lists, verifies or extracts the archive that
// follows it in its own file, as the command-line tool does with an archive it is given.
//
//   arch.exe --list | --verify | --extract (--to DIR | --original) [options] [ENTRY...]
//
// selfPath is the program's own file. Keys come from key files, a file descriptor or a
// prompt without echo (the prompt when no key option is given), never from the command
// line. Exit statuses are the tool's.
int RunStubCommandLine(const std::string& selfPath, const std::vector<std::string>& args, std::istream& in,
                       std::ostream& out, std::ostream& err, cli::TerminalFacts terminal);

// The help text of the terminal mode.
void PrintStubHelp(std::ostream& out, const std::string& programName);

} // namespace zorv::stub
