#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "FileContent.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "cli/CliMain.h"
#include "operations/StubSeal.h"

namespace zorv::cli::test {

using zorv::test::readFileIfPresent;
using zorv::test::writeFile;

// A fresh folder for one test, removed with everything in it afterwards. The tool's
// configuration folder (saved-keys.txt) points into it while the test runs.
class TemporaryFolder : public zorv::test::TemporaryFolder {
private:
    zorv::test::ScopedEnvironment m_configHome{"XDG_CONFIG_HOME", file("config")};
};

// Bytes that look random and compress badly, the same for the same seed.
inline std::string pattern(std::size_t length, unsigned seed)
{
    std::string text(length, '\0');
    unsigned state = seed * 2654435761u + 1;
    for (char& c : text) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        c = static_cast<char>(state >> 11);
    }
    return text;
}

// A decrypting stub of the full length, sealed as the build seals the real one: its bytes are
// a pattern, so it copies but does not run.
inline std::string sealedStub(unsigned seed)
{
    const std::string bytes = pattern(745'020 - kStubSealSize, seed);
    std::vector<std::uint8_t> stub(bytes.begin(), bytes.end());
    stub.resize(745'020, 0);
    EXPECT_TRUE(SealStub(stub));
    return std::string(stub.begin(), stub.end());
}

// Key texts waiting in a pipe for --key-fd: the writing end is closed at once, so the tool
// reads them up to the end; the reading end is closed when the object goes away.
class KeyPipe {
public:
    explicit KeyPipe(const std::string& keys)
    {
        int ends[2] = {-1, -1};
        if (::pipe(ends) != 0) {
            ADD_FAILURE() << "cannot create a pipe";
            return;
        }
        m_read = ends[0];
        if (::write(ends[1], keys.data(), keys.size()) != static_cast<ssize_t>(keys.size()))
            ADD_FAILURE() << "cannot fill the pipe";
        ::close(ends[1]);
    }
    ~KeyPipe()
    {
        if (m_read >= 0)
            ::close(m_read);
    }
    KeyPipe(const KeyPipe&) = delete;
    KeyPipe& operator=(const KeyPipe&) = delete;

    std::string fd() const { return std::to_string(m_read); }

private:
    int m_read = -1;
};

struct ToolRun {
    int status = 0;
    std::string out;
    std::string err;
};

// Runs the tool in-process; input is standard input, and it also answers the key prompts.
inline ToolRun runTool(const std::vector<std::string>& args, const std::string& input = {})
{
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(args, in, out, err, TerminalFacts{});
    return {status, out.str(), err.str()};
}

inline bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

} // namespace zorv::cli::test
