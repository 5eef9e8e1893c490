// The first bytes of a self-decrypting archive: a small program that needs nothing of the
// machine but the C library. It unpacks the decrypting program that the stub carries packed
// into memory and starts it there, with the same arguments and the name of the archive file
// (the kernel's path of this file, whatever the person called it) in the environment.
//
// It uses no C++ library strings or streams, so that linking that library statically adds
// next to nothing.

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "stub/PackedPart.h"
#include "stub/StubArchiveFile.h"

int main(int argc, char** argv)
{
    const char* name = argc > 0 && argv[0] != nullptr && argv[0][0] != '\0' ? argv[0] : "the archive";
    static char self[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof self - 1) {
        std::fprintf(stderr, "%s: cannot find its own file (/proc/self/exe: %s), which holds the archive\n", name,
                     length < 0 ? std::strerror(errno) : "the name is too long");
        return 2;
    }
    self[length] = '\0';
    const char* problem = "";
    int program = -1;
    const int file = ::open(self, O_RDONLY | O_CLOEXEC);
    if (file < 0) {
        problem = std::strerror(errno);
    } else {
        zorv::stub::PackedPartEntry entry;
        if (zorv::stub::ReadPackedPart(file, zorv::stub::PackedProgram::Terminal, entry, problem))
            program = zorv::stub::UnpackProgram(file, entry, problem);
        ::close(file);
    }
    if (program >= 0) {
        ::setenv(zorv::stub::kArchiveFileVariable, self, 1);
        ::fexecve(program, argv, environ);
        problem = std::strerror(errno);
    }
    std::fprintf(stderr, "%s: the decrypting program cannot start (%s)\n", name, problem);
    return 2;
}
