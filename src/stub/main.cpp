// The decrypting program that stands in front of a self-decrypting archive: everything
// it needs to open and extract the archive that follows it in its own file, and nothing
// that writes archives, wipes or makes keys.

#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Paths.h"
#include "stub/StubCommandLine.h"
#include "stub/StubDisplay.h"
#ifdef ZORV_STUB_WINDOW
#include "stub/StubWindow.h"
#endif

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    // The archive is the file the system started, whatever it is called and however it was
    // reached (a link, the search path): not argv[0], which only says how the person named it.
    const zorv::Result<std::string> ownPath = zorv::ownExecutablePath();
    if (!ownPath) {
        std::cerr << "the program cannot find its own file, which holds the archive\n";
        return 2;
    }
    const std::string& self = *ownPath;
    const std::string name = zorv::stub::StartedName(argc > 0 ? argv[0] : nullptr, self);
    const zorv::cli::TerminalFacts terminal{isatty(STDIN_FILENO) == 1, isatty(STDERR_FILENO) == 1, true};
    if (args.empty()) {
        // A double click on a desktop starts it without arguments: the window. Over ssh or on
        // a console there is no display, and the person is told how to use the terminal mode.
        if (zorv::stub::HasDisplay()) {
#ifdef ZORV_STUB_WINDOW
            const std::string problem = zorv::stub::DisplayProblem();
            if (problem.empty())
                return zorv::stub::RunStubWindow(argc, argv, self);
#else
            const std::string problem = "this copy was built without its window";
#endif
            std::cerr << name << ": the window cannot open (" << problem << "); working in the terminal.\n";
        }
        zorv::stub::PrintStubHelp(std::cout, name);
        return 64;
    }
    return zorv::stub::RunStubCommandLine(self, name, args, std::cin, std::cout, std::cerr, terminal);
}
