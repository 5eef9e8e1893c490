/*
 * Tests folder text helpers: NormaliseFolderText trims white space, merges doubled slashes, drops
 * a trailing slash except on the root and refuses anything that is not an absolute path, while
 * ParentFolder and FolderJoin never go above the root or double its slash.
 */
#include <gtest/gtest.h>

#include "operations/FolderText.h"

namespace zorv {
namespace {

// One table row: the typed text and the folder it should give, or nullptr when it should be
// refused.
struct NormaliseCase {
    const char* text;
    const char* folder; // nullptr: refused
};

class NormaliseFolder : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(NormaliseFolder, KeepsAbsolutePathsWithoutTrailingOrDoubledSlashes)
{
    const NormaliseCase& c = GetParam();
    const std::optional<std::string> folder = NormaliseFolderText(c.text);
    if (c.folder == nullptr) {
        // The streamed *folder is only evaluated when the check fails, that is when a value is
        // present.
        EXPECT_FALSE(folder.has_value()) << *folder;
    } else {
        ASSERT_TRUE(folder.has_value());
        EXPECT_EQ(*folder, c.folder);
    }
}

// Trimming works on the ends only: "  /tmp \r\n" gives /tmp, while the inner spaces of /with
// space/ x are kept.
INSTANTIATE_TEST_SUITE_P(Table, NormaliseFolder,
                         ::testing::Values(NormaliseCase{"/home/anna", "/home/anna"},
                                           NormaliseCase{"/home/anna/", "/home/anna"},
                                           NormaliseCase{"//home///anna//", "/home/anna"}, NormaliseCase{"/", "/"},
                                           NormaliseCase{"///", "/"}, NormaliseCase{"  /tmp \r\n", "/tmp"},
                                           NormaliseCase{"/with space/ x", "/with space/ x"},
                                           // A drive letter means nothing here: it is a relative name.
                                           NormaliseCase{"d", nullptr}, NormaliseCase{"D:", nullptr},
                                           NormaliseCase{"C:\\", nullptr}, NormaliseCase{"relative/dir", nullptr},
                                           NormaliseCase{"", nullptr}, NormaliseCase{"  \r\n", nullptr}));

// The parent of / is / itself, and joining onto / gives /arch1 rather than //arch1.
TEST(FolderText, ParentAndJoinStopAtTheRoot)
{
    EXPECT_EQ(ParentFolder("/home/anna"), "/home");
    EXPECT_EQ(ParentFolder("/home"), "/");
    EXPECT_EQ(ParentFolder("/"), "/");
    EXPECT_EQ(FolderJoin("/", "arch1"), "/arch1");
    EXPECT_EQ(FolderJoin("/home/anna", "arch1"), "/home/anna/arch1");
}

} // namespace
} // namespace zorv
