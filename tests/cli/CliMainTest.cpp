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
    EXPECT_EQ(version.out.rfind("zorv-cli (ZORV Data Security) ", 0), 0u);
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
