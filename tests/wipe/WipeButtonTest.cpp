/*
 * Tests RunWipeButton, the wipe started from the button. It asks for confirmation, walks pending
 * top folders, wipes each entry over the given rounds, runs a folder pass, and shows a summary.
 * The callback given to RunWipeButton runs after the confirmation and before the summary. Whatever
 * the outcome, the cipher's permutation and the key set's initialization vector must end all zero.
 * Every question is scripted on a test::WipePort, and file faults are injected with FaultGuard.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "WipeTestSupport.h"
#include "keys/KeySet.h"
#include "list/EntryList.h"
#include "platform/FaultInjection.h"
#include "wipe/WipeButton.h"
#include "wipe/WipeRun.h"

namespace zorv {
namespace {

// Returns true for an empty range as well. It checks that a run left the cipher state and the
// vector zeroed.
bool allZero(const auto& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

class WipeButtonTest : public ::testing::Test {
protected:
    // Seeds once for the tests that run a single wipe; a test that wipes several times seeds again
    // before each run.
    WipeButtonTest()
    {
        test::seed(cipher);
        list.ChainInit();
    }

    // A top-level folder as the selection window puts it on the list: not walked yet.
    SelectionEntry* addTopFolder(const std::string& path)
    {
        // A size of -1 with kScanPendingTopLevel marks a folder whose contents are not yet known.
        return list.ChainAppend(kKindTopFolder, test::makeFolder(path) + "/", 2, -1, 0, kScanPendingTopLevel);
    }
    SelectionEntry* addTopFile(const std::string& path, const std::string& content)
    {
        test::writeFile(path, content);
        // The recorded size equals the content's length.
        return list.ChainAppend(kKindTopFile, path, 2, static_cast<std::int64_t>(content.size()), 0, 0);
    }

    test::TemporaryFolder disk;
    test::WipePort port;
    ZorvCipher cipher;
    KeySet keys{cipher};
    EntryList list;
};

TEST_F(WipeButtonTest, ACleanRunWalksPendingFoldersWipesEverythingAndReportsSuccess)
{
    struct Case {
        std::uint16_t rounds;
        const char* question;
        const char* headline;
        const char* summary;
    };
    // The cases with 1 and 20 rounds check the singular "round" against the plural "rounds" in
    // each text.
    const Case cases[] = {
        {1, "Are you sure to wipe selected files unrecoverably? Number of wipe rounds: 1",
         "Wiping files with 1 round...", "Wiping files with 1 round finished successfully"},
        {20, "Are you sure to wipe selected files unrecoverably? Number of wipe rounds: 20",
         "Wiping files with 20 rounds...", "Wiping files with 20 rounds finished successfully"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rounds);
        // A fresh port and chain per case keep messages and entries from carrying over; disk is
        // shared but emptied by the previous case.
        test::WipePort asked;
        EntryList chain;
        chain.ChainInit();
        // The folder holds a file, a nested file and empty nested folders, which the walk must
        // find and the run must remove.
        const std::string top = test::makeFolder(disk.file("top"));
        test::writeFile(top + "/a", test::pattern(1000));
        test::writeFile(top + "/sub/b", test::pattern(300000));
        test::makeFolder(top + "/sub/empty/deeper");
        chain.ChainAppend(kKindTopFolder, top + "/", 2, -1, 0, kScanPendingTopLevel);
        chain.ChainAppend(kKindTopFile, test::writeFile(disk.file("f"), "x"), 2, 1, 0, 0);
        // The previous case left the cipher state zeroed, so it is seeded again.
        test::seed(cipher);
        asked.expectQuestion(c.question, kButtonYes);
        // 99 is a value the check below cannot accept, so a callback that never ran fails the
        // test. When it runs, only the confirmation has been shown (one message).
        std::size_t messagesAtCheck = 99;
        const WipeButtonResult result =
            RunWipeButton(chain, asked, keys, c.rounds, [&] { messagesAtCheck = asked.messages().size(); });

        EXPECT_EQ(result.outcome, WipeButtonOutcome::Finished);
        EXPECT_EQ(result.flags, 0);
        // Nothing may remain under disk: the walked folder, its contents and the top-level file
        // are all gone.
        EXPECT_TRUE(test::namesIn(disk.path()).empty());
        ASSERT_EQ(asked.messages().size(), 2u);
        EXPECT_EQ(asked.messages()[0].buttons, kButtonYes | kButtonNo | kButtonCancel);
        EXPECT_EQ(asked.messages()[0].kind, MessageKind::Caution);
        EXPECT_EQ(asked.messages()[1].text, c.summary);
        EXPECT_EQ(asked.messages()[1].kind, MessageKind::Information);
        EXPECT_EQ(messagesAtCheck, 1u) << "the saved-keys check comes before the summary";
        // Exactly two headlines appear, in order: first the folder analysis, then the wipe.
        EXPECT_EQ(asked.progressHeadlines(), (std::vector<std::string>{"Analysig folder structure...", c.headline}));
        EXPECT_NE(
            std::find(asked.progressDetails().begin(), asked.progressDetails().end(), "Wiping folders, if selected"),
            asked.progressDetails().end());
        EXPECT_EQ(asked.Progress().bar(), ProgressState::kBarMaximum);
        EXPECT_TRUE(asked.progressFinished());
        EXPECT_TRUE(allZero(cipher.State().P));
        EXPECT_TRUE(allZero(keys.InitializationVector()));
    }
}

TEST_F(WipeButtonTest, AnythingButYesTouchesNothing)
{
    const std::string file = disk.file("f");
    addTopFile(file, "content");
    // Neither No nor Cancel starts the run: no progress call is made and the file keeps its
    // content.
    for (const int answer : {kButtonNo, kButtonCancel}) {
        port.expectQuestion("", answer);
        EXPECT_EQ(RunWipeButton(list, port, keys, 3).outcome, WipeButtonOutcome::Declined);
    }
    EXPECT_EQ(test::readFile(file), "content");
    EXPECT_EQ(port.progressCalls(), 0);
}

TEST_F(WipeButtonTest, AnAbortedAnalysisWipesNothingAndLeavesTheFolderPending)
{
    SelectionEntry* top = addTopFolder(disk.file("top"));
    test::writeFile(disk.file("top/a"), "a");
    const std::string file = disk.file("f");
    addTopFile(file, "content");
    port.expectQuestion("", kButtonYes);
    // The abort lands on the second progress call, while the walk shows the folder.
    port.abortAtProgressCall(2); // the walk shows the folder

    EXPECT_EQ(RunWipeButton(list, port, keys, 1).outcome, WipeButtonOutcome::AnalysisAborted);
    EXPECT_EQ(port.texts().back(), "Analysing folder structure aborted. No files were wiped");
    EXPECT_EQ(port.messages().back().kind, MessageKind::Caution);
    EXPECT_EQ(test::readFile(file), "content");
    EXPECT_EQ(test::readFile(disk.file("top/a")), "a");
    // The folder is still pending with an unknown size, and the list still has its two entries;
    // the aborted walk added no children.
    EXPECT_EQ(top->size(), -1);
    EXPECT_EQ(top->pendingScan(), kScanPendingTopLevel);
    EXPECT_EQ(list.count(), 2u);
    // The cipher state is cleared even though nothing was wiped.
    EXPECT_TRUE(allZero(cipher.State().P));
}

TEST_F(WipeButtonTest, AnAbortConfirmedOnAFileEndsTheRunWithItsPath)
{
    const std::string skipped = disk.file("0-skipped");
    const std::string first = disk.file("1-first");
    const std::string second = disk.file("2-second");
    const std::string folder = test::makeFolder(disk.file("3-empty"));
    struct Case {
        bool errorsBefore;
        const char* summaryStart;
    };
    // The first case aborts with no earlier errors; the second aborts after one skipped file. Both
    // must stop on first.
    for (const Case c : {Case{false, "Wiping files aborted on file "},
                         Case{true, "Wiping files proceeded with errors and was aborted on file "}}) {
        SCOPED_TRACE(c.errorsBefore);
        test::WipePort asked;
        EntryList chain;
        chain.ChainInit();
        // Each case writes the files again, because the previous case wiped part of them.
        test::writeFile(skipped, "s");
        chain.ChainAppend(kKindTopFile, skipped, 2, 1, 0, 0);
        chain.ChainAppend(kKindTopFile, test::writeFile(first, test::pattern(1000)), 2, 1000, 0, 0);
        chain.ChainAppend(kKindTopFile, test::writeFile(second, "second"), 2, 6, 0, 0);
        chain.ChainAppend(kKindTopFolder, folder + "/", 2, 0, 0, 0);
        asked.expectQuestion("", kButtonYes);
        std::optional<FaultGuard> fault;
        if (c.errorsBefore) {
            // The skipped file cannot be opened; the user skips it and presses Cancel meanwhile.
            fault.emplace(FileOperation::Open, 1, EACCES);
            asked.expectQuestion("No access in opening file " + skipped +
                                     ". The file was not wiped and not erased. Abort wiping this file?",
                                 kButtonYes);
            // When the skipped file's failure question comes, the hook requests an abort. That
            // leads to "Abort operation?" while the next file, first, is being wiped.
            asked.onQuestion = [&](const std::string& text) {
                if (text != "Abort operation?" && text.starts_with("No access")) {
                    asked.RequestAbort();
                }
            };
        } else {
            asked.abortAtProgressCall(6); // start, start, detail, add, detail, add: the first file's block
        }
        // Break confirms the abort in both cases.
        asked.expectQuestion("Abort operation?", kButtonBreak);

        const WipeButtonResult result = RunWipeButton(chain, asked, keys, 1);
        EXPECT_EQ(result.outcome, WipeButtonOutcome::Aborted);
        EXPECT_EQ(asked.texts().back(),
                  c.summaryStart + first + ". The file could be partially wiped and can still exist");
        EXPECT_EQ(asked.messages().back().kind, MessageKind::Caution);
        // first was partly overwritten, while second and the empty folder were never reached.
        EXPECT_NE(test::readFile(first), test::pattern(1000));
        EXPECT_EQ(test::readFile(second), "second");
        EXPECT_TRUE(test::exists(folder)) << "no folder pass after an abort";
        EXPECT_TRUE(asked.allQuestionsAsked());
    }
}

TEST_F(WipeButtonTest, NotConfirmingTheAbortLetsTheRunFinish)
{
    const std::string file = disk.file("f");
    addTopFile(file, test::pattern(500));
    port.expectQuestion("", kButtonYes);
    // No to "Abort operation?" lets the run go on, so the file is wiped and the summary reports
    // success.
    port.abortAtProgressCall(4);
    port.expectQuestion("Abort operation?", kButtonNo);
    EXPECT_EQ(RunWipeButton(list, port, keys, 2).outcome, WipeButtonOutcome::Finished);
    EXPECT_FALSE(test::exists(file));
    EXPECT_EQ(port.texts().back(), "Wiping files with 2 rounds finished successfully");
}

TEST_F(WipeButtonTest, ErrorsAreSummedUpAndBreakSkipsTheFolders)
{
    // Yes skips the failing file and the run goes on; Break skips it and ends the run there. Both
    // give FinishedWithErrors, and only Break sets endedByBreak.
    for (const int answer : {kButtonYes, kButtonBreak}) {
        SCOPED_TRACE(answer);
        test::WipePort asked;
        EntryList chain;
        chain.ChainInit();
        const std::string kept = test::writeFile(disk.file("kept"), "kept");
        const std::string gone = test::writeFile(disk.file("gone"), "gone");
        const std::string empty = test::makeFolder(disk.file("empty"));
        chain.ChainAppend(kKindTopFile, kept, 2, 4, 0, 0);
        chain.ChainAppend(kKindTopFile, gone, 2, 4, 0, 0);
        chain.ChainAppend(kKindTopFolder, empty + "/", 2, 0, 0, 0);
        asked.expectQuestion("", kButtonYes);
        asked.expectQuestion("No access in opening file " + kept +
                                 ". The file was not wiped and not erased. Abort wiping this file?",
                             answer);

        // kept is the first file to be opened, so the injected EACCES falls on it.
        FaultGuard fault(FileOperation::Open, 1, EACCES);
        const WipeButtonResult result = RunWipeButton(chain, asked, keys, 1);
        EXPECT_EQ(result.outcome, WipeButtonOutcome::FinishedWithErrors);
        EXPECT_EQ(result.endedByBreak, answer == kButtonBreak);
        EXPECT_EQ(asked.texts().back(), "Wiping files proceeded with errors but was finished");
        EXPECT_EQ(asked.messages().back().kind, MessageKind::Caution);
        // The bar stays below its maximum, because one file was never wiped.
        EXPECT_LT(asked.Progress().bar(), ProgressState::kBarMaximum);
        EXPECT_EQ(test::readFile(kept), "kept");
        // After Break, the rest of the list is left alone, so gone and the empty folder stay;
        // after Yes, both are removed.
        EXPECT_EQ(test::exists(gone), answer == kButtonBreak);
        EXPECT_EQ(test::exists(empty), answer == kButtonBreak);
    }
}

} // namespace
} // namespace zorv
