/*
 * Entry point of the terminal tool: passes the arguments after the program name, the standard
 * streams and whether standard input and error are terminals to RunCli.
 */
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "cli/CliMain.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const zorv::cli::TerminalFacts terminal{isatty(STDIN_FILENO) == 1, isatty(STDERR_FILENO) == 1, true};
    zorv::cli::CommandLineProgram program;
#ifdef ZORV_SEALED_PROGRAM
    program.sealExpected = true;
#endif
    return zorv::cli::RunCli(args, std::cin, std::cout, std::cerr, terminal, program);
}
