// How create, update and wipe end when not everything could be done: folders another user
// keeps closed, questions that options answered (and -q), and the free space of a small
// drive. The last lines of a run must say what it did and did not do.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>

#include <grp.h>
#include <pwd.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../cli/CliTestSupport.h"

namespace zorv::cli::test {
namespace {

namespace fs = std::filesystem;

// Runs the tool in a child process that has become the user nobody, so that permissions
// hold as they do for an ordinary user; nothing when the child cannot change user.
std::optional<ToolRun> runToolAsNobody(const std::vector<std::string>& args)
{
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr || ::geteuid() != 0)
        return std::nullopt;
    const uid_t uid = nobody->pw_uid;
    const gid_t gid = nobody->pw_gid;
    int ends[2] = {-1, -1};
    if (::pipe(ends) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(99);
        const ToolRun run = runTool(args);
        const std::string report = std::to_string(run.status) + "\n" + run.err;
        std::size_t done = 0;
        while (done < report.size()) {
            const ssize_t written = ::write(ends[1], report.data() + done, report.size() - done);
            if (written <= 0)
                break;
            done += static_cast<std::size_t>(written);
        }
        ::_exit(0);
    }
    ::close(ends[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t got = 0; (got = ::read(ends[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(got));
    ::close(ends[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const std::size_t line = report.find('\n');
    if (line == std::string::npos)
        return std::nullopt;
    ToolRun run;
    run.status = std::stoi(report.substr(0, line));
    run.err = report.substr(line + 1);
    return run;
}

void giveTo(const std::string& path, uid_t uid, gid_t gid, fs::perms mode)
{
    ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
    fs::permissions(path, mode);
}

class UnlistedFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr || ::geteuid() != 0)
            GTEST_SKIP() << "needs root to run the tool as the user nobody";
        m_uid = nobody->pw_uid;
        m_gid = nobody->pw_gid;
        // The test's own folder lets nobody in; nobody owns the work below it.
        fs::permissions(m_folder.path(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
        fs::create_directories(m_folder.file("w/src/open"));
        writeFile(m_folder.file("w/src/open/a.txt"), "for everybody\n");
        fs::create_directories(m_folder.file("w/src/closed"));
        writeFile(m_folder.file("w/src/closed/secret.txt"), "not for nobody\n");
        for (const char* path : {"w", "w/src", "w/src/open", "w/src/open/a.txt"})
            giveTo(m_folder.file(path), m_uid, m_gid, fs::perms::owner_all);
    }

    // The folder as another user's: mode 700, owned by root.
    void closeAsRootsOwn(const std::string& folder) { giveTo(folder, 0, 0, fs::perms::owner_all); }
    // The folder as nobody's own without the read permission (mode 300): its files can be
    // written and removed by name, but nobody can list them.
    void closeWithoutRead(const std::string& folder)
    {
        giveTo(folder + "/secret.txt", m_uid, m_gid, fs::perms::owner_read | fs::perms::owner_write);
        giveTo(folder, m_uid, m_gid, fs::perms::owner_write | fs::perms::owner_exec);
    }

    TemporaryFolder m_folder;
    uid_t m_uid = 0;
    gid_t m_gid = 0;
};

TEST_F(UnlistedFolderTest, CreateNamesAFolderItCannotListAndEndsWithErrors)
{
    const std::string closed = m_folder.file("w/src/closed");
    closeAsRootsOwn(closed);
    const std::string archive = m_folder.file("w/a.dat");
    const std::optional<ToolRun> created = runToolAsNobody({"create", archive, m_folder.file("w/src"), "--no-key"});
    ASSERT_TRUE(created) << "the child could not become nobody";
    EXPECT_EQ(created->status, 1) << created->err;
    EXPECT_TRUE(contains(created->err, "Error: No access in listing folder " + closed +
                                           "/. Files and folders in it were not encrypted\n"))
        << created->err;
    EXPECT_TRUE(contains(created->err, "Encryption proceeded with errors but was finished. Verification of archive "
                                       "successful"))
        << created->err;
    EXPECT_FALSE(contains(created->err, "Encryption and verification of archive successful")) << created->err;

    const ToolRun listed = runTool({"list", archive, "--no-key"});
    EXPECT_TRUE(contains(listed.out, "D\t0\t" + closed + "/\n")) << listed.out;
    EXPECT_TRUE(contains(listed.out, "/open/a.txt\n")) << listed.out;
}

// What could not be listed could not be wiped: neither the wipe after encryption nor a
// plain wipe says it succeeded, and both name the folder that is left.
TEST_F(UnlistedFolderTest, NoWipeReportsSuccessForAFolderItCouldNotList)
{
    const std::string closed = m_folder.file("w/src/closed");
    closeWithoutRead(closed);
    const std::string archive = m_folder.file("w/a.dat");
    const std::string named = "No access in listing folder " + closed + "/. Files in this folder were not wiped";

    const std::optional<ToolRun> created =
        runToolAsNobody({"create", archive, m_folder.file("w/src"), "--no-key", "--wipe-after", "1"});
    ASSERT_TRUE(created) << "the child could not become nobody";
    EXPECT_EQ(created->status, 1) << created->err;
    EXPECT_TRUE(contains(created->err, named)) << created->err;
    EXPECT_TRUE(contains(created->err, "Wiping files proceeded with errors but was finished")) << created->err;
    EXPECT_FALSE(contains(created->err, "Wiping files with 1 round successful")) << created->err;
    EXPECT_FALSE(fs::exists(m_folder.file("w/src/open/a.txt")));
    EXPECT_TRUE(fs::exists(closed + "/secret.txt"));

    const std::optional<ToolRun> wiped = runToolAsNobody({"wipe", "-y", m_folder.file("w/src")});
    ASSERT_TRUE(wiped);
    EXPECT_EQ(wiped->status, 1) << wiped->err;
    EXPECT_TRUE(contains(wiped->err, named)) << wiped->err;
    EXPECT_FALSE(contains(wiped->err, "finished successfully")) << wiped->err;
    EXPECT_TRUE(fs::exists(closed + "/secret.txt"));
}

class QuietRunTest : public ::testing::Test {
protected:
    QuietRunTest()
    {
        fs::create_directories(m_folder.file("src"));
        writeFile(m_folder.file("src/a.txt"), "some text\n");
    }

    TemporaryFolder m_folder;
    std::string m_archive = m_folder.file("a.dat");
};

// -q keeps the questions that options answered off the screen; a question that stopped
// the run is kept, with the line that says nothing was done.
TEST_F(QuietRunTest, QuietShowsOnlyErrorsAndWhatEndedTheRun)
{
    ASSERT_EQ(runTool({"create", m_archive, m_folder.file("src"), "--no-key"}).status, 0);

    const ToolRun replaced = runTool({"create", "-q", "-y", m_archive, m_folder.file("src"), "--no-key"});
    EXPECT_EQ(replaced.status, 0);
    EXPECT_EQ(replaced.err, "");

    const ToolRun wiped =
        runTool({"create", "-q", "-y", m_archive, m_folder.file("src"), "--no-key", "--wipe-after", "1"});
    EXPECT_EQ(wiped.status, 0);
    EXPECT_EQ(wiped.err, "");
    EXPECT_FALSE(fs::exists(m_folder.file("src/a.txt")));

    fs::create_directories(m_folder.file("src"));
    writeFile(m_folder.file("src/b.txt"), "more text\n");
    const ToolRun kept = runTool({"create", "-q", m_archive, m_folder.file("src"), "--no-key"});
    EXPECT_EQ(kept.status, 2);
    EXPECT_EQ(kept.err, "Caution: Archive " + m_archive +
                            " already exists. Replace it with new archive?\n  -> Cancel\n"
                            "zorv-cli: nothing was encrypted and no archive was created: the archive exists (answered "
                            "Cancel; -y replaces it)\n");

    const ToolRun plainWipe = runTool({"wipe", "-q", "-y", m_folder.file("src/b.txt")});
    EXPECT_EQ(plainWipe.status, 0);
    EXPECT_EQ(plainWipe.err, "");
}

// A tmpfs of a chosen size stands for a small drive; skipped where the test may not mount.
class SmallDrive {
public:
    SmallDrive(const std::string& where, const std::string& size) : m_where(where)
    {
        fs::create_directories(where);
        const std::string options = "size=" + size;
        m_mounted = ::mount("tmpfs", where.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    ~SmallDrive()
    {
        if (m_mounted)
            ::umount2(m_where.c_str(), MNT_DETACH);
    }
    SmallDrive(const SmallDrive&) = delete;
    SmallDrive& operator=(const SmallDrive&) = delete;

    bool mounted() const { return m_mounted; }

private:
    std::string m_where;
    bool m_mounted = false;
};

// Little space left after the archive: -y goes on. Too little: -y stops there, with one
// last line that says nothing was written and why, unless --ignore-free-space is given.
TEST(FreeSpaceTest, YesGoesOnWhereTheArchiveFitsAndIgnoreFreeSpaceBeyond)
{
    TemporaryFolder folder;
    fs::create_directories(folder.file("src"));
    writeFile(folder.file("src/big.bin"), pattern(8'000'000, 7));
    writeFile(folder.file("src/small.txt"), "small\n");

    SmallDrive roomy(folder.file("roomy"), "40m");
    if (!roomy.mounted())
        GTEST_SKIP() << "cannot mount a tmpfs here (errno " << errno << ")";
    const std::string fits = folder.file("roomy/a.dat");
    const ToolRun asked = runTool({"create", fits, folder.file("src/big.bin"), "--no-key"});
    EXPECT_EQ(asked.status, 2);
    EXPECT_TRUE(contains(asked.err, "Caution: Little free space on drive " + folder.file("roomy") + ":.")) << asked.err;
    EXPECT_TRUE(asked.err.ends_with("zorv-cli: nothing was encrypted and no archive was created: little free space on "
                                    "the archive's drive (answered Break; -y goes on)\n"))
        << asked.err;
    EXPECT_FALSE(fs::exists(fits));

    const ToolRun created = runTool({"create", "-y", fits, folder.file("src/big.bin"), "--no-key"});
    EXPECT_EQ(created.status, 0) << created.err;
    EXPECT_TRUE(contains(created.err, "  -> Ignore\n")) << created.err;
    const ToolRun updated = runTool({"update", "-y", fits, "--add", folder.file("src/small.txt"), "--no-key"});
    EXPECT_EQ(updated.status, 0) << updated.err;
    EXPECT_TRUE(contains(runTool({"list", fits, "--no-key"}).out, "/small.txt\n"));

    SmallDrive tight(folder.file("tight"), "15m");
    ASSERT_TRUE(tight.mounted());
    const std::string crowded = folder.file("tight/a.dat");
    const ToolRun stopped = runTool({"create", "-y", crowded, folder.file("src/big.bin"), "--no-key"});
    EXPECT_EQ(stopped.status, 2);
    EXPECT_TRUE(contains(stopped.err, "Error: Not enough free space on drive " + folder.file("tight") + ":."))
        << stopped.err;
    EXPECT_TRUE(stopped.err.ends_with("zorv-cli: nothing was encrypted and no archive was created: not enough free "
                                      "space on the archive's drive (answered OK; --ignore-free-space goes on)\n"))
        << stopped.err;
    EXPECT_FALSE(fs::exists(crowded));

    const ToolRun forced =
        runTool({"create", "-q", "--ignore-free-space", crowded, folder.file("src/big.bin"), "--no-key"});
    EXPECT_EQ(forced.status, 0) << forced.err;
    EXPECT_FALSE(contains(forced.err, "  -> ")) << "the answers of options are not repeated\n" << forced.err;
    EXPECT_TRUE(fs::exists(crowded));
}

} // namespace
} // namespace zorv::cli::test
