/*
 * Checks where the program finds itself and its settings. ownExecutablePath must give the absolute
 * path of the running test binary. configFolder must build, create and return the settings folder
 * from XDG_CONFIG_HOME, or else from the home folder.
 */
#include "platform/Paths.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "platform/FileSystem.h"

namespace zorv {
namespace {

using test::ScopedEnvironment;
using test::TemporaryFolder;

TEST(Paths, OwnExecutableIsThisTestProgram)
{
    const Result<std::string> path = ownExecutablePath();
    ASSERT_TRUE(path) << path.error().message();
    ASSERT_FALSE(path->empty());
    EXPECT_EQ(path->front(), '/');
    // The text after the last slash must be the test binary's own name.
    EXPECT_EQ(path->substr(path->rfind('/') + 1), "platform_tests");
    EXPECT_TRUE(pathExists(*path));
    EXPECT_FALSE(isFolder(*path));
}

TEST(Paths, ConfigFolderFollowsXdgConfigHome)
{
    TemporaryFolder folder;
    const ScopedEnvironment config("XDG_CONFIG_HOME", folder.file("config"));
    const Result<std::string> path = configFolder();
    ASSERT_TRUE(path) << path.error().message();
    EXPECT_EQ(*path, folder.file("config/zorv-ds/"));
    EXPECT_TRUE(isFolder(*path));
    struct stat status {};
    ASSERT_EQ(::stat(path->c_str(), &status), 0);
    // The folder is created with owner-only rights, compared on the permission bits alone.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    EXPECT_EQ(configFolder().value(), *path); // existing: the same answer
}

TEST(Paths, ConfigFolderFallsBackToTheHomeFolder)
{
    TemporaryFolder folder;
    const ScopedEnvironment home("HOME", folder.path());
    // Tried with no value and with an empty string; both must fall back to $HOME/.config.
    for (const std::optional<std::string>& value : {std::optional<std::string>(), std::optional<std::string>("")}) {
        const ScopedEnvironment config("XDG_CONFIG_HOME", value);
        EXPECT_EQ(configFolder().value(), folder.file(".config/zorv-ds/"));
    }
    // A relative XDG_CONFIG_HOME falls back to the home folder too.
    const ScopedEnvironment relative("XDG_CONFIG_HOME", std::string("relative/config")); // must be ignored
    EXPECT_EQ(configFolder().value(), folder.file(".config/zorv-ds/"));
    // homeFolder is given with a trailing slash.
    EXPECT_EQ(homeFolder(), folder.path() + "/");
}

} // namespace
} // namespace zorv
