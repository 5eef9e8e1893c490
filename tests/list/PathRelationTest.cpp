#include <gtest/gtest.h>

#include "list/PathRelation.h"
#include "list/SizeText.h"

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
        EXPECT_EQ(PathRelation(c.a, c.b), c.expected) << c.a << " vs " << c.b;
    }
}

TEST(PathRelationTest, SplitsPathsIntoFolderNameAndLocation)
{
    EXPECT_EQ(EnclosingFolderOf("/a/b/c"), "/a/b/");
    EXPECT_EQ(EnclosingFolderOf("/a/b/"), "/a/");
    EXPECT_EQ(EnclosingFolderOf("/a"), "/");
    EXPECT_EQ(EnclosingFolderOf("/"), "");
    EXPECT_EQ(EnclosingFolderOf("C:\\x"), "");
    EXPECT_EQ(NameOf("/a/b/"), "b");
    EXPECT_EQ(NameOf("/a/b"), "b");
    EXPECT_EQ(NameOf("/"), "/");
    EXPECT_EQ(LocationOf("/a/b/"), "/a");
    EXPECT_EQ(LocationOf("/a"), "");
    EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
    EXPECT_EQ(JoinPath("", "b"), "/b");
    EXPECT_EQ(JoinPath("/", "b"), "/b");
}

TEST(SizeTextTest, ChoosesUnitOnExactCountAndRoundsHalfUp)
{
    const std::pair<std::int64_t, const char*> cases[] = {
        {-1, "--"},
        {0, "0 B"},
        {999, "999 B"},
        {1000, "1.00 KB"},
        {1004, "1.00 KB"},
        {1005, "1.01 KB"},
        {1015, "1.02 KB"}, // 1.015 is just below that in binary
        {2675, "2.68 KB"}, // likewise 2.675
        {9994, "9.99 KB"},
        {9995, "10.00 KB"},
        {9999, "10.00 KB"},
        {10000, "10.0 KB"},
        {10050, "10.1 KB"},
        {99950, "100.0 KB"},
        {100000, "100 KB"},
        {100500, "101 KB"},
        {999500, "1000 KB"},
        {1000000, "1.00 MB"},
        {1005000, "1.01 MB"},
        {12345678, "12.3 MB"},
        {999999999, "1000 MB"},
        {4294967296, "4.29 GB"},
        {10050000000, "10.1 GB"},
        {1005000000000, "1.01 TB"},
        {99950000000000, "100.0 TB"},
        {100000000000000, "100 TB"},
        {INT64_MAX, "9223372 TB"},
    };
    for (const auto& [bytes, text] : cases) {
        EXPECT_EQ(SizeText(bytes), text) << bytes;
    }
}

} // namespace
} // namespace zorv
