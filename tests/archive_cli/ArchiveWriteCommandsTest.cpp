/*
 * Drives the command-line tool end to end through runTool on a temporary tree of files and checks
 * that create and update make archives that verify and extract back to the same bytes. The fixture
 * builds the source tree and writes a sealed stub before each test. expectExtracted runs verify,
 * then extract into a fresh numbered out folder, and compares each listed file. A parameterized
 * suite covers all sixteen combinations of compression, splitting into volumes, a comment and the
 * self-decrypting form. The other tests cover a missing or damaged stub, updates in place and to
 * another name, and usage errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <tuple>

#include "../cli/CliTestSupport.h"

namespace zorv::cli::test {
namespace {

namespace fs = std::filesystem;

class ArchiveWriteCommandsTest : public ::testing::Test {
protected:
    // The tree holds an empty folder (hollow) and a zero-length file, so every layout must carry
    // both. note.txt sits beside docs, so create is given two top-level inputs.
    ArchiveWriteCommandsTest()
    {
        fs::create_directories(m_folder.file("src/docs/sub"));
        fs::create_directories(m_folder.file("src/docs/hollow"));
        writeFile(m_folder.file("src/docs/a.bin"), m_a);
        writeFile(m_folder.file("src/docs/sub/b.txt"), m_b);
        writeFile(m_folder.file("src/docs/empty.txt"), "");
        writeFile(m_folder.file("src/note.txt"), m_note);
        // Tests that need a damaged stub overwrite this file at m_stub.
        writeFile(m_stub, sealedStub(5));
    }

    ToolRun run(std::vector<std::string> args) { return runTool(args); }

    // Verify is a non-fatal check, but extract is fatal because the comparisons need its output.
    // m_outs numbers the out folders from out1 per test, and
    // UpdateAddsOverwritesAndRemovesUnderTheSameName relies on its first call using out1.
    void expectExtracted(const std::string& archive, const std::map<std::string, std::string>& files)
    {
        const std::string out = m_folder.file("out" + std::to_string(++m_outs));
        const ToolRun verified = run({"verify", archive, "--no-key"});
        EXPECT_EQ(verified.status, 0) << verified.err;
        const ToolRun extracted = run({"extract", archive, "--no-key", "-o", out});
        ASSERT_EQ(extracted.status, 0) << extracted.err;
        // A file missing from the output gives an empty optional and fails the comparison, so each
        // listed file must exist.
        for (const auto& [path, content] : files)
            EXPECT_EQ(readFileIfPresent(out + "/" + path), content) << path;
    }

    // Declared before the members below because their initializers call m_folder.file, and members
    // are initialized in declaration order.
    TemporaryFolder m_folder;
    std::string m_stub = m_folder.file("stub.bin");
    // At 250,000 bytes this file is larger than the 100KB volume size used for standard split
    // archives, so it crosses volume boundaries.
    std::string m_a = pattern(250'000, 1);
    std::string m_b = std::string(80'000, 'b');
    // The CRLF ending checks that line endings are stored and restored unchanged.
    std::string m_note = "a note\r\n";
    int m_outs = 0;
};

// Parameters in order: compress, split, comment, self-decrypting.
class CreateLayoutTest : public ArchiveWriteCommandsTest,
                         public ::testing::WithParamInterface<std::tuple<bool, bool, bool, bool>> {};

TEST_P(CreateLayoutTest, CreatedArchiveVerifiesAndExtractsIdentically)
{
    const auto [compress, split, comment, selfDecrypting] = GetParam();
    // The .exe name alone selects the self-decrypting form; no --sfx is passed here.
    const std::string archive = m_folder.file(selfDecrypting ? "a.exe" : "a.dat");
    std::vector<std::string> args = {
        "create", archive, m_folder.file("src/docs"), m_folder.file("src/note.txt"), "--no-key", "--stub", m_stub};
    if (compress)
        args.push_back("-c");
    if (split) {
        args.push_back("-v");
        args.push_back(selfDecrypting ? "0.9MB" : "100KB");
    }
    if (comment) {
        args.push_back("--comment");
        args.push_back("for the files");
    }
    const ToolRun created = run(args);
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_TRUE(contains(created.err, "Encryption and verification of archive successful")) << created.err;
    // A split archive has a first extra volume named archive + "1", and an unsplit one must have
    // none.
    EXPECT_EQ(fs::exists(archive + "1"), split);
    expectExtracted(archive,
                    {{"docs/a.bin", m_a}, {"docs/sub/b.txt", m_b}, {"docs/empty.txt", ""}, {"note.txt", m_note}});
    if (comment) {
        const ToolRun info = run({"info", archive, "--no-key"});
        EXPECT_TRUE(contains(info.out, "for the files")) << info.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CreateLayoutTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(), ::testing::Bool(),
                                            ::testing::Bool()));

// Clearing ZORV_STUB makes sure only the missing --stub is left, so create must fail with status 2
// and write no file.
TEST_F(ArchiveWriteCommandsTest, SelfDecryptingWithoutStubFailsClearly)
{
    ::unsetenv("ZORV_STUB");
    const ToolRun created = run({"create", m_folder.file("a.exe"), m_folder.file("src/note.txt"), "--no-key"});
    EXPECT_EQ(created.status, 2);
    EXPECT_TRUE(contains(created.err, "--stub FILE or ZORV_STUB")) << created.err;
    EXPECT_FALSE(fs::exists(m_folder.file("a.exe")));
}

// A damaged stub is never copied: the archive is refused before anything is written, and an
// older archive of the same name stays as it was.
TEST_F(ArchiveWriteCommandsTest, ADamagedStubIsRefusedBeforeAnythingIsWritten)
{
    const std::string archive = m_folder.file("a.exe");
    writeFile(archive, "an older file of that name");
    for (const std::size_t at : {std::size_t{24}, std::size_t{64}, std::size_t{300}, std::size_t{745'000}}) {
        std::string stub = sealedStub(5);
        // XOR with 0x04 flips a single bit at each of four offsets, so the stub keeps its length
        // and only its content differs.
        stub[at] = static_cast<char>(stub[at] ^ 0x04);
        writeFile(m_stub, stub);
        const ToolRun created = run({"create", archive, m_folder.file("src/note.txt"), "--no-key", "--stub", m_stub});
        EXPECT_EQ(created.status, 2) << at;
        EXPECT_EQ(created.err, "zorv-cli: MAC: Error - The decrypting program for self-decrypting archives in file " +
                                   m_stub +
                                   " was corrupted. Self-decrypting archive was not created. To be sure the "
                                   "application works correctly, reinstall it.\n")
            << at;
        EXPECT_EQ(readFileIfPresent(archive), "an older file of that name") << at;
    }
}

TEST_F(ArchiveWriteCommandsTest, UpdateAddsOverwritesAndRemovesUnderTheSameName)
{
    const std::string archive = m_folder.file("a.dat");
    // A plain number is accepted as the volume size here, alongside the unit forms used elsewhere.
    ASSERT_EQ(run({"create", archive, m_folder.file("src/docs"), m_folder.file("src/note.txt"), "--no-key", "-c", "-v",
                   "150000"})
                  .status,
              0);
    const std::string added = pattern(30'000, 8);
    writeFile(m_folder.file("src/extra.bin"), added);
    writeFile(m_folder.file("src/note.txt"), "a new note");
    const ToolRun updated = run({"update", archive, "--no-key", "--add", m_folder.file("src/extra.bin"), "--overwrite",
                                 m_folder.file("src/note.txt"), "--remove", m_folder.file("src/docs/sub")});
    ASSERT_EQ(updated.status, 0) << updated.err;
    EXPECT_TRUE(contains(updated.err, "Updating and verification of archive successful")) << updated.err;
    // Neither ~ name may remain after a successful update.
    EXPECT_FALSE(fs::exists(m_folder.file("~a.dat")));
    EXPECT_FALSE(fs::exists(m_folder.file("~~a.dat")));
    expectExtracted(archive, {{"docs/a.bin", m_a}, {"extra.bin", added}, {"note.txt", "a new note"}});
    // out1 is the folder the expectExtracted call above wrote to.
    EXPECT_FALSE(fs::exists(m_folder.file("out1/docs/sub/b.txt")));
}

TEST_F(ArchiveWriteCommandsTest, UpdateToAnotherNameKeepsTheOldArchiveAndConverts)
{
    const std::string archive = m_folder.file("a.dat");
    ASSERT_EQ(run({"create", archive, m_folder.file("src/note.txt"), "--no-key"}).status, 0);
    const std::string before = readFileIfPresent(archive).value();
    const std::string copy = m_folder.file("b.exe");
    const ToolRun updated = run(
        {"update", archive, "--no-key", "--to", copy, "--sfx", "--stub", m_stub, "--add", m_folder.file("src/docs")});
    ASSERT_EQ(updated.status, 0) << updated.err;
    EXPECT_EQ(readFileIfPresent(archive).value(), before);
    expectExtracted(copy, {{"note.txt", m_note}, {"docs/sub/b.txt", m_b}});

    // And back to a standard archive under the same base name.
    ASSERT_EQ(run({"update", copy, "--no-key", "--no-sfx"}).status, 0);
    // --no-sfx on b.exe writes b.dat and removes b.exe. docs/a.bin is present because the earlier
    // --add took all of src/docs.
    EXPECT_FALSE(fs::exists(copy));
    expectExtracted(m_folder.file("b.dat"), {{"note.txt", m_note}, {"docs/a.bin", m_a}});
}

TEST_F(ArchiveWriteCommandsTest, UsageErrors)
{
    // The cases are: no input paths, a volume size that is not a number, --wipe-after 0, and no
    // key option. Each ends with status 64, and none may leave a.dat behind.
    EXPECT_EQ(run({"create", m_folder.file("a.dat"), "--no-key"}).status, 64);
    EXPECT_EQ(run({"create", m_folder.file("a.dat"), m_folder.file("src"), "--no-key", "-v", "ten"}).status, 64);
    EXPECT_EQ(run({"create", m_folder.file("a.dat"), m_folder.file("src"), "--no-key", "--wipe-after", "0"}).status,
              64);
    EXPECT_EQ(run({"create", m_folder.file("a.dat"), m_folder.file("src")}).status, 64);
    EXPECT_FALSE(fs::exists(m_folder.file("a.dat")));
}

} // namespace
} // namespace zorv::cli::test
