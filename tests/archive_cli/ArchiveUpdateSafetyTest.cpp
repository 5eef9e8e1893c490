// create and update when things go wrong: a full disk in the middle of an update, a
// temporary archive left by an update that was killed, items a folder walk leaves out.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <map>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "../cli/CliTestSupport.h"
#include "platform/FaultInjection.h"

namespace zorv::cli::test {
namespace {

namespace fs = std::filesystem;

// Sources are src/docs with a large and a small file. src/extra.txt lies outside docs and is what
// the updates add.
class ArchiveUpdateSafetyTest : public ::testing::Test {
protected:
    ArchiveUpdateSafetyTest()
    {
        fs::create_directories(m_folder.file("src/docs"));
        writeFile(m_folder.file("src/docs/big.bin"), m_big);
        writeFile(m_folder.file("src/docs/small.txt"), m_small);
        writeFile(m_folder.file("src/extra.txt"), m_extra);
    }

    // Only src/docs is archived, so entries are stored as docs/big.bin and docs/small.txt.
    void createArchive()
    {
        const ToolRun created = runTool({"create", m_archive, m_folder.file("src/docs"), "--no-key"});
        ASSERT_EQ(created.status, 0) << created.err;
    }

    // The files extracted from archive, by their path below the extraction folder; empty
    // when the archive does not extract cleanly.
    std::map<std::string, std::string> extracted(const std::string& archive)
    {
        // The counter gives each extraction its own folder, and the folder is removed afterwards.
        const std::string out = m_folder.file("out" + std::to_string(++m_outs));
        const ToolRun run = runTool({"extract", archive, "--no-key", "-o", out});
        std::map<std::string, std::string> files;
        // A failed extraction yields an empty map, which no check treats as holding the entries.
        if (run.status != 0)
            return files;
        for (const auto& item : fs::recursive_directory_iterator(out)) {
            if (item.is_regular_file())
                files[fs::relative(item.path(), out).string()] = readFileIfPresent(item.path().string()).value_or("");
        }
        fs::remove_all(out);
        return files;
    }

    bool holdsTheOldEntries(const std::string& archive)
    {
        const std::map<std::string, std::string> files = extracted(archive);
        const auto big = files.find("docs/big.bin");
        const auto small = files.find("docs/small.txt");
        // Both old entries must be present with their exact contents.
        return big != files.end() && big->second == m_big && small != files.end() && small->second == m_small;
    }

    void removeEverythingButSources()
    {
        for (const auto& item : fs::directory_iterator(m_folder.path())) {
            const std::string name = item.path().filename().string();
            // Keeps the sources, config and the untouched copy. It removes the archive, any ~a.dat
            // kept by a failed update and extraction folders.
            if (name != "src" && name != "config" && name != "pristine.dat")
                fs::remove_all(item.path());
        }
    }

    TemporaryFolder m_folder;
    std::string m_archive = m_folder.file("a.dat");
    std::string m_big = pattern(600'000, 1);
    std::string m_small = "small and precious\n";
    std::string m_extra = pattern(2'000, 2);
    int m_outs = 0;
};

// Every write of an update fails in turn, as on a disk that runs full. Whatever is answered
// automatically, the entries already archived stay somewhere the tool names: in the archive
// itself, or in the archive from before the update, kept.
TEST_F(ArchiveUpdateSafetyTest, AFullDiskNeverCostsArchivedEntries)
{
    createArchive();
    fs::copy_file(m_archive, m_folder.file("pristine.dat"));
    std::uint64_t writes = 0;
    {
        // A counting run first measures how many writes a successful update makes; each of those
        // writes is then made to fail in turn.
        FaultGuard counting;
        ASSERT_EQ(runTool({"update", m_archive, "--no-key", "--add", m_folder.file("src/extra.txt")}).status, 0);
        writes = fileOperationCount(FileOperation::Write);
    }
    ASSERT_GT(writes, 3u);

    int copyFailures = 0;
    // The two answer sets differ in length, which is how the trace below tells them apart.
    for (const std::vector<std::string>& answers :
         {std::vector<std::string>{"--on-error", "skip"}, std::vector<std::string>{"-y", "--on-error", "skip"}}) {
        for (std::uint64_t failing = 1; failing <= writes; ++failing) {
            SCOPED_TRACE(answers.size() == 2 ? "--on-error skip" : "-y --on-error skip");
            SCOPED_TRACE("write " + std::to_string(failing) + " fails");
            removeEverythingButSources();
            // Every run starts from the untouched archive.
            fs::copy_file(m_folder.file("pristine.dat"), m_archive);
            std::vector<std::string> args = {"update", m_archive, "--no-key", "--add", m_folder.file("src/extra.txt")};
            args.insert(args.end(), answers.begin(), answers.end());
            ToolRun run;
            {
                FaultGuard full(FileOperation::Write, failing, ENOSPC);
                run = runTool(args);
            }
            // Counts runs where the failing write hit the copy of an entry that was already
            // archived.
            if (contains(run.err, "Do you accept to lose this file?"))
                ++copyFailures;
            const std::string kept = m_folder.file("~a.dat");
            const bool inArchive = holdsTheOldEntries(m_archive);
            // A kept archive counts only if the error output names it.
            const bool inKept = contains(run.err, kept) && holdsTheOldEntries(kept);
            EXPECT_TRUE(inArchive || inKept) << run.err;
            if (run.status != 0) {
                // If the update failed, any ~a.dat left behind must be named in the error output
                // and still hold the old entries.
                EXPECT_TRUE(inKept || !fs::exists(kept)) << "an old archive that is kept is named\n" << run.err;
            }
        }
    }
    EXPECT_GT(copyFailures, 0) << "some write must hit the copy of an archived entry";
}

TEST_F(ArchiveUpdateSafetyTest, LosingArchivedEntriesNeedsItsOwnOptionAndKeepsTheOldArchive)
{
    createArchive();
    fs::copy_file(m_archive, m_folder.file("pristine.dat"));
    // The first write that fails while an archived entry is copied.
    for (std::uint64_t failing = 1; failing < 200; ++failing) {
        removeEverythingButSources();
        fs::copy_file(m_folder.file("pristine.dat"), m_archive);
        ToolRun run;
        {
            FaultGuard full(FileOperation::Write, failing, ENOSPC);
            run = runTool(
                {"update", m_archive, "--no-key", "--add", m_folder.file("src/extra.txt"), "--accept-entry-loss"});
        }
        if (!contains(run.err, "Do you accept to lose this file?"))
            continue;
        EXPECT_EQ(run.status, 1) << run.err;
        const std::string kept = m_folder.file("~a.dat");
        EXPECT_TRUE(contains(run.err, "zorv-cli: the archive from before the update is kept as " + kept)) << run.err;
        EXPECT_TRUE(holdsTheOldEntries(kept));
        // The added file was given by its own path, so it sits at the top of the extraction,
        // beside docs.
        EXPECT_EQ(extracted(m_archive).count("extra.txt"), 1u);
        return;
    }
    FAIL() << "no write hit the copy of an archived entry";
}

TEST_F(ArchiveUpdateSafetyTest, AStaleTemporaryArchiveStopsUpdateUnlessYesRemovesIt)
{
    createArchive();
    // An update killed after it had begun its temporary archive (two volumes of it).
    writeFile(m_folder.file("~~a.dat"), "half of an archive");
    writeFile(m_folder.file("~~a.dat1"), "and more");

    const ToolRun stopped = runTool({"update", m_archive, "--no-key", "--add", m_folder.file("src/extra.txt")});
    // The update stops before doing anything, and it names the leftover and the option that would
    // remove it.
    EXPECT_EQ(stopped.status, 2);
    EXPECT_TRUE(contains(stopped.err, m_folder.file("~~a.dat"))) << stopped.err;
    EXPECT_TRUE(contains(stopped.err, "-y")) << "the message says how to go on\n" << stopped.err;
    EXPECT_TRUE(fs::exists(m_folder.file("~~a.dat")));
    EXPECT_EQ(extracted(m_archive).count("extra.txt"), 0u);

    const ToolRun updated = runTool({"update", m_archive, "--no-key", "--add", m_folder.file("src/extra.txt"), "-y"});
    EXPECT_EQ(updated.status, 0) << updated.err;
    EXPECT_FALSE(fs::exists(m_folder.file("~~a.dat")));
    // With -y both leftover volumes go, and the update then completes with the old entries kept.
    EXPECT_FALSE(fs::exists(m_folder.file("~~a.dat1")));
    EXPECT_EQ(extracted(m_archive).count("extra.txt"), 1u);
    EXPECT_TRUE(holdsTheOldEntries(m_archive));
}

TEST_F(ArchiveUpdateSafetyTest, CreateNamesWhatItLeavesOutOfAFolder)
{
    const std::string docs = m_folder.file("src/docs");
    // A fifo, a dangling link, a link back up to src and a listening socket are all items the
    // folder walk must leave out.
    ASSERT_EQ(::mkfifo((docs + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::symlink(m_folder.file("nowhere").c_str(), (docs + "/dangling").c_str()), 0);
    ASSERT_EQ(::symlink(m_folder.file("src").c_str(), (docs + "/up").c_str()), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(listening, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketPath = docs + "/socket";
    // The path must fit into sun_path with room for a terminator.
    ASSERT_LT(socketPath.size(), sizeof address.sun_path);
    // No terminator is copied: the zero-initialised address supplies it.
    socketPath.copy(address.sun_path, socketPath.size());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    const ToolRun created = runTool({"create", m_archive, docs, "--no-key"});
    ::close(listening);
    EXPECT_EQ(created.status, 0) << created.err;
    for (const char* name : {"/pipe", "/dangling", "/up", "/socket"})
        EXPECT_TRUE(contains(created.err, "zorv-cli: left out " + docs + name + ": ")) << name << "\n" << created.err;
    const ToolRun listed = runTool({"list", m_archive, "--no-key"});
    // Only the folder and its two regular files are archived, and the folder's size is the sum of
    // theirs.
    EXPECT_EQ(listed.out, "D\t" + std::to_string(m_big.size() + m_small.size()) + "\t" + docs + "/\nF\t" +
                              std::to_string(m_big.size()) + "\t" + docs + "/big.bin\nF\t" +
                              std::to_string(m_small.size()) + "\t" + docs + "/small.txt\n");
}

} // namespace
} // namespace zorv::cli::test
