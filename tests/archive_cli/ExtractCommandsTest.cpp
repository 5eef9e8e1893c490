/*
 * Calls cli::RunCli in process with in-memory streams against archives made by buildArchive from
 * an ArchiveLayout, then checks exit statuses, messages and what lands on disk. The fixture's
 * archive stores absolute names under m_base, a folder that is never created. That lets the tests
 * tell verify and -o extraction apart from --original extraction by whether m_base appears. The
 * tests cover overwrite decisions, entry selection by exact bytes or escaped forms, safe printing
 * of control bytes in list, JSON and error output, removal of files that fail authentication, the
 * permissions given to extracted files, and usage errors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <utility>

#include <sys/stat.h>

#include "ArchiveBuilder.h"
#include "ScopedUmask.h"
#include "cli/CliMain.h"
#include "interaction/PrintableText.h"
#include "keys/KeySet.h"
#include "platform/FileSystem.h"

namespace zorv::test {
namespace {

// Archives made under the key of the empty key text, so that --no-key opens them.
class ExtractCommandsTest : public OpenFixture {
protected:
    ExtractCommandsTest()
    {
        ZorvCipher cipher;
        KeySet keys(cipher);
        keys.zeroAccumulator();
        keys.FoldKey(); // the empty key text, as --no-key gives it
        // The accumulator is cleared before the fold, and its result is copied into m_key before
        // buildArchive runs.
        std::copy(keys.KeyAccumulator().begin(), keys.KeyAccumulator().end(), m_key.begin());
        m_base = m_folder.file("orig");
        m_path = archivePath("a.dat");
        ArchiveLayout layout;
        layout.compressed = true;
        // Folder names end in '/', and each folder comes before the entries inside it. Top kinds
        // mark the items given at the top level, which -o extraction lays out as docs/... and
        // note.txt.
        layout.items = {{kKindTopFolder, m_base + "/docs/", {}},
                        {kKindFolder, m_base + "/docs/sub/", {}},
                        {kKindFile, m_base + "/docs/sub/b.txt", TextBytes(70'000)},
                        {kKindFile, m_base + "/docs/c.txt", TextBytes(500)},
                        {kKindTopFile, m_base + "/note.txt", TextBytes(100)}};
        buildArchive(m_path, layout);
    }

    // Each call gets fresh streams and clears m_err, so a check sees only the messages of the last
    // call. Standard output is discarded.
    int cli(std::vector<std::string> args)
    {
        std::istringstream in;
        std::ostringstream out;
        m_err.str("");
        return cli::RunCli(args, in, out, m_err, cli::TerminalFacts{});
    }

    std::string m_base;
    std::string m_path;
    std::ostringstream m_err;
};

TEST_F(ExtractCommandsTest, VerifyWritesNothing)
{
    EXPECT_EQ(cli({"verify", m_path, "--no-key"}), 0) << m_err.str();
    EXPECT_NE(m_err.str().find("MAC: OK - Decryption finished successfully"), std::string::npos) << m_err.str();
    // Verify must decrypt and authenticate without writing anything, so m_base must still not
    // exist.
    EXPECT_FALSE(pathExists(m_base));
}

TEST_F(ExtractCommandsTest, ExtractToFolderAndOriginal)
{
    const std::string out = m_folder.file("out");
    EXPECT_EQ(cli({"extract", m_path, "--no-key", "-o", out}), 0) << m_err.str();
    EXPECT_EQ(ReadWholeFile(out + "/docs/sub/b.txt"), TextBytes(70'000));
    EXPECT_EQ(ReadWholeFile(out + "/note.txt"), TextBytes(100));

    // Again: the existing files stop a script unless an option decides.
    EXPECT_EQ(cli({"extract", m_path, "--no-key", "--to", out}), 2) << m_err.str();
    EXPECT_EQ(cli({"extract", m_path, "--no-key", "--to", out, "--on-error", "skip"}), 1) << m_err.str();
    EXPECT_EQ(cli({"extract", m_path, "--no-key", "--to", out, "--yes"}), 0) << m_err.str();

    // --original writes back to the stored absolute names under m_base.
    EXPECT_EQ(cli({"extract", m_path, "--no-key", "--original"}), 0) << m_err.str();
    EXPECT_EQ(ReadWholeFile(m_base + "/docs/c.txt"), TextBytes(500));
}

// An archive written while sub-chunks were compressed with zlib at level 9 (see
// tests/data/README.md) still verifies and extracts to its exact content.
TEST_F(ExtractCommandsTest, ArchiveOfZlibLevel9SubChunksStillOpens)
{
    const char* fromEnvironment = std::getenv("ZORV_TEST_DATA");
    // ZORV_TEST_DATA, when set, overrides the data folder compiled in.
    const std::string data = fromEnvironment != nullptr ? fromEnvironment : ZORV_TEST_DATA_DIR;
    const Bytes archived = ReadWholeFile(data + "/compressed-zlib9.zorv");
    ASSERT_FALSE(archived.empty());
    const std::string old = archivePath("old.zorv");
    WriteWholeFile(old, archived);

    // The loops rebuild the expected content: 3000 numbered lines, and a note.bin of 1024 bytes
    // running 0 to 255 four times.
    std::string lines;
    for (int i = 0; i < 3000; ++i)
        lines += "line " + std::to_string(i) + " of the fixture\n";
    Bytes note;
    for (int round = 0; round < 4; ++round)
        for (int byte = 0; byte < 256; ++byte)
            note.push_back(static_cast<std::uint8_t>(byte));

    EXPECT_EQ(cli({"verify", old, "--no-key"}), 0) << m_err.str();
    const std::string out = m_folder.file("old-out");
    ASSERT_EQ(cli({"extract", old, "--no-key", "-o", out}), 0) << m_err.str();
    EXPECT_EQ(ReadWholeFile(out + "/docs/lines.txt"), Bytes(lines.begin(), lines.end()));
    EXPECT_EQ(ReadWholeFile(out + "/docs/small.txt"), Bytes({'s', 'm', 'a', 'l', 'l', '\n'}));
    EXPECT_TRUE(ReadWholeFile(out + "/docs/empty.txt").empty());
    // This pathExists check makes sure the empty file was created, not just read back as empty.
    EXPECT_TRUE(pathExists(out + "/docs/empty.txt"));
    EXPECT_EQ(ReadWholeFile(out + "/note.bin"), note);
}

TEST_F(ExtractCommandsTest, EntriesSelectWhatIsExtracted)
{
    const std::string out = m_folder.file("out");
    // An entry naming a folder selects that folder and what is inside it. The output keeps the
    // docs/sub path below out, and the sibling file and top file are left out.
    EXPECT_EQ(cli({"extract", m_path, m_base + "/docs/sub", "--no-key", "-o", out}), 0) << m_err.str();
    EXPECT_EQ(ReadWholeFile(out + "/docs/sub/b.txt"), TextBytes(70'000));
    EXPECT_FALSE(pathExists(out + "/docs/c.txt"));
    EXPECT_FALSE(pathExists(out + "/note.txt"));

    // An ENTRY that matches nothing stops with status 2 and says so.
    EXPECT_EQ(cli({"verify", m_path, m_base + "/nothing", "--no-key"}), 2);
    EXPECT_NE(m_err.str().find("no entry"), std::string::npos);
}

TEST_F(ExtractCommandsTest, BackslashIsPartOfANameInPathsOfThisSystem)
{
    const std::string odd = archivePath("odd.dat");
    ArchiveLayout layout;
    layout.items = {{kKindTopFile, m_base + "/odd\\", TextBytes(10)},
                    {kKindTopFile, m_base + "/odd\\x", TextBytes(20)}};
    buildArchive(odd, layout);
    const std::string out = m_folder.file("out");
    EXPECT_EQ(cli({"extract", odd, m_base + "/odd\\", "--no-key", "-o", out}), 0) << m_err.str();
    EXPECT_EQ(ReadWholeFile(out + "/odd\\"), TextBytes(10));
    EXPECT_FALSE(pathExists(out + "/odd\\x"));
}

TEST_F(ExtractCommandsTest, StoredNamesArePrintedSafelyAndReadBack)
{
    const std::string crafted = archivePath("crafted.dat");
    const std::string newline = m_base + "/two\nlines.txt";
    const std::string escape = m_base + "/\x1b]0;owned\x07\x1b[2J.txt";
    const std::string latin1 = m_base + "/caf\xe9.txt";
    ArchiveLayout layout;
    layout.items = {{kKindTopFile, newline, TextBytes(10)},
                    {kKindTopFile, escape, TextBytes(20)},
                    {kKindTopFile, latin1, TextBytes(30)}};
    const WrittenArchive written = buildArchive(crafted, layout);

    std::istringstream in;
    std::ostringstream listed;
    ASSERT_EQ(cli::RunCli({"list", crafted, "--no-key"}, in, listed, m_err, cli::TerminalFacts{}), 0) << m_err.str();
    // Plain list prints kind, size and name separated by tabs. A newline or escape byte there
    // becomes \xHH, while the Latin-1 byte 0xE9 goes out unchanged.
    EXPECT_EQ(listed.str(), "F\t10\t" + m_base + "/two\\x0alines.txt\n" + "F\t20\t" + m_base +
                                "/\\x1b]0;owned\\x07\\x1b[2J.txt\n" + "F\t30\t" + latin1 + "\n");

    std::ostringstream json;
    ASSERT_EQ(cli::RunCli({"list", "--json", crafted, "--no-key"}, in, json, m_err, cli::TerminalFacts{}), 0);
    // JSON output may hold only printable ASCII and newlines. The 0xE9 byte appears as caf\\xe9,
    // which is JSON's escaped backslash followed by xe9.
    for (const char c : json.str())
        EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7f)) << "raw byte " << int(static_cast<unsigned char>(c));
    EXPECT_NE(json.str().find("\"path\": \"" + m_base + "/caf\\\\xe9.txt\""), std::string::npos) << json.str();
    EXPECT_NE(json.str().find("/two\\\\x0alines.txt"), std::string::npos) << json.str();

    // The names as printed select the entries they stand for, with --escaped.
    const std::string out = m_folder.file("out");
    // With --escaped the two list forms select the Latin-1 and the newline files. The escape-named
    // file, not asked for, must not appear.
    EXPECT_EQ(cli({"extract", crafted, "--no-key", "--escaped", "-o", out, m_base + "/caf\\xe9.txt",
                   m_base + "/two\\x0alines.txt"}),
              0)
        << m_err.str();
    EXPECT_EQ(ReadWholeFile(out + "/caf\xe9.txt"), TextBytes(30));
    EXPECT_EQ(ReadWholeFile(out + "/two\nlines.txt"), TextBytes(10));
    EXPECT_FALSE(pathExists(out + "/\x1b]0;owned\x07\x1b[2J.txt"));

    // A message about the crafted name cannot drive the terminal either.
    FlipByte(crafted, written.records[1].offset + 30);
    EXPECT_EQ(cli({"verify", crafted, "--no-key", "--on-error", "skip"}), 1);
    EXPECT_EQ(m_err.str().find('\x1b'), std::string::npos) << m_err.str();
    EXPECT_NE(m_err.str().find("\\x1b]0;owned\\x07\\x1b[2J.txt"), std::string::npos) << m_err.str();
}

TEST_F(ExtractCommandsTest, FilesThatFailAuthenticationOrDecompressionAreRemoved)
{
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "stored");
        const std::string damaged = archivePath(compressed ? "damaged-c.dat" : "damaged.dat");
        ArchiveLayout layout;
        layout.compressed = compressed;
        layout.items = {{kKindTopFile, m_base + "/bad.txt", TextBytes(5'000)},
                        {kKindTopFile, m_base + "/good.txt", TextBytes(300)}};
        const WrittenArchive written = buildArchive(damaged, layout);
        // Flipping byte 100 of the first record damages bad.txt. Under skip the run ends with 1,
        // bad.txt is deleted with a message, and good.txt still comes out whole.
        FlipByte(damaged, written.records[0].offset + 100);

        const std::string out = m_folder.file(compressed ? "out-c" : "out");
        EXPECT_EQ(cli({"extract", damaged, "--no-key", "-o", out, "--on-error", "skip"}), 1) << m_err.str();
        EXPECT_FALSE(pathExists(out + "/bad.txt"));
        EXPECT_EQ(ReadWholeFile(out + "/good.txt"), TextBytes(300));
        EXPECT_NE(m_err.str().find("zorv-cli: removed " + out + "/bad.txt: it did not decrypt and authenticate"),
                  std::string::npos)
            << m_err.str();
    }
}

// The archive keeps no permissions and its content was secret: under the usual umask 022 the
// files and folders made come back for their owner alone, no execute permission restored, a
// read-only file without write permission. --mode umask gives what the umask allows instead.
TEST_F(ExtractCommandsTest, ExtractedFilesAreTheOwnersAloneUnlessModeUmask)
{
    // The umask is fixed at 022 for the test. The source modes are set with chmod because the
    // umask would reduce the modes given at creation.
    const ScopedUmask umask(022);
    const std::string source = m_folder.file("src");
    ASSERT_FALSE(createFolders(source + "/docs/sub"));
    for (const auto& [name, mode] : {std::pair{"/docs/plain.txt", 0640}, std::pair{"/docs/sub/run.sh", 0755},
                                     std::pair{"/docs/read-only.txt", 0444}, std::pair{"/top.txt", 0666}}) {
        WriteWholeFile(source + name, TextBytes(100));
        ASSERT_EQ(::chmod((source + name).c_str(), static_cast<mode_t>(mode)), 0);
    }
    const std::string archive = archivePath("modes.dat");
    ASSERT_EQ(cli({"create", archive, source + "/docs", source + "/top.txt", "--no-key", "-q"}), 0) << m_err.str();

    // Expected modes for folders, ordinary files, and the read-only file. The default and owner
    // modes give 0700, 0600 and 0400, while umask gives 0755, 0644 and 0444. For example, run.sh
    // made 0755 comes back 0600 or 0644, never executable, and plain.txt made 0640 comes back 0644
    // under umask.
    struct Case {
        std::vector<std::string> options;
        int folder, file, readOnly;
    };
    const Case cases[] = {
        {{}, 0700, 0600, 0400}, {{"--mode", "owner"}, 0700, 0600, 0400}, {{"--mode", "umask"}, 0755, 0644, 0444}};
    int run = 0;
    for (const Case& c : cases) {
        // The extra /new level makes extract create outN on the way to the chosen location, and
        // the last check below looks at that folder.
        const std::string out = m_folder.file("out" + std::to_string(++run)) + "/new";
        SCOPED_TRACE(out);
        std::vector<std::string> args = {"extract", archive, "--no-key", "-o", out};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(cli(args), 0) << m_err.str();
        for (const char* folder : {"", "/docs", "/docs/sub"})
            EXPECT_EQ(permissionsOf(out + folder), c.folder) << folder;
        for (const char* file : {"/docs/plain.txt", "/docs/sub/run.sh", "/top.txt"})
            EXPECT_EQ(permissionsOf(out + file), c.file) << file;
        EXPECT_EQ(permissionsOf(out + "/docs/read-only.txt"), c.readOnly);
        // So is the folder made on the way to the chosen location.
        EXPECT_EQ(permissionsOf(m_folder.file("out" + std::to_string(run))), c.folder);
    }
    // A numeric mode is not an accepted --mode value, so the run ends with 64.
    EXPECT_EQ(cli({"extract", archive, "--no-key", "-o", m_folder.file("x"), "--mode", "0644"}), 64);
}

// ENTRY arguments are the stored names byte for byte; the form list prints (\xHH) stands
// for the bytes only with --escaped; a name that stands for two entries is refused with both.
TEST_F(ExtractCommandsTest, EntryArgumentsMatchStoredBytesAndEscapedFormsOnlyOnRequest)
{
    const std::string amb = archivePath("amb.dat");
    // byteFF is a name ending in the single byte 0xFF, while literal ends in the four characters
    // backslash, x, f, f.
    const std::string byteFF = m_base + "/t/\xff";
    const std::string literal = m_base + "/t/\\xff";
    ArchiveLayout layout;
    layout.items = {{kKindTopFolder, m_base + "/t/", {}}, {kKindFile, byteFF, TextBytes(10)},
                    {kKindFile, literal, TextBytes(20)},  {kKindTopFile, m_base + "/a", TextBytes(30)},
                    {kKindTopFolder, m_base + "/a/", {}}, {kKindFile, m_base + "/a/in", TextBytes(40)}};
    buildArchive(amb, layout);

    struct Case {
        std::string entry;
        bool escaped;
        std::vector<std::string> extracted; // below out, "t/" left off
    };
    // Without --escaped an entry matches the stored bytes as written. With it, \xff becomes the
    // byte 0xFF, and \x5cxff becomes a backslash followed by xff, which is the literal name.
    const Case cases[] = {
        {literal, false, {"\\xff"}},
        {byteFF, false, {"\xff"}},
        {literal, true, {"\xff"}},                 // \xff read as the byte FF
        {m_base + "/t/\\x5cxff", true, {"\\xff"}}, // as list prints the literal name
    };
    int run = 0;
    for (const Case& c : cases) {
        const std::string out = m_folder.file("amb" + std::to_string(++run));
        SCOPED_TRACE(EscapeStoredName(c.entry) + (c.escaped ? " --escaped" : ""));
        std::vector<std::string> args = {"extract", amb, "--no-key", "-o", out, c.entry};
        if (c.escaped)
            args.push_back("--escaped");
        ASSERT_EQ(cli(args), 0) << m_err.str();
        // Both names are checked on every run, so exactly the expected one of the pair must exist.
        for (const std::string& name : {std::string("\xff"), std::string("\\xff")}) {
            const bool wanted = std::find(c.extracted.begin(), c.extracted.end(), name) != c.extracted.end();
            EXPECT_EQ(pathExists(out + "/t/" + name), wanted) << EscapeStoredName(name);
        }
    }

    // "a" is the file and the folder: refused, both named, nothing done; "a/" is the folder.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"verify", amb, "--no-key", m_base + "/a"},
          std::vector<std::string>{"extract", amb, "--no-key", "-o", m_folder.file("none"), m_base + "/a"},
          std::vector<std::string>{"update", amb, "--no-key", "-y", "--remove", m_base + "/a"}}) {
        SCOPED_TRACE(args[0]);
        EXPECT_EQ(cli(args), 64);
        EXPECT_NE(m_err.str().find("ENTRY " + m_base + "/a names two entries, " + m_base + "/a and " + m_base + "/a/"),
                  std::string::npos)
            << m_err.str();
    }
    EXPECT_FALSE(pathExists(m_folder.file("none")));
    // The trailing slash makes the entry name only the folder, so it is accepted.
    EXPECT_EQ(cli({"verify", amb, "--no-key", m_base + "/a/"}), 0) << m_err.str();

    // Without --escaped a name written as list prints it is not found, and the tool says why.
    EXPECT_EQ(cli({"verify", amb, "--no-key", m_base + "/t/\\x5cxff"}), 2);
    EXPECT_NE(m_err.str().find("(to give a name as list prints it, add --escaped)"), std::string::npos) << m_err.str();
}

TEST_F(ExtractCommandsTest, UsageErrors)
{
    // The cases are: extract with neither -o nor --original, --original together with --to, and
    // verify with no key option.
    EXPECT_EQ(cli({"extract", m_path, "--no-key"}), 64);
    EXPECT_EQ(cli({"extract", m_path, "--no-key", "--original", "--to", "x"}), 64);
    EXPECT_EQ(cli({"verify", m_path}), 64); // no key option
}

} // namespace
} // namespace zorv::test
