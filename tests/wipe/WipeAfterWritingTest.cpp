/*
 * Tests WipeAfterWriting, which runs after files were encrypted or updated in an archive. It asks
 * once, then wipes only the list entries flagged as written and removes folders left empty. The
 * fixture builds a list with a top folder holding one file flagged kScanEncrypted, plus a
 * top-level file without that flag that must survive. Each test reads the outcome and
 * WipeAfterWritingSummary from the result, and the messages and progress from the scripted port.
 * The two flags in the settings pick the question text, as WipeAfterWritingQuestion shows.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "WipeTestSupport.h"
#include "keys/KeySet.h"
#include "list/EntryList.h"
#include "platform/FaultInjection.h"
#include "wipe/WipeAfterWriting.h"
#include "wipe/WipeMessages.h"

namespace zorv {
namespace {

class WipeAfterWritingTest : public ::testing::Test {
protected:
    WipeAfterWritingTest()
    {
        test::seed(cipher);
        list.ChainInit();
        // Folder entries carry a trailing "/", as other top-folder entries on the list do.
        top = test::makeFolder(disk.file("top")) + "/";
        list.ChainAppend(kKindTopFolder, top, 2, 0, 0, 0);
        encrypted = test::writeFile(top + "encrypted", test::pattern(2000));
        // This entry alone carries kScanEncrypted, so it is the only file to be wiped.
        list.ChainAppend(kKindFile, encrypted, 2, 2000, 0, kScanEncrypted);
        notEncrypted = test::writeFile(disk.file("not-encrypted"), "kept");
        list.ChainAppend(kKindTopFile, notEncrypted, 2, 4, 0, 0);
        // The writer's progress window is up when the wipe starts.
        port.ProgressStart("Encryption of files", 3 * 2000 + 2000);
    }

    test::TemporaryFolder disk;
    test::WipePort port;
    ZorvCipher cipher;
    KeySet keys{cipher};
    EntryList list;
    std::string top;
    std::string encrypted;
    std::string notEncrypted;
};

TEST_F(WipeAfterWritingTest, QuestionTextsForEachKindOfWriting)
{
    EXPECT_EQ(WipeAfterWritingQuestion(false, false), "Encrypted files will be WIPED. Continue?");
    EXPECT_EQ(WipeAfterWritingQuestion(false, true), "Files which were CORRECTLY encrypted will be WIPED. Continue?");
    EXPECT_EQ(WipeAfterWritingQuestion(true, false), "Files updated in archive will be WIPED. Continue?");
    EXPECT_EQ(WipeAfterWritingQuestion(true, true),
              "Files which were CORRECTLY updated in archive will be WIPED. Continue?");
}

TEST_F(WipeAfterWritingTest, ConfirmedItWipesTheEncryptedFilesAndTheFoldersLeftEmpty)
{
    // Settings false then true select the "CORRECTLY encrypted" question.
    port.expectQuestion("Files which were CORRECTLY encrypted will be WIPED. Continue?", kButtonYes);
    const WipeAfterWritingResult result = WipeAfterWriting(list, port, keys, {3, false, true});

    EXPECT_EQ(result.outcome, WipeAfterWritingOutcome::Done);
    // A clean run has no summary, because success is reported by its own information message
    // below.
    EXPECT_FALSE(WipeAfterWritingSummary(result).has_value());
    // The top folder goes too, since wiping its only file left it empty.
    EXPECT_FALSE(test::exists(top));
    EXPECT_EQ(test::readFile(notEncrypted), "kept");
    EXPECT_EQ(port.messages()[0].buttons, kButtonYes | kButtonNo | kButtonBreak);
    EXPECT_EQ(port.messages()[0].kind, MessageKind::Caution);
    EXPECT_EQ(port.texts().back(), "Wiping files with 3 rounds successful");
    EXPECT_EQ(port.messages().back().kind, MessageKind::Information);
    EXPECT_EQ(port.progressHeadlines().back(), "Wiping files with 3 rounds...");
    EXPECT_EQ(port.progressDetails().back(), "Wiping folders, if selected");
    EXPECT_EQ(port.Progress().bar(), ProgressState::kBarMaximum);
}

TEST_F(WipeAfterWritingTest, APendingBreakOrAnyAnswerButYesWipesNothing)
{
    // With an abort already requested, the run returns before asking anything.
    port.RequestAbort();
    WipeAfterWritingResult result = WipeAfterWriting(list, port, keys, {1, true, false});
    EXPECT_EQ(result.outcome, WipeAfterWritingOutcome::AbortedBeforeStart);
    EXPECT_TRUE(port.messages().empty()) << "nothing is asked after a break";
    // Clearing the request lets the next calls reach the question.
    port.ClearAbort();
    for (const int answer : {kButtonNo, kButtonBreak}) {
        port.expectQuestion("Files updated in archive will be WIPED. Continue?", answer);
        result = WipeAfterWriting(list, port, keys, {1, true, false});
        EXPECT_EQ(result.outcome, WipeAfterWritingOutcome::AbortedBeforeStart);
    }
    // The result is the one from the Break answer.
    EXPECT_EQ(WipeAfterWritingSummary(result), "Wiping files aborted");
    EXPECT_EQ(test::readFile(encrypted), test::pattern(2000));
}

TEST_F(WipeAfterWritingTest, AnInterruptionOnAFileIsReportedWithItsPath)
{
    struct Case {
        FileOperation operation;
        int answer; // to the failure, or to "Abort operation?"
        const char* summaryStart;
    };
    const Case cases[] = {
        {FileOperation::Open, kButtonBreak, "Wiping files proceeded with errors and was aborted on file "},
        {FileOperation::Delete, kButtonBreak, "Wiping files proceeded with errors and was aborted on file "},
    };
    for (const Case& c : cases) {
        test::WipePort asked;
        // Two answers are scripted in order: Yes to the opening question, then c.answer to the
        // question the failure raises.
        asked.expectQuestion("", kButtonYes);
        asked.expectQuestion("", c.answer);
        // The file is written again because an earlier case may have wiped it.
        test::writeFile(encrypted, "again");
        // While fault is in scope, the chosen file operation fails with EACCES, so the run stops
        // on encrypted.
        FaultGuard fault(c.operation, 1, EACCES);
        const WipeAfterWritingResult result = WipeAfterWriting(list, asked, keys, {1, false, false});
        EXPECT_EQ(result.outcome, WipeAfterWritingOutcome::AbortedOnFile);
        EXPECT_EQ(WipeAfterWritingSummary(result),
                  c.summaryStart + encrypted + ". This file could be partially wiped and can still exist");
        EXPECT_TRUE(test::exists(top)) << "no folder pass after the run was broken off";
    }
}

TEST_F(WipeAfterWritingTest, AConfirmedAbortWithoutErrorsNamesTheFile)
{
    // The abort lands on the third progress call from here, that is, during the first block of the
    // file.
    port.abortAtProgressCall(port.progressCalls() + 3); // headline, detail, the first block
    port.expectQuestion("", kButtonYes);
    // Break confirms the abort; with no errors before it, the summary lacks "with errors".
    port.expectQuestion("Abort operation?", kButtonBreak);
    const WipeAfterWritingResult result = WipeAfterWriting(list, port, keys, {1, false, false});
    EXPECT_EQ(result.outcome, WipeAfterWritingOutcome::AbortedOnFile);
    EXPECT_EQ(WipeAfterWritingSummary(result),
              "Wiping files aborted on file " + encrypted + ". This file could be partially wiped and can still exist");
}

TEST_F(WipeAfterWritingTest, SkippedFilesMakeItFinishWithErrors)
{
    port.expectQuestion("", kButtonYes);
    // Yes skips this file: it is left untouched, and the run still finishes, counting it as an
    // error.
    port.expectQuestion("No access in opening file " + encrypted +
                            ". The file was not wiped and not erased. Abort wiping this file?",
                        kButtonYes);
    FaultGuard fault(FileOperation::Open, 1, EACCES);
    const WipeAfterWritingResult result = WipeAfterWriting(list, port, keys, {1, false, false});
    EXPECT_EQ(result.outcome, WipeAfterWritingOutcome::FinishedWithErrors);
    EXPECT_EQ(WipeAfterWritingSummary(result), "Wiping files proceeded with errors but was finished");
    EXPECT_EQ(test::readFile(encrypted), test::pattern(2000));
    // The failure question is the last text, so no success message followed.
    EXPECT_EQ(port.texts().back(), "No access in opening file " + encrypted +
                                       ". The file was not wiped and not erased. Abort wiping this file?")
        << "no success message";
}

} // namespace
} // namespace zorv
