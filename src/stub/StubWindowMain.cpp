// The decrypting program's window, started from memory by the terminal program (see
// StubWindowLauncher.h) when a display answers:
//
//   zorv-stub-window ARCHIVE
//
// ARCHIVE is the self-decrypting archive's file: this program's own file is the memory it
// runs from. Once the main window is up it says so on the descriptor that the environment
// names.

#include <cstdlib>
#include <string>

#include <unistd.h>

#include "stub/StubArchiveFile.h"
#include "stub/StubWindow.h"

int main(int argc, char** argv)
{
    if (argc < 2)
        return 64;
    const std::string archive = argv[1];
    int ready = -1;
    if (const char* number = std::getenv(zorv::stub::kWindowReadyVariable)) {
        ready = std::atoi(number);
        ::unsetenv(zorv::stub::kWindowReadyVariable);
    }
    int qtArguments = 1;
    return zorv::stub::RunStubWindow(qtArguments, argv, archive, [ready] {
        if (ready < 0)
            return;
        const char up = 1;
        (void)!::write(ready, &up, 1);
        ::close(ready);
    });
}
