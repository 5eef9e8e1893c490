/*
 * Provides two KeyPrompt implementations, both reading a line through readSecretLine.
 * TerminalKeyPrompt opens /dev/tty once and writes the prompt. For the read, an EchoOff object
 * switches echo off and installs handlers for four ending signals. These use file-scope state to
 * restore the terminal modes before the signal proceeds, and the destructor restores both modes
 * and handlers. StreamKeyPrompt does the same exchange over two iostreams.
 */
#include "cli/KeyPrompt.h"

#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <istream>
#include <ostream>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include "cli/SecretLine.h"

namespace zorv::cli {

namespace {

// EndOfInput, and any value the switch does not return for, maps to PromptAnswer::EndOfInput.
PromptAnswer answerOf(SecretLine line)
{
    switch (line) {
    case SecretLine::Read:
        return PromptAnswer::Answered;
    case SecretLine::TooLong:
        return PromptAnswer::TooLong;
    case SecretLine::EndOfInput:
        break;
    }
    return PromptAnswer::EndOfInput;
}

// Retries on EINTR and continues after short writes. On an error or a zero-byte write it gives up
// silently, so the prompt may be lost.
void writeAll(int descriptor, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = ::write(descriptor, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

// A signal that ends the program while echo is off would leave the person's terminal
// blind. For the time of one prompt these handlers put the terminal modes back first and
// then let the signal take its usual course.
constexpr std::array<int, 4> kEndingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
// The handler cannot reach an object, so the terminal and its saved modes live at file scope. -1
// means no prompt is active.
volatile std::sig_atomic_t g_echoTerminal = -1;
termios g_echoModes{};
std::array<struct sigaction, kEndingSignals.size()> g_previousActions{};
std::array<bool, kEndingSignals.size()> g_handled{}; // a signal that was ignored stays ignored

// A handler's own signal is blocked while it runs, so the raised signal stays pending. It is
// delivered under the restored previous action once the handler returns.
extern "C" void restoreEchoAndRaise(int signal)
{
    if (g_echoTerminal >= 0)
        ::tcsetattr(g_echoTerminal, TCSANOW, &g_echoModes);
    for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
        if (kEndingSignals[i] == signal)
            ::sigaction(signal, &g_previousActions[i], nullptr);
    }
    ::raise(signal);
}

// Echo off for one prompt; on for good when the object goes away.
class EchoOff {
public:
    explicit EchoOff(int terminal) : m_terminal(terminal)
    {
        // If the descriptor's modes cannot be read, nothing is installed: g_echoTerminal stays -1
        // and echo is never touched.
        if (::tcgetattr(terminal, &g_echoModes) != 0)
            return;
        g_echoTerminal = terminal;
        struct sigaction action {};
        action.sa_handler = restoreEchoAndRaise;
        sigemptyset(&action.sa_mask);
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            // A signal is taken over only if its previous action could be read and was not
            // SIG_IGN. g_handled records which ones the destructor must put back.
            g_handled[i] = ::sigaction(kEndingSignals[i], nullptr, &g_previousActions[i]) == 0 &&
                           g_previousActions[i].sa_handler != SIG_IGN &&
                           ::sigaction(kEndingSignals[i], &action, nullptr) == 0;
        }
        termios silent = g_echoModes;
        silent.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // TCSAFLUSH discards input typed before echo went off.
        m_active = ::tcsetattr(terminal, TCSAFLUSH, &silent) == 0;
    }
    ~EchoOff()
    {
        // The destructor does nothing when the constructor bailed out before setting
        // g_echoTerminal.
        if (g_echoTerminal < 0)
            return;
        if (m_active)
            ::tcsetattr(m_terminal, TCSAFLUSH, &g_echoModes);
        for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
            if (g_handled[i])
                ::sigaction(kEndingSignals[i], &g_previousActions[i], nullptr);
            g_handled[i] = false;
        }
        g_echoTerminal = -1;
        std::memset(&g_echoModes, 0, sizeof g_echoModes);
    }
    EchoOff(const EchoOff&) = delete;
    EchoOff& operator=(const EchoOff&) = delete;

private:
    int m_terminal;
    bool m_active = false;
};

} // namespace

TerminalKeyPrompt::~TerminalKeyPrompt()
{
    if (m_terminal >= 0)
        ::close(m_terminal);
}

bool TerminalKeyPrompt::openTerminal()
{
    if (m_terminal >= 0)
        return true;
    // The terminal is opened on the first ask and reused for later prompts. O_CLOEXEC keeps it out
    // of child processes, and O_NOCTTY keeps it from becoming the controlling terminal.
    m_terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (m_terminal < 0) {
        m_reason = std::string("no terminal to ask on (/dev/tty: ") + std::strerror(errno) + ")";
        return false;
    }
    return true;
}

PromptAnswer TerminalKeyPrompt::ask(std::string_view prompt, SecureText& answer)
{
    // The answer is cleared even when no terminal is available, so a stale key never survives a
    // failed ask.
    answer.clear();
    if (!openTerminal())
        return PromptAnswer::Unavailable;
    writeAll(m_terminal, prompt);
    SecretLine line = SecretLine::EndOfInput;
    {
        // The scope ends before the newline is written, so echo and the signal handlers are
        // restored first.
        const EchoOff echoOff(m_terminal);
        line = readSecretLine(
            [this]() -> int {
                unsigned char byte = 0;
                for (;;) {
                    // One byte per read, so nothing after the line is taken from the terminal.
                    const ssize_t got = ::read(m_terminal, &byte, 1);
                    if (got == 1)
                        return byte;
                    if (got < 0 && errno == EINTR)
                        continue;
                    return -1;
                }
            },
            answer);
    }
    // The Enter the person typed was not echoed either.
    writeAll(m_terminal, "\n");
    return answerOf(line);
}

PromptAnswer StreamKeyPrompt::ask(std::string_view prompt, SecureText& answer)
{
    m_prompts << prompt << std::flush;
    const SecretLine line = readSecretLine(
        [this]() -> int {
            const std::istream::int_type byte = m_input.get();
            // A byte is widened through unsigned char, so values of 0x80 and up stay positive and
            // are never confused with the -1 that marks end of input.
            return byte == std::istream::traits_type::eof() ? -1 : static_cast<int>(static_cast<unsigned char>(byte));
        },
        answer);
    return answerOf(line);
}

} // namespace zorv::cli
