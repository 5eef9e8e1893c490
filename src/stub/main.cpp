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
    const zorv::Result<std::string> ownPath = zorv::ownExecutablePath();
    if (!ownPath) {
        std::cerr << "the program cannot find its own file, which holds the archive\n";
        return 2;
    }
    const std::string& self = *ownPath;
    const zorv::cli::TerminalFacts terminal{isatty(STDIN_FILENO) == 1, isatty(STDERR_FILENO) == 1, true};
    if (args.empty()) {
#ifdef ZORV_STUB_WINDOW
        // A double click on a desktop starts it without arguments: the window. Over ssh or on
        // a console there is no display, and the person is told how to use the terminal mode.
        if (zorv::stub::HasDisplay())
            return zorv::stub::RunStubWindow(argc, argv, self);
#endif
        zorv::stub::PrintStubHelp(std::cout, self.substr(self.find_last_of('/') + 1));
        return 64;
    }
    return zorv::stub::RunStubCommandLine(self, args, std::cin, std::cout, std::cerr, terminal);
}
