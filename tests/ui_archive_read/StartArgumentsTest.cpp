/*
 * Checks how command-line words become a StartArguments and what the program does with them. One
 * table runs each word list through WithoutToolkitOptions and then ParseStartArguments, comparing
 * action, archive and paths. AnswerWithoutWindow is then shown to handle a usage error itself and
 * to decline an archive. ApplyStartArguments is checked twice: a lone archive is opened after its
 * key, and several paths go onto the files list.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ArchiveReadingFixture.h"
#include "ui/desktop/StartFiles.h"
#include "ui/shell/StartArguments.h"

namespace zorv::test {
namespace {

using StartArgumentsFiles = ArchiveReadingFixture;

TEST_F(StartArgumentsFiles, WordsAskForHelpVersionAnArchiveOrPathsAndQtKeepsItsOwnOptions)
{
    const std::string archive = folder.file("arch1.dat");
    createArchive(archive);
    const std::string selfDecrypting = folder.writeFile("Self.EXE", "x");
    const std::string note = folder.file("src/note.txt");
    struct Case {
        std::vector<std::string> words;
        StartAction action;
        std::string archive;
        std::vector<std::string> paths;
    };
    // A single existing file is taken as the archive, even "Self.EXE" that holds only "x". Two
    // words are paths even if one is an archive, as are a missing file or a folder given alone.
    // After "--" even "--help" is a path, and the toolkit's own options are dropped first.
    const std::vector<Case> cases = {
        {{}, StartAction::ShowWindow, "", {}},
        {{"--help"}, StartAction::Help, "", {}},
        {{"-h", note}, StartAction::Help, "", {}},
        {{"--version"}, StartAction::Version, "", {}},
        {{"-V"}, StartAction::Version, "", {}},
        {{"--bogus"}, StartAction::UsageError, "", {}},
        {{"-platform", "offscreen", "-reverse", "--style=x", archive}, StartAction::ShowWindow, archive, {}},
        {{selfDecrypting}, StartAction::ShowWindow, selfDecrypting, {}},
        {{archive, note}, StartAction::ShowWindow, "", {archive, note}},
        {{folder.file("missing.dat")}, StartAction::ShowWindow, "", {folder.file("missing.dat")}},
        {{folder.file("src")}, StartAction::ShowWindow, "", {folder.file("src")}},
        {{"--", "--help"}, StartAction::ShowWindow, "", {"--help"}},
    };
    for (const Case& c : cases) {
        const StartArguments parsed = ParseStartArguments(WithoutToolkitOptions(c.words));
        const std::string words = ::testing::PrintToString(c.words);
        EXPECT_EQ(parsed.action, c.action) << words;
        EXPECT_EQ(parsed.archive, c.archive) << words;
        EXPECT_EQ(parsed.paths, c.paths) << words;
    }

    std::string out;
    std::string err;
    int status = -1;
    // True means it answered the words itself and filled out, err and status; for an archive it
    // returns false and leaves the work to the window.
    ASSERT_TRUE(AnswerWithoutWindow(ParseStartArguments({"--bogus"}), out, err, status));
    EXPECT_EQ(status, 64);
    EXPECT_EQ(err, "zorv-ds: unknown option '--bogus'\nTry 'zorv-ds --help' for more information.\n");
    EXPECT_FALSE(AnswerWithoutWindow(ParseStartArguments({archive}), out, err, status));
}

TEST_F(StartArgumentsFiles, AnArchiveGivenOpensAfterItsKeyAsAfterTheOpenDialog)
{
    const std::string archive = folder.file("arch1.dat");
    createArchive(archive);

    // Queued first, as the archive's key is asked in a modal window during ApplyStartArguments.
    answerModals({typeKey(kKey)});
    ApplyStartArguments(ParseStartArguments({archive}), *window, *commands.reading, context);

    ASSERT_EQ(window->mode(), ListMode::Decryption);
    EXPECT_EQ(context.openArchive().name, archive);
    EXPECT_EQ(names(), (QStringList{"docs", "note.txt", "other.txt"}));
}

TEST_F(StartArgumentsFiles, FoldersAndFilesGivenGoOnTheListAndAMissingOneIsReported)
{
    const std::string missing = folder.file("src/gone.txt");
    ApplyStartArguments(ParseStartArguments({folder.file("src/docs/"), missing, folder.file("src/note.txt")}), *window,
                        *commands.reading, context);

    // The missing path gives exactly one error message and does not stop the others from being
    // added.
    ASSERT_EQ(port.messages().size(), 1u);
    EXPECT_EQ(port.messages().front().text, "File " + missing + " does not exist");
    EXPECT_EQ(port.messages().front().kind, MessageKind::Error);

    EXPECT_EQ(window->mode(), ListMode::Files);
    EXPECT_EQ(names(), (QStringList{"docs", "note.txt"}));
    ASSERT_NE(context.list().head(), nullptr);
    // The head entry keeps the path as given, trailing slash included.
    EXPECT_EQ(context.list().head()->path(), folder.file("src/docs/"));
}

} // namespace
} // namespace zorv::test
