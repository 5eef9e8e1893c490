// What a write that is killed leaves: an extraction never leaves a partial file under a
// real name, a new archive never replaces the old one before it is verified, and the two
// archives of an update stopped between its renames are found and put back.

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <sstream>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../cli/CliTestSupport.h"

namespace zorv::cli::test {
namespace {

namespace fs = std::filesystem;

// Turning SIGXFSZ into SIGKILL ends the process at the size limit just as an outside kill would.
// runKilledAt also counts only SIGKILL as a kill.
void killedOnFileSizeLimit(int)
{
    ::raise(SIGKILL);
}

// Runs the tool in a child process that is killed (SIGKILL, nothing cleans up) at the
// first write that takes any file past maxFileBytes. True when it was killed.
bool runKilledAt(const std::vector<std::string>& args, rlim_t maxFileBytes)
{
    // In the child, the 60-second alarm ends a hung run with SIGALRM, which runKilledAt does not
    // count as a kill. RLIMIT_FSIZE raises SIGXFSZ at the first write past maxFileBytes. _exit
    // ends a run that finished without being killed and skips the destructors of the copied test
    // process.
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(60);
        ::signal(SIGXFSZ, killedOnFileSizeLimit);
        const rlimit limit{maxFileBytes, maxFileBytes};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        std::istringstream in;
        std::ostringstream out;
        std::ostringstream err;
        ::_exit(RunCli(args, in, out, err, TerminalFacts{}));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A normal exit, at any status, or death by another signal returns false, so the callers'
    // ASSERT_TRUE shows that the limit was really reached.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::vector<std::string> partialFilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
        // Unfinished extracted files carry this prefix instead of their real name.
        if (item.path().filename().string().starts_with(".zorv-partial-"))
            names.push_back(item.path().string());
    }
    return names;
}

// Every file of an archive set by name: the main file and its numbered volumes.
std::map<std::string, std::string> volumesOf(const std::string& base)
{
    std::map<std::string, std::string> volumes;
    const std::string name = fs::path(base).filename().string();
    for (const auto& item : fs::directory_iterator(fs::path(base).parent_path())) {
        const std::string file = item.path().filename().string();
        // find_first_not_of from the end of the base name returns npos only when the rest is empty
        // or all digits. For base a.dat, the files a.dat and a.dat12 are kept, while a.dat.bak and
        // ~~a.dat are not.
        if (file.starts_with(name) && file.find_first_not_of("0123456789", name.size()) == std::string::npos)
            volumes[file] = readFileIfPresent(item.path().string()).value_or("");
    }
    return volumes;
}

class InterruptedWritesTest : public ::testing::Test {
protected:
    InterruptedWritesTest()
    {
        fs::create_directories(m_folder.file("src/docs"));
        fs::create_directories(m_folder.file("src/other"));
        writeFile(m_folder.file("src/docs/big.bin"), m_big);
        writeFile(m_folder.file("src/docs/small.txt"), m_small);
        writeFile(m_folder.file("src/other/new.bin"), m_new);
    }

    TemporaryFolder m_folder;
    std::string m_archive = m_folder.file("a.dat");
    // big.bin is 300,000 bytes and new.bin 400,000, both above every kill limit used below.
    std::string m_big = pattern(300'000, 1);
    std::string m_small = "small\n";
    std::string m_new = pattern(400'000, 2);
};

TEST_F(InterruptedWritesTest, AKilledExtractionLeavesNoPartialFileUnderARealNameAndTheNextRunRemovesIt)
{
    ASSERT_EQ(runTool({"create", m_archive, m_folder.file("src/docs"), "--no-key"}).status, 0);
    // Each limit (1, 40,000 and 299,999 bytes) stops the run before big.bin's 300,000 bytes are
    // done. Neither real name may exist, and exactly one partial file may be left.
    for (const rlim_t killedAt : {rlim_t{1}, rlim_t{40'000}, rlim_t{299'999}}) {
        SCOPED_TRACE("killed at byte " + std::to_string(killedAt));
        const std::string out = m_folder.file("out" + std::to_string(killedAt));
        ASSERT_TRUE(runKilledAt({"extract", m_archive, "--no-key", "-o", out}, killedAt));
        EXPECT_FALSE(fs::exists(out + "/docs/big.bin"));
        EXPECT_FALSE(fs::exists(out + "/docs/small.txt"));
        ASSERT_EQ(partialFilesIn(out + "/docs").size(), 1u);

        // A normal rerun deletes the leftover partial file, reports it, and then extracts both
        // files whole.
        const ToolRun again = runTool({"extract", m_archive, "--no-key", "-o", out});
        EXPECT_EQ(again.status, 0) << again.err;
        EXPECT_TRUE(contains(again.err, "Information: An unfinished decrypted file left in folder " + out +
                                            "/docs by a decryption that was interrupted was deleted"))
            << again.err;
        EXPECT_EQ(readFileIfPresent(out + "/docs/big.bin"), m_big);
        EXPECT_EQ(readFileIfPresent(out + "/docs/small.txt"), m_small);
        EXPECT_TRUE(partialFilesIn(out + "/docs").empty());
    }
}

TEST_F(InterruptedWritesTest, AFileThatCannotBeFinishedLeavesNothingAndAnExistingFileStaysAsItWas)
{
    ASSERT_EQ(runTool({"create", m_archive, m_folder.file("src/docs"), "--no-key", "-v", "100KB"}).status, 0);
    const std::string out = m_folder.file("out");
    fs::create_directories(out + "/docs");
    writeFile(out + "/docs/big.bin", "an older big.bin\n");
    // The volume that holds the middle of big.bin is gone.
    fs::remove(m_archive + "1");
    // -y would allow the overwrite, but big.bin cannot be finished without volume 1. The older
    // big.bin must stay unchanged, and no partial file may be left.
    const ToolRun run = runTool({"extract", m_archive, "--no-key", "-o", out, "-y", "--on-error", "skip"});
    EXPECT_NE(run.status, 0) << run.err;
    EXPECT_EQ(readFileIfPresent(out + "/docs/big.bin"), "an older big.bin\n") << run.err;
    EXPECT_TRUE(partialFilesIn(out + "/docs").empty());
}

TEST_F(InterruptedWritesTest, AKilledCreateLeavesTheOldArchiveAsItWas)
{
    // none writes a single file and 150KB writes a volume set, so both layouts are checked.
    for (const char* volumeSize : {"none", "150KB"}) {
        SCOPED_TRACE(std::string("volume size ") + volumeSize);
        ASSERT_EQ(runTool({"create", m_archive, m_folder.file("src/docs"), "--no-key", "-v", volumeSize, "-y"}).status,
                  0);
        const std::map<std::string, std::string> before = volumesOf(m_archive);
        // The kill comes 100,000 bytes into the new archive of src/other. The old set must be
        // unchanged, byte for byte and volume for volume, while the unfinished ~~a.dat is left
        // behind.
        ASSERT_TRUE(runKilledAt({"create", m_archive, m_folder.file("src/other"), "--no-key", "-v", volumeSize, "-y"},
                                100'000));
        EXPECT_EQ(volumesOf(m_archive), before);
        EXPECT_TRUE(fs::exists(m_folder.file("~~a.dat")));

        // The next create finishes, removes ~~a.dat, and replaces the archive, so only other/
        // extracts.
        const ToolRun created =
            runTool({"create", m_archive, m_folder.file("src/other"), "--no-key", "-v", volumeSize, "-y"});
        ASSERT_EQ(created.status, 0) << created.err;
        EXPECT_FALSE(fs::exists(m_folder.file("~~a.dat")));
        const std::string out = m_folder.file(std::string("out-") + volumeSize);
        ASSERT_EQ(runTool({"extract", m_archive, "--no-key", "-o", out}).status, 0);
        EXPECT_EQ(readFileIfPresent(out + "/other/new.bin"), m_new);
        EXPECT_FALSE(fs::exists(out + "/docs"));
    }
}

// The state an update leaves when it stops after the old archive got its "~" name and
// before the new one got the archive's name.
TEST_F(InterruptedWritesTest, EveryCommandNamesTheArchivesOfAnInterruptedUpdateAndUpdatePutsItBack)
{
    const std::string saved = m_folder.file("~a.dat");
    const std::string updated = m_folder.file("~~a.dat");
    // Builds the interrupted-update state directly: ~a.dat holds docs, ~~a.dat holds other, and
    // a.dat does not exist.
    ASSERT_EQ(runTool({"create", saved, m_folder.file("src/docs"), "--no-key"}).status, 0);
    ASSERT_EQ(runTool({"create", updated, m_folder.file("src/other"), "--no-key"}).status, 0);
    const std::string finding = "Archive " + m_archive + " does not exist, but its update was interrupted: " + updated +
                                " is the updated archive and " + saved + " the archive from BEFORE update";

    // Every command, update without -y included, stops with 2, names both archives, and does not
    // create a.dat.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"list", m_archive, "--no-key"},
          {"info", m_archive, "--no-key"},
          {"verify", m_archive, "--no-key"},
          {"extract", m_archive, "--no-key", "-o", m_folder.file("out")},
          {"update", m_archive, "--no-key", "--add", m_folder.file("src/docs/small.txt")}}) {
        SCOPED_TRACE(command.front());
        const ToolRun run = runTool(command);
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(contains(run.err, finding)) << run.err;
        EXPECT_FALSE(fs::exists(m_archive));
    }

    // With -y, update puts the updated archive back under a.dat and then adds small.txt. The
    // extraction shows new.bin from ~~a.dat together with small.txt.
    const ToolRun put = runTool({"update", m_archive, "--no-key", "--add", m_folder.file("src/docs/small.txt"), "-y"});
    EXPECT_EQ(put.status, 0) << put.err;
    EXPECT_FALSE(fs::exists(updated));
    const std::string out = m_folder.file("out");
    ASSERT_EQ(runTool({"extract", m_archive, "--no-key", "-o", out}).status, 0);
    EXPECT_EQ(readFileIfPresent(out + "/other/new.bin"), m_new);
    EXPECT_EQ(readFileIfPresent(out + "/small.txt"), m_small);
}

} // namespace
} // namespace zorv::cli::test
