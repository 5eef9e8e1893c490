/*
 * Tests the listing used to browse for files: MatchesFilePattern with wildcards, sets and
 * case-blind matching, FilePatternOf turning typed text into a pattern, and BuildBrowseList
 * reading a real folder. BuildBrowseList is run on a temporary folder holding folders, files,
 * symbolic links and a pipe. Its lines come as a parent line, then folders, then matching files,
 * each group ordered by the comparison passed in. The root and a folder that cannot be read are
 * checked as edge cases.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "list/ListRows.h"
#include "operations/BrowseList.h"

namespace zorv {
namespace {

using test::TemporaryFolder;

// One table row: a pattern, a name and whether the name should match.
struct PatternCase {
    const char* pattern;
    const char* name;
    bool matches;
};

class FilePattern : public ::testing::TestWithParam<PatternCase> {};

TEST_P(FilePattern, MatchesWildcardsAndSetsIgnoringCase)
{
    const PatternCase& c = GetParam();
    EXPECT_EQ(MatchesFilePattern(c.pattern, c.name), c.matches) << c.pattern << " / " << c.name;
}

// The cases show that ? takes exactly one character, * also takes an empty name, *.* needs a dot,
// both [! and [^ negate a set, a ] right after [ is a member, an unclosed [ is matched literally,
// and case is ignored even in ranges such as [A-Z].
INSTANTIATE_TEST_SUITE_P(
    Table, FilePattern,
    ::testing::Values(PatternCase{"KEY*.TX?", "key1.txt", true}, PatternCase{"KEY*.TX?", "KEY.TXT", true},
                      PatternCase{"KEY*.TX?", "key1.tx", false}, PatternCase{"KEY*.TX?", "mykey.txt", false},
                      PatternCase{"*", "anything.at.all", true}, PatternCase{"*", "", true},
                      PatternCase{"*.*", "noextension", false}, PatternCase{"a?c", "abc", true},
                      PatternCase{"a?c", "ac", false}, PatternCase{"*a*b*c", "xxaxxbxxc", true},
                      PatternCase{"*a*b*c", "xxaxxcxxb", false}, PatternCase{"[abc]*", "Beta", true},
                      PatternCase{"[abc]*", "delta", false}, PatternCase{"[!abc]*", "delta", true},
                      PatternCase{"[^abc]*", "alpha", false}, PatternCase{"file[0-9].dat", "file7.dat", true},
                      PatternCase{"file[0-9].dat", "filex.dat", false}, PatternCase{"[A-Z]x", "qx", true},
                      PatternCase{"[]]x", "]x", true}, PatternCase{"[ab", "[ab", true},
                      PatternCase{"report.pdf", "REPORT.PDF", true}));

// Spaces around the text are trimmed, and both *.* and empty text become *, so names without a dot
// are listed too.
TEST(FilePatternOf, EveryFileForStarDotStarOrNothing)
{
    EXPECT_EQ(FilePatternOf("*.*"), "*");
    EXPECT_EQ(FilePatternOf("  *.*  "), "*");
    EXPECT_EQ(FilePatternOf(""), "*");
    EXPECT_EQ(FilePatternOf(" *.txt "), "*.txt");
}

// Collects the names of the lines in list order, for comparing whole listings.
std::vector<std::string> namesOf(const std::vector<BrowseLine>& lines)
{
    std::vector<std::string> names;
    for (const BrowseLine& line : lines)
        names.push_back(line.name);
    return names;
}

// Two folders, three files, a link to a folder, a broken link and a named pipe.
TEST(BuildBrowseList, ParentLineFoldersThenMatchingFilesInNameOrder)
{
    TemporaryFolder folder;
    ::mkdir(folder.file("zeta").c_str(), 0700);
    ::mkdir(folder.file("Alpha").c_str(), 0700);
    folder.writeFile("key2.txt", "12");
    folder.writeFile("KEY1.TXT", "1");
    folder.writeFile("notes.doc", "1234");
    ASSERT_EQ(::symlink("Alpha", folder.file("link-to-alpha").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", folder.file("broken").c_str()), 0);
    ASSERT_EQ(::mkfifo(folder.file("pipe").c_str(), 0600), 0);

    // The link to Alpha is listed among the folders, while the broken link and the pipe appear
    // nowhere; folders and files are ordered case-blind, so Alpha comes before link-to-alpha and
    // zeta.
    const std::vector<BrowseLine> all = BuildBrowseList(folder.path(), "*.*", CompareNamesIgnoringCase);
    EXPECT_EQ(namesOf(all), (std::vector<std::string>{" . .", "Alpha", "link-to-alpha", "zeta", "KEY1.TXT", "key2.txt",
                                                      "notes.doc"}));
    EXPECT_EQ(all[0].type, BrowseLineType::Parent);
    EXPECT_EQ(all[1].type, BrowseLineType::Folder);
    // Folders show -- as their size text.
    EXPECT_EQ(all[1].sizeText, "--");
    EXPECT_EQ(all[5].type, BrowseLineType::File);
    // all[5] is key2.txt, written with the two bytes "12".
    EXPECT_EQ(all[5].size, 2);
    EXPECT_EQ(all[5].sizeText, "2 B");

    // The pattern filters only files: every folder is still listed, and notes.doc is dropped.
    const std::vector<BrowseLine> keys = BuildBrowseList(folder.path(), "KEY*.TX?", CompareNamesIgnoringCase);
    EXPECT_EQ(namesOf(keys),
              (std::vector<std::string>{" . .", "Alpha", "link-to-alpha", "zeta", "KEY1.TXT", "key2.txt"}));
}

TEST(BuildBrowseList, RootHasNoParentLineAndAnUnreadableFolderOnlyTheParent)
{
    // At / the first line is a real entry, not the parent line.
    const std::vector<BrowseLine> root = BuildBrowseList("/", "*.*", CompareNamesIgnoringCase);
    ASSERT_FALSE(root.empty());
    EXPECT_NE(root[0].type, BrowseLineType::Parent);
    EXPECT_TRUE(IsBrowseRoot("/"));
    EXPECT_FALSE(IsBrowseRoot("/home"));

    TemporaryFolder folder;
    // A folder that does not exist still yields the parent line and nothing else.
    EXPECT_EQ(namesOf(BuildBrowseList(folder.file("missing"), "*.*", CompareNamesIgnoringCase)),
              std::vector<std::string>{" . ."});
}

} // namespace
} // namespace zorv
