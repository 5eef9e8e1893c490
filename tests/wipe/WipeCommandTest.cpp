/*
 * Tests the "wipe" command end to end through the command registry. Each test builds files in a
 * temporary folder, runs the command with script-style words and checks three things: the exit
 * status, what is left on disk, and the text written to the error stream. The wipe() helper finds
 * the command, adds the common options to its own, parses the words and builds a TerminalPolicy
 * from -y and --on-error. It then hands a CommandContext to the command. FaultGuard makes a chosen
 * file operation fail, so that the error paths and the status they give can be reached.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <sstream>

#include "WipeTestSupport.h"
#include "cli/CommandRegistry.h"
#include "cli/ExitStatus.h"
#include "cli/KeyPrompt.h"
#include "cli/WipeCommand.h"
#include "interaction/TerminalInteraction.h"
#include "operations/ApplicationContext.h"
#include "platform/FaultInjection.h"

namespace zorv::cli {
namespace {

// Each test gets a fresh fixture, so the disk folder and both streams start empty. The err stream
// is not cleared between wipe() calls inside one test.
class WipeCommandTest : public ::testing::Test {
protected:
    // Runs "wipe" with the words after it, as a script would (no terminal).
    int wipe(const std::vector<std::string>& words)
    {
        CommandRegistry registry;
        RegisterWipeCommand(registry);
        std::size_t used = 0;
        // The lookup must succeed; if it returns null, the EXPECT only records the failure and the
        // dereference below still runs.
        const Command* command = registry.find({"wipe"}, used);
        EXPECT_NE(command, nullptr);
        // The command's own options are copied and the common ones are appended, so that -y and
        // --on-error parse alongside --rounds.
        std::vector<OptionSpec> options = command->options;
        options.insert(options.end(), CommonOptions().begin(), CommonOptions().end());
        std::string error;
        const std::optional<ParsedArgs> args = ParseArgs(words, options, error);
        EXPECT_TRUE(args.has_value()) << error;
        TerminalPolicy policy;
        // The policy depends only on the parsed words: -y answers every question with yes, and
        // "--on-error skip" carries on past a failed file.
        policy.assumeYes = args->has("yes");
        policy.skipOnError = args->value("on-error") == "skip";
        // The input stream is empty, so nothing can be typed in answer to a prompt, just as when
        // no terminal is attached.
        std::istringstream in;
        TerminalInteraction port(in, err, policy);
        ApplicationContext app(port);
        StreamKeyPrompt keyPrompt(in, err);
        CommandContext context{app, *args, in, out, err, port, app.cipher(), policy, keyPrompt};
        return command->run(context);
    }

    test::TemporaryFolder disk;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(WipeCommandTest, WipesFoldersFilesAndLinksGivenInAnyForm)
{
    const std::string folder = test::makeFolder(disk.file("folder"));
    test::writeFile(folder + "/sub/a", test::pattern(1000));
    test::writeFile(folder + "/b", "b");
    test::writeFile(folder + "/inner", "named twice");
    const std::string file = test::writeFile(disk.file("file"), "f");
    const std::string target = test::writeFile(disk.file("kept/target"), "target");
    ASSERT_EQ(::symlink(target.c_str(), disk.file("link").c_str()), 0);

    // One run names the same items in several forms: a plain file, a file inside the folder that
    // the folder also covers, the folder with a trailing slash, and the link through "kept/..".
    // Afterwards only kept/ may remain, and the link's target keeps its content.
    const int status = wipe({"-y", "--rounds", "3", file, folder + "/inner", folder + "/", disk.file("kept/../link")});
    EXPECT_EQ(status, kExitSuccess) << err.str();
    EXPECT_EQ(test::namesIn(disk.path()), std::vector<std::string>{"kept"});
    EXPECT_EQ(test::readFile(target), "target");
    EXPECT_NE(err.str().find("Information: Wiping files with 3 rounds finished successfully"), std::string::npos);
}

TEST_F(WipeCommandTest, LinksAndSpecialFilesInAFolderGoTooAndWhatRemainsIsAnError)
{
    const std::string target = test::writeFile(disk.file("elsewhere/keep"), "keep");
    const std::string folder = test::makeFolder(disk.file("folder"));
    test::writeFile(folder + "/sub/a", "a");
    ASSERT_EQ(::symlink(disk.file("elsewhere").c_str(), (folder + "/to-folder").c_str()), 0);
    ASSERT_EQ(::symlink(disk.file("nowhere").c_str(), (folder + "/sub/broken").c_str()), 0);
    ASSERT_EQ(::mkfifo((folder + "/sub/pipe").c_str(), 0600), 0);

    EXPECT_EQ(wipe({"-y", folder}), kExitSuccess) << err.str();
    EXPECT_FALSE(test::exists(folder));
    EXPECT_EQ(test::readFile(target), "keep");

    // A folder that cannot be read keeps what is inside it: whichever listing fails, a
    // folder left behind makes the run end with errors, never "finished successfully".
    bool leftSomething = false;
    // The nth folder listing fails with EACCES, for n from 1 to 6. Which listing that is depends
    // on the order of the walk, so the loop does not assume which n leaves something behind.
    for (std::uint64_t failing = 1; failing <= 6; ++failing) {
        SCOPED_TRACE("listing " + std::to_string(failing) + " fails");
        const std::string locked = test::makeFolder(disk.file("locked"));
        test::writeFile(locked + "/closed/secret", "s");
        err.str("");
        int status = 0;
        {
            FaultGuard fault(FileOperation::ListFolder, failing, EACCES);
            status = wipe({"-y", locked});
        }
        // Whatever survives must turn the run into a failure, both in the status and in the
        // absence of the success message; the folder is then removed so that the next n starts
        // clean.
        if (test::exists(locked)) {
            leftSomething = true;
            EXPECT_NE(status, kExitSuccess) << err.str();
            EXPECT_EQ(err.str().find("finished successfully"), std::string::npos) << err.str();
            std::filesystem::remove_all(locked);
        } else {
            EXPECT_EQ(status, kExitSuccess) << err.str();
        }
    }
    // At least one of the six failures must have left something; otherwise the loop would have
    // checked nothing.
    EXPECT_TRUE(leftSomething);
}

TEST_F(WipeCommandTest, WithoutConsentOrWithABadPathNothingIsWiped)
{
    const std::string file = test::writeFile(disk.file("file"), "f");
    // A missing path in the list, or a path ending in "..", fails the whole run before anything is
    // wiped, so the file still reads "f".
    EXPECT_EQ(wipe({file}), kExitFailed) << "a script that did not say --yes wipes nothing";
    EXPECT_EQ(wipe({"-y", file, disk.file("missing")}), kExitFailed);
    EXPECT_EQ(wipe({"-y", disk.path() + "/.."}), kExitFailed);
    EXPECT_EQ(test::readFile(file), "f");
    EXPECT_NE(err.str().find("missing"), std::string::npos);
}

TEST_F(WipeCommandTest, RoundsOutsideOneToNinetyNineAndMissingPathsAreUsageErrors)
{
    const std::string file = test::writeFile(disk.file("file"), "f");
    // Rounds of 0, 100 or a non-number are rejected as usage errors, and so is a run with no paths
    // at all.
    for (const char* rounds : {"0", "100", "two"}) {
        EXPECT_EQ(wipe({"-y", "-r", rounds, file}), kExitUsage) << rounds;
    }
    EXPECT_EQ(wipe({"-y"}), kExitUsage);
    EXPECT_EQ(test::readFile(file), "f");
}

TEST_F(WipeCommandTest, AFileThatCannotBeWipedGivesOneWhenSkippedAndTwoOnBreak)
{
    // Only the first Open fails, which hits the first file. With skip, the second file is still
    // wiped and the status is kExitWithErrors. With break, the run stops, the second file survives
    // and the status is kExitFailed.
    for (const auto& [onError, expected] : {std::pair{"skip", kExitWithErrors}, std::pair{"break", kExitFailed}}) {
        const std::string first = test::writeFile(disk.file("first"), "1");
        const std::string second = test::writeFile(disk.file("second"), "2");
        FaultGuard fault(FileOperation::Open, 1, EACCES);
        EXPECT_EQ(wipe({"-y", "--on-error", onError, first, second}), expected) << onError;
        EXPECT_EQ(test::readFile(first), "1");
        EXPECT_EQ(test::exists(second), expected == kExitFailed);
    }
}

} // namespace
} // namespace zorv::cli
