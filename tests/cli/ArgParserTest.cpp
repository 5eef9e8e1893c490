/*
 * Checks ParseArgs against a small option table: bundled short flags, --name=value, a value glued
 * to its letter or given as the next word, repeated options keeping every value in order, a lone
 * "-" as a positional and "--" ending options. It then checks that unknown options, a missing
 * value or a value given to a flag each fail with a non-empty error.
 */
#include <gtest/gtest.h>

#include "cli/ArgParser.h"

namespace zorv::cli {
namespace {

const std::vector<OptionSpec> kSpecs = {
    {'o', "to", true, "DIR", ""},
    {'q', "quiet", false, "", ""},
    {'y', "yes", false, "", ""},
    {'k', "key-file", true, "FILE", ""},
};

TEST(ArgParser, AcceptsTheUsualSpellings)
{
    std::string error;
    const auto parsed =
        ParseArgs({"-qy", "a.dat", "--to=out", "-kone", "--key-file", "two", "-", "--", "-x"}, kSpecs, error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_TRUE(parsed->has("quiet"));
    EXPECT_TRUE(parsed->has("yes"));
    EXPECT_EQ(parsed->value("to"), "out");
    EXPECT_EQ(parsed->values("key-file"), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(parsed->positionals(), (std::vector<std::string>{"a.dat", "-", "-x"}));
}

TEST(ArgParser, ReportsUsageErrors)
{
    for (const std::vector<std::string>& words :
         std::vector<std::vector<std::string>>{{"--nope"}, {"-z"}, {"--to"}, {"-o"}, {"--quiet=1"}}) {
        std::string error;
        EXPECT_FALSE(ParseArgs(words, kSpecs, error)) << words[0];
        EXPECT_FALSE(error.empty());
    }
}

} // namespace
} // namespace zorv::cli
