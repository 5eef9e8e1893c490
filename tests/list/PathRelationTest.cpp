/*
 * Table-driven checks of PathRelation (equal, one inside the other, or unrelated) and of the
 * helpers that split and join paths. Paths that end in a separator are folders, and only a folder
 * can contain another path. Paths that begin with a drive letter or a double backslash split at
 * backslashes. Paths of this system split only at '/', so a backslash there is part of a name.
 */
#include <gtest/gtest.h>

#include "list/PathRelation.h"

namespace zorv {
namespace {

struct RelationCase {
    const char* a;
    const char* b;
    int expected;
};

TEST(PathRelationTest, RelatesFoldersTheirContentAndStrangers)
{
    const RelationCase cases[] = {
        {"/a/b", "/a/b", kPathsEqual},
        {"/a/", "/a/", kPathsEqual},
        {"/a/", "/a/b", kSecondInsideFirst},
        {"/a/", "/a/b/c/", kSecondInsideFirst},
        {"/a/b/c", "/a/", kFirstInsideSecond},
        {"/", "/etc/x", kSecondInsideFirst},
        // A sibling that shares the folder's name as a prefix is not inside it.
        {"/A/", "/AB/x", kPathsUnrelated},
        {"/AB/x", "/A/", kPathsUnrelated},
        // The shorter path must be a folder.
        {"/a", "/a/b", kPathsUnrelated},
        {"/a/b", "/a/bc", kPathsUnrelated},
        // Letter case makes a different path on this system.
        {"/a/X", "/a/x", kPathsUnrelated},
        {"/Docs/", "/docs/x", kPathsUnrelated},
        {"", "", kPathsEqual},
        {"", "/a", kPathsUnrelated},
    };
    for (const RelationCase& c : cases) {
        // The message names both paths, so a failing row in the table can be found.
        EXPECT_EQ(PathRelation(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(PathRelationTest, SplitsPathsIntoFolderNameAndLocation)
{
    // The enclosing folder keeps its trailing separator, and a folder path steps up one level.
    EXPECT_EQ(EnclosingFolderOf("/a/b/c"), "/a/b/");
    EXPECT_EQ(EnclosingFolderOf("/a/b/"), "/a/");
    EXPECT_EQ(EnclosingFolderOf("/a"), "/");
    // The root has no enclosing folder, and its name is "/" itself.
    EXPECT_EQ(EnclosingFolderOf("/"), "");
    EXPECT_EQ(NameOf("/a/b/"), "b");
    EXPECT_EQ(NameOf("/a/b"), "b");
    EXPECT_EQ(NameOf("/"), "/");
    // The location is the enclosing folder without its trailing separator, so a top entry like
    // "/a" has an empty location.
    EXPECT_EQ(LocationOf("/a/b/"), "/a");
    EXPECT_EQ(LocationOf("/a"), "");
    EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
    // An empty location or "/" joins with exactly one slash.
    EXPECT_EQ(JoinPath("", "b"), "/b");
    EXPECT_EQ(JoinPath("/", "b"), "/b");
}

TEST(PathRelationTest, PathsFromWindowsSplitAtBackslashesAndPathsOfThisSystemDoNot)
{
    EXPECT_EQ(EnclosingFolderOf("C:\\Users\\me\\a.txt"), "C:\\Users\\me\\");
    EXPECT_EQ(EnclosingFolderOf("C:\\Users\\me\\"), "C:\\Users\\");
    EXPECT_EQ(EnclosingFolderOf("C:\\x"), "C:\\");
    EXPECT_EQ(EnclosingFolderOf("C:\\"), "");
    // A path that starts with a double backslash splits at backslashes like a drive path.
    EXPECT_EQ(EnclosingFolderOf("\\\\server\\share\\f"), "\\\\server\\share\\");
    EXPECT_EQ(NameOf("C:\\Users\\me\\"), "me");
    EXPECT_EQ(LocationOf("C:\\Users\\me\\"), "C:\\Users");
    EXPECT_EQ(JoinPath("C:\\Users\\me", "a.txt"), "C:\\Users\\me\\a.txt");
    // Joining an empty name yields the folder form with a trailing separator.
    EXPECT_EQ(JoinPath("C:\\Users\\me", ""), "C:\\Users\\me\\");
    EXPECT_EQ(PathRelation("C:\\docs\\", "C:\\docs\\sub\\a"), kSecondInsideFirst);
    // "C:\docs" without the trailing backslash is a file, so nothing can lie inside it.
    EXPECT_EQ(PathRelation("C:\\docs", "C:\\docs\\a"), kPathsUnrelated);

    // On this system a backslash is part of a name.
    EXPECT_EQ(EnclosingFolderOf("/home/a\\b/c\\"), "/home/a\\b/");
    EXPECT_EQ(NameOf("/home/a\\b/c\\"), "c\\");
    EXPECT_EQ(WithoutTrailingSeparator("/home/c\\"), "/home/c\\");
    // "c\" is a file name here, not a folder, so "/home/c\d" is not inside it.
    EXPECT_EQ(PathRelation("/home/c\\", "/home/c\\d"), kPathsUnrelated);
}

} // namespace
} // namespace zorv
