// Every reading command ends on every archive: a missing volume or a crafted header is met
// with a message and a failure status, never with a retry that nobody can answer.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sstream>
#include <streambuf>

#include <sys/wait.h>
#include <unistd.h>

#include "ArchiveBuilder.h"
#include "archive/ArchiveConstants.h"
#include "archive/ArchiveHeader.h"
#include "cli/CliMain.h"
#include "keys/KeySet.h"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

// A command that has not ended by then is taken to run for ever.
constexpr unsigned kSecondsToEnd = 20;
constexpr std::size_t kKeptErrorText = 16 * 1024;

// Keeps the first bytes written to it and counts the rest away, so that a command that
// repeats a message without end cannot exhaust the memory before the alarm ends it.
class BoundedBuffer : public std::streambuf {
public:
    std::string text;

protected:
    int_type overflow(int_type c) override
    {
        if (c != traits_type::eof() && text.size() < kKeptErrorText)
            text += static_cast<char>(c);
        return traits_type::not_eof(c);
    }
};

struct BoundedRun {
    bool ended = false; // false: killed by the alarm
    int status = -1;
    std::string err;
};

// Runs the tool in a child process under an alarm.
BoundedRun runBounded(const std::vector<std::string>& args)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::alarm(kSecondsToEnd);
        BoundedBuffer errors;
        std::ostream err(&errors);
        std::istringstream in;
        std::ostringstream out;
        const int status = cli::RunCli(args, in, out, err, cli::TerminalFacts{});
        (void)!::write(pipeEnds[1], errors.text.data(), errors.text.size());
        ::_exit(status);
    }
    ::close(pipeEnds[1]);
    BoundedRun run;
    char buffer[4096];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        run.err.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int waitStatus = 0;
    ::waitpid(child, &waitStatus, 0);
    run.ended = WIFEXITED(waitStatus);
    run.status = run.ended ? WEXITSTATUS(waitStatus) : -1;
    return run;
}

// Archives under the key of the empty key text, so that --no-key opens them; small volumes,
// so that records, the comment and both name-block copies cross volume boundaries.
class MissingVolumeTest : public OpenFixture {
protected:
    MissingVolumeTest()
    {
        ZorvCipher cipher;
        KeySet keys(cipher);
        keys.zeroAccumulator();
        keys.FoldKey();
        std::copy(keys.KeyAccumulator().begin(), keys.KeyAccumulator().end(), m_key.begin());
        m_path = archivePath("set.dat");
        ArchiveLayout layout;
        layout.volumeSize = 1'000;
        layout.items = {{kKindTopFolder, "/p/", {}},
                        {kKindFile, "/p/one.bin", RandomBytes(3'000, 1)},
                        {kKindFile, "/p/two.txt", TextBytes(1'500)},
                        {kKindTopFile, "/three.bin", RandomBytes(2'000, 2)}};
        for (int i = 0; i < 40; ++i)
            layout.comment += "a comment long enough to cross a volume\r\n";
        buildArchive(m_path, layout);
        for (int number = 1; fs::exists(m_path + std::to_string(number)); ++number)
            m_volumes.push_back(m_path + std::to_string(number));
        m_volumes.insert(m_volumes.begin(), m_path);
    }

    // The reading commands, each as a script would run it.
    std::vector<std::vector<std::string>> readingCommands() const
    {
        return {{"list", m_path, "--no-key"},
                {"info", m_path, "--no-key"},
                {"verify", m_path, "--no-key"},
                {"extract", m_path, "--no-key", "--to", m_folder.file("out")}};
    }

    void expectEveryCommandEnds(const std::string& what)
    {
        for (const std::vector<std::string>& command : readingCommands()) {
            SCOPED_TRACE(what + ": " + command[0]);
            const BoundedRun run = runBounded(command);
            ASSERT_TRUE(run.ended) << "did not end; it said:\n" << run.err.substr(0, 2'000);
            EXPECT_TRUE(run.status == 1 || run.status == 2) << run.status << "\n" << run.err;
            EXPECT_NE(run.err.find("Error: "), std::string::npos) << run.err;
            EXPECT_EQ(run.err.find("-> Retry"), std::string::npos) << run.err;
            fs::remove_all(m_folder.file("out"));
        }
    }

    std::string m_path;
    std::vector<std::string> m_volumes;
};

TEST_F(MissingVolumeTest, EveryReadingCommandEndsWithEachVolumeMissingInTurn)
{
    ASSERT_GE(m_volumes.size(), 6u) << "the layout must spread over several volumes";
    for (const std::string& volume : m_volumes) {
        const std::string aside = volume + ".aside";
        fs::rename(volume, aside);
        expectEveryCommandEnds("without " + fs::path(volume).filename().string());
        fs::rename(aside, volume);
    }
}

TEST_F(MissingVolumeTest, EveryReadingCommandEndsOnACraftedHeader)
{
    const Bytes original = ReadWholeFile(m_path);
    struct Case {
        const char* what;
        std::int64_t volumeSize; // 0: as written
        std::uint32_t volumeCount;
    };
    for (const Case& c : {Case{"one-byte volumes", 1, 0}, Case{"two billion volumes", 0, 2'000'000'000},
                          Case{"both", 1, 2'000'000'000}}) {
        // Both header copies rewritten under a MAC that matches.
        Bytes file = original;
        const ArchiveCrypto crypto{m_cipher, m_key, m_vector};
        for (std::size_t copy = 0; copy < 2; ++copy) {
            std::uint8_t* at = file.data() + copy * kHeaderCopySize;
            ArchiveHeaderFields fields;
            ASSERT_TRUE(DecryptHeaderCopy(crypto, at, fields));
            if (c.volumeSize != 0)
                fields.volumeSize = c.volumeSize;
            if (c.volumeCount != 0)
                fields.volumeCount = c.volumeCount;
            const Bytes vector(at, at + kVectorSize);
            EncryptHeaderCopy(crypto, vector.data(), fields, at);
        }
        WriteWholeFile(m_path, file);
        expectEveryCommandEnds(c.what);
    }
}

} // namespace
} // namespace zorv::test
