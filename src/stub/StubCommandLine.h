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
// selfPath is the program's own file as the system knows it (the archive, whatever it is
// called); programName is the name it was started by, which its messages use. Keys come from
// key files, a file descriptor, a prompt without echo (the prompt when no key option is
// given) or --no-key, never from the command line. Exit statuses are the tool's.
int RunStubCommandLine(const std::string& selfPath, const std::string& programName,
                       const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err,
                       cli::TerminalFacts terminal);

// The name a program was started by, for its messages: argv[0] as the person typed it, or the
// file's own name when that is empty.
std::string StartedName(const char* argv0, const std::string& selfPath);

// The help text of the terminal mode; programName as above.
void PrintStubHelp(std::ostream& out, const std::string& programName);

} // namespace zorv::stub
