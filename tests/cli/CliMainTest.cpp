/*
 * Runs the whole command line in-process and checks its top-level behaviour. --help and --version
 * succeed on standard output, and a group named with --help or -h lists its commands there. A
 * group alone, an unknown command or no command at all exits with the usage status and writes to
 * the error stream.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "cli/CliMain.h"
#include "cli/ExitStatus.h"

namespace zorv::cli {
namespace {

struct ToolRun {
    int status;
    std::string out;
    std::string err;
};

// Each call gets fresh streams and empty input, so one run's output never reaches the next;
// TerminalFacts is default-constructed.
ToolRun RunTool(const std::vector<std::string>& args)
{
    std::istringstream in;
    std::ostringstream out, err;
    const int status = RunCli(args, in, out, err, TerminalFacts{});
    return {status, out.str(), err.str()};
}

TEST(CliMain, HelpAndVersion)
{
    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.status, kExitSuccess);
    EXPECT_NE(help.out.find("Usage: zorv-cli COMMAND"), std::string::npos);
    const ToolRun version = RunTool({"--version"});
    EXPECT_EQ(version.status, kExitSuccess);
    // rfind with position 0 can only match at the start, so this checks that the version line
    // begins with the tool's name.
    EXPECT_EQ(version.out.rfind("zorv-cli (ZORV Data Security) ", 0), 0u);
}

TEST(CliMain, GroupHelpListsTheGroupsCommands)
{
    for (const std::string group : {"text", "key"}) {
        SCOPED_TRACE(group);
        const ToolRun help = RunTool({group, "--help"});
        EXPECT_EQ(help.status, kExitSuccess) << help.err;
        EXPECT_NE(help.out.find("Usage: zorv-cli " + group + " COMMAND"), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("  " + group + " " + (group == "text" ? "encrypt" : "generate")), std::string::npos)
            << help.out;
        // The short -h must print exactly the same text as --help.
        EXPECT_EQ(RunTool({group, "-h"}).out, help.out);

        // Named alone or with an unknown command, the list goes to the error stream with a usage error.
        const ToolRun alone = RunTool({group});
        EXPECT_EQ(alone.status, kExitUsage);
        EXPECT_NE(alone.err.find("Commands:"), std::string::npos);
        const ToolRun wrong = RunTool({group, "frobnicate"});
        EXPECT_EQ(wrong.status, kExitUsage);
        EXPECT_NE(wrong.err.find("unknown command '" + group + " frobnicate'"), std::string::npos) << wrong.err;
    }
}

TEST(CliMain, UsageErrorsExitWith64)
{
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{{}, {"frobnicate"}}) {
        const ToolRun run = RunTool(args);
        EXPECT_EQ(run.status, kExitUsage);
        EXPECT_NE(run.err.find("zorv-cli: "), std::string::npos);
    }
}

} // namespace
} // namespace zorv::cli
