/*
 * Runs the window program that the stub carries packed, in a child process, and reports whether
 * its window came up. RunWindowProgram unpacks the program into a descriptor and opens two pipes:
 * one carries the child's error stream, the other the one-byte signal that the window is up. It
 * then forks, and startChild execs the program from that descriptor. watchChild holds the child's
 * errors back until the signal comes, and the exit status is only trusted once it has. If the
 * window never came up, the last line the child wrote becomes the reason in problem.
 */
#include "stub/StubWindowLauncher.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "stub/PackedPart.h"
#include "stub/StubArchiveFile.h"

namespace zorv::stub {

namespace {

// A descriptor closed when it goes away.
class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : m_descriptor(descriptor) {}
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_descriptor; }
    // Closes the descriptor held, if any, before taking the new one; reset() with no argument only
    // closes.
    void reset(int descriptor = -1)
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = descriptor;
    }

private:
    int m_descriptor;
};

// The child: the window program from memory, its error stream into the pipe, the ready
// descriptor kept open across the start and named in the environment. It ends with the
// terminal program, so that stopping what the person started stops its window too.
[[noreturn]] void startChild(pid_t parent, int program, int errors, int ready, const std::string& archive,
                             const std::string& programName)
{
    // If the parent ended between fork and prctl, the child has already been reparented and
    // getppid differs, so the death signal would never come: the child ends instead.
    if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != parent)
        ::_exit(127);
    ::dup2(errors, STDERR_FILENO);
    ::fcntl(ready, F_SETFD, 0);
    ::setenv(kWindowReadyVariable, std::to_string(ready).c_str(), 1);
    ::unsetenv(kArchiveFileVariable);
    // The program sees programName as argv[0] and the archive as argv[1]; environ now carries the
    // ready descriptor's number and no archive-file variable.
    const char* arguments[] = {programName.c_str(), archive.c_str(), nullptr};
    ::fexecve(program, const_cast<char* const*>(arguments), environ);
    // Reached only when fexecve failed: stderr is already the error pipe, so the parent keeps this
    // line and exit status 127 follows.
    const std::string reason = std::string("cannot start: ") + std::strerror(errno) + "\n";
    (void)!::write(STDERR_FILENO, reason.data(), reason.size());
    ::_exit(127);
}

// The last line that is not empty: what a loader or Qt said before giving up.
std::string lastLine(const std::string& text)
{
    // Trailing blanks and line ends are skipped: for "a\nerror: x\n\n", end is the 'x', start the
    // first '\n', and the result is "error: x".
    std::size_t end = text.find_last_not_of("\r\n \t");
    if (end == std::string::npos)
        return {};
    const std::size_t start = text.find_last_of('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end + 1 - (start == std::string::npos ? 0 : start + 1));
}

std::string endOf(int status)
{
    if (WIFSIGNALED(status))
        return std::string("it ended by signal ") + std::to_string(WTERMSIG(status));
    return "it ended with status " + std::to_string(WEXITSTATUS(status));
}

// Watches the child: until its window is up, what it writes on its error stream is kept;
// from then on it goes through. True when the window came up.
bool watchChild(int errors, int ready, std::string& kept)
{
    bool up = false;
    bool readyOpen = true;
    bool errorsOpen = true;
    // Runs until the error pipe closes; the ready pipe is watched only until the byte arrives or
    // it closes.
    while (errorsOpen || (readyOpen && !up)) {
        pollfd watched[2] = {{errors, errorsOpen ? short(POLLIN) : short(0), 0},
                             {ready, readyOpen && !up ? short(POLLIN) : short(0), 0}};
        if (::poll(watched, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            break;
        }
        char bytes[4096];
        // One byte means up: the kept text is written out first, so the child's earlier lines come
        // before later ones.
        if (readyOpen && !up && watched[1].revents != 0) {
            const ssize_t got = ::read(ready, bytes, 1);
            if (got == 1) {
                up = true;
                (void)!::write(STDERR_FILENO, kept.data(), kept.size());
                kept.clear();
            } else if (got == 0 || errno != EINTR) {
                readyOpen = false;
            }
        }
        if (errorsOpen && watched[0].revents != 0) {
            const ssize_t got = ::read(errors, bytes, sizeof bytes);
            // Before the window is up, everything is kept in memory; afterwards it passes straight
            // to this process's stderr.
            if (got > 0 && up)
                (void)!::write(STDERR_FILENO, bytes, static_cast<std::size_t>(got));
            else if (got > 0)
                kept.append(bytes, static_cast<std::size_t>(got));
            else if (got == 0 || errno != EINTR)
                errorsOpen = false;
        }
    }
    return up;
}

} // namespace

std::optional<int> RunWindowProgram(const std::string& archive, const std::string& programName, std::string& problem)
{
    // O_CLOEXEC keeps the archive's descriptor out of the executed child.
    const Descriptor file(::open(archive.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.get() < 0) {
        problem = std::string("its file cannot be read: ") + std::strerror(errno);
        return std::nullopt;
    }
    const char* reason = "";
    PackedPartEntry entry;
    Descriptor program;
    // If ReadPackedPart fails, program stays at -1, so the check below catches both failures, with
    // reason set by whichever step failed.
    if (ReadPackedPart(file.get(), PackedProgram::Window, entry, reason))
        program.reset(UnpackProgram(file.get(), entry, reason));
    if (program.get() < 0) {
        problem = std::string("its window program cannot be unpacked: ") + reason;
        return std::nullopt;
    }
    int errorPipe[2];
    int readyPipe[2];
    // Both pipes are close-on-exec, so the child keeps only what startChild keeps on purpose: the
    // error end through dup2, and the ready end by clearing its flag.
    if (::pipe2(errorPipe, O_CLOEXEC) != 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    const Descriptor errors(errorPipe[0]);
    Descriptor errorsWrite(errorPipe[1]);
    if (::pipe2(readyPipe, O_CLOEXEC) != 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    const Descriptor ready(readyPipe[0]);
    Descriptor readyWrite(readyPipe[1]);

    // Taken before fork, so that the child can tell whether its parent is still the one that
    // started it.
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        problem = std::strerror(errno);
        return std::nullopt;
    }
    if (child == 0)
        startChild(parent, program.get(), errorsWrite.get(), readyWrite.get(), archive, programName);
    // The parent closes its write ends, so end of file shows once the child's copies close;
    // otherwise watchChild would never see it.
    errorsWrite.reset();
    readyWrite.reset();
    program.reset();

    std::string kept;
    const bool up = watchChild(errors.get(), ready.get(), kept);
    int status = 0;
    // waitpid is retried when a signal interrupts it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // Killed by a signal maps to 128 plus its number, e.g. SIGTERM (15) gives 143.
    if (up)
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    const std::string said = lastLine(kept);
    // Status 127 comes from startChild when it cannot run the program.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        problem = "Qt 6 cannot be loaded" + (said.empty() ? std::string() : ": " + said);
    else
        problem = said.empty() ? endOf(status) : said;
    return std::nullopt;
}

} // namespace zorv::stub
