/*
 * Checks how ExtractionTargets turns a stored path into a target path or a problem, given the
 * top-level items of an entry list, a mode and the chosen folder "/out/here". It also checks how
 * symbolic links along a target's parts are found. The parameterised table covers keeping the
 * top-level item's name under the chosen folder, Windows-style paths, "..", empty and
 * NUL-containing names, and VerifyOnly. The link test feeds targets in a set order to one
 * LinkCheck, which carries what it learned from case to case. Each of its answers must match the
 * static ExtractionTargets::linkInTheWay, which gets each target on its own.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "TemporaryFolder.h"
#include "archive/ExtractionTargets.h"
#include "list/EntryList.h"

namespace zorv {
namespace {

// One table row: the top-level items that fill the list, the path as stored in the archive, and
// either the expected target or the expected problem.
struct TargetCase {
    const char* name;
    ExtractionMode mode;
    // The kinds are given as the plain numbers used in the table rows.
    std::vector<std::pair<int, std::string>> topLevel; // kind, path
    std::string stored;
    // Left empty and never compared when problem is not None.
    std::string expected;
    TargetProblem problem;
};

class ExtractionTargetsTest : public ::testing::TestWithParam<TargetCase> {};

TEST_P(ExtractionTargetsTest, ResolvesStoredPath)
{
    const TargetCase& c = GetParam();
    // The list holds only top-level items, with zero sizes and offsets; a stored path is resolved
    // against these alone.
    EntryList list;
    list.ChainInit();
    for (const auto& [kind, path] : c.topLevel)
        ASSERT_NE(list.ChainAppend(kind, path, 0, 0, 0, 0), nullptr);
    // The chosen folder appears in the expectations only for ChosenLocation rows.
    const ExtractionTargets targets(list, c.mode, "/out/here");
    const ExtractionTarget target = targets.resolve(c.stored);
    EXPECT_EQ(target.problem, c.problem);
    // A refused path has no meaningful target to compare.
    if (c.problem == TargetProblem::None) {
        EXPECT_EQ(target.path, c.expected);
    }
}

// Worked example (ChosenKeepsTopFolderName): with top-level folder /home/u/docs/, the stored
// /home/u/docs/a/b.txt keeps "docs" and everything below it, giving /out/here/docs/a/b.txt. A
// Windows-style path is split at backslashes only when it is foreign, so
// C:\Users\me\docs\sub\a.txt becomes /out/here/docs/sub/a.txt. In OriginalLocation the same path
// is NotAbsolute. An empty part ("//x"), a NUL byte, or ".." anywhere gives LeavesFolder, even in
// OriginalLocation. VerifyOnly returns the stored path unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExtractionTargetsTest,
    ::testing::Values(TargetCase{"ChosenKeepsTopFolderName",
                                 ExtractionMode::ChosenLocation,
                                 {{1, "/home/u/docs/"}},
                                 "/home/u/docs/a/b.txt",
                                 "/out/here/docs/a/b.txt",
                                 TargetProblem::None},
                      TargetCase{"ChosenFolderLosesSeparator",
                                 ExtractionMode::ChosenLocation,
                                 {{1, "/home/u/docs/"}},
                                 "/home/u/docs/a/",
                                 "/out/here/docs/a",
                                 TargetProblem::None},
                      TargetCase{"ChosenTopFolderItself",
                                 ExtractionMode::ChosenLocation,
                                 {{1, "/home/u/docs/"}},
                                 "/home/u/docs/",
                                 "/out/here/docs",
                                 TargetProblem::None},
                      TargetCase{"ChosenTopFile",
                                 ExtractionMode::ChosenLocation,
                                 {{2, "/home/u/n.txt"}},
                                 "/home/u/n.txt",
                                 "/out/here/n.txt",
                                 TargetProblem::None},
                      // A file whose name merely begins like a top-level folder is not inside it.
                      TargetCase{"FolderPrefixNeedsSeparator",
                                 ExtractionMode::ChosenLocation,
                                 {{1, "/home/u/doc/"}, {2, "/home/u/docs.txt"}},
                                 "/home/u/docs.txt",
                                 "/out/here/docs.txt",
                                 TargetProblem::None},
                      // The first top-level item that holds the path decides, also when a later one is nearer.
                      TargetCase{"FirstTopLevelItemWins",
                                 ExtractionMode::ChosenLocation,
                                 {{1, "/a/"}, {1, "/a/b/"}},
                                 "/a/b/c.txt",
                                 "/out/here/a/b/c.txt",
                                 TargetProblem::None},
                      TargetCase{"ForeignPathToChosen",
                                 ExtractionMode::ChosenLocation,
                                 {{1, "C:\\Users\\me\\docs\\"}},
                                 "C:\\Users\\me\\docs\\sub\\a.txt",
                                 "/out/here/docs/sub/a.txt",
                                 TargetProblem::None},
                      TargetCase{"ForeignPathNotToOriginal",
                                 ExtractionMode::OriginalLocation,
                                 {{1, "C:\\docs\\"}},
                                 "C:\\docs\\a.txt",
                                 "",
                                 TargetProblem::NotAbsolute},
                      TargetCase{"OriginalIsStoredPath",
                                 ExtractionMode::OriginalLocation,
                                 {{1, "/home/u/docs/"}},
                                 "/home/u/docs/sub/",
                                 "/home/u/docs/sub",
                                 TargetProblem::None},
                      TargetCase{"DotDotBelowTopLevel",
                                 ExtractionMode::ChosenLocation,
                                 {{1, "/home/u/docs/"}},
                                 "/home/u/docs/../../etc/passwd",
                                 "",
                                 TargetProblem::LeavesFolder},
                      TargetCase{"DotDotInOriginalMode",
                                 ExtractionMode::OriginalLocation,
                                 {{1, "/home/u/docs/"}},
                                 "/home/u/docs/../x",
                                 "",
                                 TargetProblem::LeavesFolder},
                      TargetCase{"ForeignDotDot",
                                 ExtractionMode::ChosenLocation,
                                 {{1, "C:\\docs\\"}},
                                 "C:\\docs\\..\\..\\x.txt",
                                 "",
                                 TargetProblem::LeavesFolder},
                      TargetCase{"TopLevelNamedDotDot",
                                 ExtractionMode::ChosenLocation,
                                 {{2, "/home/.."}},
                                 "/home/..",
                                 "",
                                 TargetProblem::LeavesFolder},
                      TargetCase{"EmptyName",
                                 ExtractionMode::ChosenLocation,
                                 {{1, "/home/u/docs/"}},
                                 "/home/u/docs//x",
                                 "",
                                 TargetProblem::LeavesFolder},
                      TargetCase{"NulInName",
                                 ExtractionMode::ChosenLocation,
                                 {{1, "/d/"}},
                                 std::string("/d/a\0b", 6),
                                 "",
                                 TargetProblem::LeavesFolder},
                      // A backslash is an ordinary character in a name of this system.
                      TargetCase{"BackslashInNativeName",
                                 ExtractionMode::ChosenLocation,
                                 {{1, "/d/"}},
                                 "/d/a\\..\\b",
                                 "/out/here/d/a\\..\\b",
                                 TargetProblem::None},
                      TargetCase{"VerifyKeepsStoredPath",
                                 ExtractionMode::VerifyOnly,
                                 {{1, "C:\\docs\\"}},
                                 "C:\\docs\\a.txt",
                                 "C:\\docs\\a.txt",
                                 TargetProblem::None}),
    [](const ::testing::TestParamInfo<TargetCase>& info) { return std::string(info.param.name); });

// Targets come folder by folder: a folder found free of links is not asked about again,
// but every new folder below it and every target itself still is, and a link put in the
// way of a folder not yet known is found.
TEST(LinkCheckTest, FindsEveryLinkWhileAskingEachFolderOnce)
{
    // The temporary folder is removed when the test ends, links included.
    const test::TemporaryFolder folder;
    const std::string base = folder.path() + "/";
    // top/sub is a real folder; the two links made below sit at top/linked and top/sub/file-link.
    std::filesystem::create_directories(base + "top/sub");
    std::filesystem::create_directories(base + "elsewhere");
    ASSERT_EQ(::symlink((base + "elsewhere").c_str(), (base + "top/linked").c_str()), 0);
    // elsewhere/f is never created, so file-link dangles; it must still be found.
    ASSERT_EQ(::symlink((base + "elsewhere/f").c_str(), (base + "top/sub/file-link").c_str()), 0);

    struct Case {
        std::vector<std::string> parts;
        std::string expected;
    };
    // Order matters. The first case finds top and sub free of links. b.txt reuses that. file-link
    // is a target itself, so it is checked even though its folder is known. linked is found both
    // as a folder on the way and as the target. sub/deeper is a new folder below a known one. An
    // empty expectation means no link.
    const Case cases[] = {
        {{"top", "sub", "a.txt"}, ""},
        {{"top", "sub", "b.txt"}, ""},
        {{"top", "sub", "file-link"}, base + "top/sub/file-link"},
        {{"top", "linked", "c.txt"}, base + "top/linked"},
        {{"top", "linked"}, base + "top/linked"},
        {{"top", "sub", "deeper", "d.txt"}, ""},
        {{"top", "linked", "deeper", "e.txt"}, base + "top/linked"},
    };
    // One LinkCheck for all cases, so whatever it remembers from earlier cases is tested against
    // the static call.
    LinkCheck check;
    for (const Case& c : cases) {
        ExtractionTarget target;
        // base ends with '/'. The reported link is base followed by the parts up to and including
        // the link.
        target.base = base;
        target.parts = c.parts;
        // The last part labels a failing case.
        EXPECT_EQ(check.linkInTheWay(target), c.expected) << c.parts.back();
        EXPECT_EQ(ExtractionTargets::linkInTheWay(target), c.expected) << c.parts.back();
    }
}

} // namespace
} // namespace zorv
