// A self-decrypting archive asks for its key on the terminal, as a person meets it: the
// program runs on a pseudo-terminal and the test types at the prompt once echo is off.

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"

namespace zorv::test {
namespace {

using namespace std::chrono_literals;

struct TerminalRun {
    std::string screen;
    int status = -1;
};

// Reads what the program shows until text appears or it ends; false when it ended first.
bool readUntil(int terminal, std::string& screen, const std::string& text)
{
    const auto deadline = std::chrono::steady_clock::now() + 30s;
    while (screen.find(text) == std::string::npos) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        pollfd waiting{terminal, POLLIN, 0};
        if (::poll(&waiting, 1, 100) != 1)
            continue;
        char bytes[512];
        const ssize_t got = ::read(terminal, bytes, sizeof bytes);
        if (got <= 0)
            return false; // the program closed the terminal: it ended
        screen.append(bytes, static_cast<std::size_t>(got));
    }
    return true;
}

// Runs the program on a new pseudo-terminal; at the first key prompt, once echo is off (the
// prompt drops what was typed ahead), types typed and Enter.
TerminalRun runOnTerminal(const std::string& program, const std::string& action, const std::string& typed)
{
    TerminalRun run;
    int terminal = -1;
    const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {
        ::execl(program.c_str(), program.c_str(), action.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    if (child < 0)
        return run;
    if (readUntil(terminal, run.screen, "Key 1: ")) {
        termios modes{};
        for (int i = 0; i < 300 && ::tcgetattr(terminal, &modes) == 0 && (modes.c_lflag & ECHO) != 0; ++i)
            std::this_thread::sleep_for(10ms);
        const std::string line = typed + "\r";
        EXPECT_EQ(::write(terminal, line.data(), line.size()), static_cast<ssize_t>(line.size()));
        // With a key typed, the next prompt (Enter alone ends the list) comes too.
        if (!typed.empty() && readUntil(terminal, run.screen, "Key 2 (Enter alone to finish): ")) {
            for (int i = 0; i < 300 && ::tcgetattr(terminal, &modes) == 0 && (modes.c_lflag & ECHO) != 0; ++i)
                std::this_thread::sleep_for(10ms);
            EXPECT_EQ(::write(terminal, "\r", 1), 1);
        }
    }
    // A wrong key is a question on a terminal: the person gives up.
    if (readUntil(terminal, run.screen, "[Retry / Break]? ")) {
        EXPECT_EQ(::write(terminal, "break\r", 6), 6);
    }
    (void)readUntil(terminal, run.screen, "\x01never shown");
    ::close(terminal);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

class StubPrompt : public ::testing::Test {
protected:
    // A self-decrypting archive made by the tool with the built stub, with the keys given.
    std::string makeArchive(const std::string& name, const std::string& keyOptions)
    {
        const std::string archive = folder.file(name);
        const std::string command = std::string("'") + ZORV_CLI + "' create -q --stub '" + ZORV_STUB + "' " +
                                    keyOptions + " '" + archive + "' '" + folder.file("src") + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return archive;
    }

    void SetUp() override
    {
        std::filesystem::create_directories(folder.file("src"));
        folder.writeFile("src/first file.txt", "first");
        folder.writeFile("keys", "Heron at the weir 7\n");
    }

    TemporaryFolder folder;
};

TEST_F(StubPrompt, EnterAloneOpensAnArchiveMadeWithoutAKey)
{
    const std::string archive = makeArchive("nk.exe", "--no-key");
    const TerminalRun run = runOnTerminal(archive, "--list", "");
    EXPECT_EQ(run.status, 0) << run.screen;
    EXPECT_NE(run.screen.find("first file.txt"), std::string::npos) << run.screen;
}

TEST_F(StubPrompt, TheTypedKeyOpensAndEnterAloneIsTheWrongKeyForAKeyedArchive)
{
    const std::string archive = makeArchive("keyed.exe", "--key-fd 3 3< '" + folder.file("keys") + "'");
    const TerminalRun typed = runOnTerminal(archive, "--list", "Heron at the weir 7");
    EXPECT_EQ(typed.status, 0) << typed.screen;
    EXPECT_NE(typed.screen.find("first file.txt"), std::string::npos) << typed.screen;
    EXPECT_EQ(typed.screen.find("Heron"), std::string::npos) << "the key was echoed: " << typed.screen;

    const TerminalRun empty = runOnTerminal(archive, "--list", "");
    EXPECT_EQ(empty.status, 2) << empty.screen;
    EXPECT_NE(empty.screen.find("Incorrect key used"), std::string::npos) << empty.screen;
}

} // namespace
} // namespace zorv::test
