// The decrypting program that stands in front of a self-decrypting archive: everything
// it needs to open and extract the archive that follows it in its own file, and nothing
// that writes archives, wipes or makes keys. It is the terminal program: it needs nothing of
// the machine but the C library, and starts the window program it carries only when a
// display answers (see StubWindowLauncher.h).

#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/Paths.h"
#include "stub/StubArchiveFile.h"
#include "stub/StubCommandLine.h"
#include "stub/StubDisplay.h"
#ifdef ZORV_STUB_WINDOW
#include "stub/StubWindowLauncher.h"
#endif

namespace {

// The archive is the file the system started, whatever it is called and however it was
// reached (a link, the search path): not argv[0], which only says how the person named it.
// Started from memory by the launcher, this program's own file is that memory, and the
// launcher names the archive's file instead.
zorv::Result<std::string> archiveFile()
{
    if (const char* named = std::getenv(zorv::stub::kArchiveFileVariable); named != nullptr && named[0] == '/') {
        std::string file = named;
        ::unsetenv(zorv::stub::kArchiveFileVariable);
        return file;
    }
    return zorv::ownExecutablePath();
}

// Why the window does not open: empty when it opened and ran, with its status in status.
std::string runWindow([[maybe_unused]] const std::string& self, [[maybe_unused]] const std::string& name,
                      [[maybe_unused]] int& status)
{
#ifdef ZORV_STUB_WINDOW
    std::string problem = zorv::stub::DisplayProblem();
    if (!problem.empty())
        return problem;
    const std::optional<int> ended = zorv::stub::RunWindowProgram(self, name, problem);
    if (ended)
        status = *ended;
    return problem;
#else
    return "this copy was built without its window";
#endif
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const zorv::Result<std::string> ownPath = archiveFile();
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
            int status = 0;
            const std::string problem = runWindow(self, name, status);
            if (problem.empty())
                return status;
            std::cerr << name << ": the window cannot open (" << problem << "); working in the terminal.\n";
        }
        zorv::stub::PrintStubHelp(std::cout, name);
        return 64;
    }
    return zorv::stub::RunStubCommandLine(self, name, args, std::cin, std::cout, std::cerr, terminal);
}
