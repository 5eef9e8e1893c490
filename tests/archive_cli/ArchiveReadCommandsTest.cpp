/*
 * Runs the archive read commands list, info and delete through the command registry, the way the
 * tool does, against an archive built in SetUp. The key is folded from kKeyText, so the builder
 * and the commands agree on the key. run() writes the key text into a pipe and passes the read end
 * with --key-fd, adds --yes when asked, and finds the command by its leading words. It then parses
 * the remaining words against the command's options plus the common options and runs the command
 * with string streams for input, output and errors. The tests compare the printed text exactly,
 * which pins each line's format.
 */
#include <cstring>
#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "ArchiveBuilder.h"
#include "cli/CommandRegistry.h"
#include "cli/ExitStatus.h"
#include "cli/KeyPrompt.h"
#include "interaction/SizeText.h"
#include "interaction/TerminalInteraction.h"
#include "keys/KeySet.h"
#include "operations/ApplicationContext.h"

namespace zorv::cli {
// Declared here so the test can register just the read commands into its own registry.
void RegisterArchiveReadCommands(CommandRegistry& registry);
}

namespace zorv::test {
namespace {

constexpr const char* kKeyText = "archive key one";

// Runs one archive command as the tool does, with the key text on a pipe (--key-fd).
class ArchiveCommandTest : public OpenFixture {
protected:
    void SetUp() override
    {
        // The key is folded from the same text the pipe delivers, and m_key receives the result,
        // so the archive is encrypted with the key the command will derive.
        KeySet keys(m_cipher);
        keys.setKeyText(kKeyText);
        keys.FoldKey();
        std::copy(keys.KeyAccumulator().begin(), keys.KeyAccumulator().end(), m_key.begin());
        // The accumulator is zeroed once its bytes have been copied.
        keys.zeroAccumulator();
        m_path = archivePath();
        ArchiveLayout layout;
        // The quote in a file name checks escaping in the JSON output. The 20,000-byte file over
        // 10,000-byte volumes spreads the archive over three volume files.
        layout.items = {{kKindTopFolder, "/p/", {}},
                        {kKindFile, "/p/a\"b.txt", TextBytes(1234)},
                        {kKindTopFile, "/q.bin", RandomBytes(20'000, 1)}};
        layout.volumeSize = 10'000;
        // The CRLF in the comment is printed by info as a line break followed by an indent.
        layout.comment = "first\r\nsecond";
        m_written = buildArchive(m_path, layout);
    }

    int run(std::vector<std::string> words, bool yes = false)
    {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        // The whole key text must be written before the command reads it.
        EXPECT_EQ(write(fds[1], kKeyText, std::strlen(kKeyText)), static_cast<ssize_t>(std::strlen(kKeyText)));
        // Closing the write end lets the reader see end-of-file right after the key text.
        close(fds[1]);
        words.push_back("--key-fd");
        words.push_back(std::to_string(fds[0]));
        if (yes)
            words.push_back("--yes");

        cli::CommandRegistry registry;
        cli::RegisterArchiveReadCommands(registry);
        std::size_t used = 0;
        // used is set to the number of leading words that name the command, and parsing starts
        // after them.
        const cli::Command* command = registry.find(words, used);
        EXPECT_NE(command, nullptr);
        // The command's own options are parsed together with the common ones, such as --key-fd and
        // --yes.
        std::vector<cli::OptionSpec> options = command->options;
        options.insert(options.end(), cli::CommonOptions().begin(), cli::CommonOptions().end());
        std::string error;
        const auto args =
            cli::ParseArgs({words.begin() + static_cast<std::ptrdiff_t>(used), words.end()}, options, error);
        EXPECT_TRUE(args.has_value()) << error;
        TerminalPolicy policy;
        policy.assumeYes = yes;
        // The streams are cleared, so each call's output can be compared on its own.
        m_out.str("");
        m_err.str("");
        TerminalInteraction interaction(m_in, m_err, policy);
        ApplicationContext app(interaction);
        cli::StreamKeyPrompt prompt(m_in, m_err);
        cli::CommandContext context{app, *args, m_in, m_out, m_err, interaction, app.cipher(), policy, prompt};
        const int status = command->run(context);
        // The read end is closed only after the command has used the descriptor.
        close(fds[0]);
        return status;
    }

    std::string m_path;
    WrittenArchive m_written;
    std::istringstream m_in;
    std::ostringstream m_out;
    std::ostringstream m_err;
};

TEST_F(ArchiveCommandTest, ListPrintsEveryEntryInArchiveOrder)
{
    ASSERT_EQ(run({"list", m_path}), cli::kExitSuccess) << m_err.str();
    // The folder's size equals that of the one file inside it.
    EXPECT_EQ(m_out.str(), "D\t1234\t/p/\nF\t1234\t/p/a\"b.txt\nF\t20000\t/q.bin\n");

    ASSERT_EQ(run({"list", "--long", m_path}), cli::kExitSuccess);
    // The long form adds a size text and each record's offset, which comes from the built archive.
    EXPECT_EQ(m_out.str(), "D\t1234\t1.23 KB\t" + std::to_string(m_written.records[0].offset) + "\t/p/\n" +
                               "F\t1234\t1.23 KB\t" + std::to_string(m_written.records[1].offset) + "\t/p/a\"b.txt\n" +
                               "F\t20000\t20.0 KB\t" + std::to_string(m_written.records[2].offset) + "\t/q.bin\n");

    ASSERT_EQ(run({"list", "--json", m_path}), cli::kExitSuccess);
    // Only this one object is searched for: the quote in the path must appear escaped.
    EXPECT_NE(m_out.str().find("{\"kind\": \"F\", \"level\": 4, \"size\": 1234, \"sizeText\": \"1.23 KB\", "
                               "\"dataPosition\": " +
                               std::to_string(m_written.records[1].offset) + ", \"path\": \"/p/a\\\"b.txt\"}"),
              std::string::npos)
        << m_out.str();
}

TEST_F(ArchiveCommandTest, InfoPrintsTheInformationFields)
{
    ASSERT_EQ(run({"info", m_path}), cli::kExitSuccess) << m_err.str();
    const std::string& p = m_path;
    // Volumes 1 and 2 are listed as the remaining files, so the archive spans three files.
    EXPECT_EQ(m_out.str(), "File of open archive: " + p + "\n" +
                               "Archive type (standard / self-decrypting): Standard\n"
                               "Number of files in the archive: 3\n"
                               "Remaining files of the archive (*1... *2): " +
                               p + "1, " + p + "2\n" + "Total size of the archive: " + SizeText(m_written.totalLength) +
                               "  (" + std::to_string(m_written.totalLength) + " bytes)\n" +
                               "Maximum size of single file of the archive: 10.0 KB  (10000 bytes)\n"
                               "Compression: NO\n"
                               "Comment: first\n  second\n");
}

TEST_F(ArchiveCommandTest, DeleteNeedsConsentAndDamageIsAnError)
{
    // Without --yes the deletion is refused, and the archive stays in place.
    EXPECT_EQ(run({"delete", m_path}), cli::kExitFailed);
    EXPECT_TRUE(std::filesystem::exists(m_path));
    EXPECT_EQ(run({"delete", m_path}, true), cli::kExitSuccess) << m_err.str();
    EXPECT_NE(m_out.str().find("CAUTION - THIS ARCHIVE IS ABOUT TO BE DELETED !"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_path));
    // Deleting also removes the numbered volumes.
    EXPECT_FALSE(std::filesystem::exists(m_path + "1"));

    // A damaged copy still lists, with the message and exit status 1; a missing archive fails.
    ArchiveLayout small;
    small.items = {{kKindTopFile, "/f", TextBytes(10)}};
    m_written = buildArchive(m_path, small);
    // One byte 20 past the name block position is flipped, and the message shows that only one of
    // two copies failed.
    FlipByte(m_path, m_written.nameBlockPosition + 20);
    // The entry still lists, but the exit status is the one used for completion with errors.
    EXPECT_EQ(run({"list", m_path}), cli::kExitWithErrors);
    EXPECT_EQ(m_out.str(), "F\t10\t/f\n");
    EXPECT_NE(m_err.str().find("Error: MAC: Error in decrypting one of the two copies"), std::string::npos);
    EXPECT_EQ(run({"list", archivePath("NONE.DAT")}), cli::kExitFailed);
}

} // namespace
} // namespace zorv::test
