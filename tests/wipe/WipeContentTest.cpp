/*
 * Tests the functions that overwrite a file's bytes with cipher keystream, round after round. The
 * fixture seeds two ciphers the same way: cipher does the wiping and reference regenerates the
 * same keystream. The expected final content is therefore the slice that comes after the keystream
 * of the earlier rounds. FaultGuard either counts file operations or makes the nth one fail, and
 * WipePort records progress and the questions asked.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "WipeTestSupport.h"
#include "platform/FaultInjection.h"
#include "wipe/WipeContent.h"

namespace zorv {
namespace {

class WipeContentTest : public ::testing::Test {
protected:
    WipeContentTest()
    {
        // Both ciphers get the same seed, so reference yields exactly the bytes that cipher
        // writes, in the same order.
        test::seed(cipher);
        test::seed(reference);
    }

    ContentOutcome wipe(const std::string& path, std::int64_t recordedSize, unsigned rounds)
    {
        return WipeFileContent(cipher, port, buffer, path, recordedSize, rounds);
    }

    test::TemporaryFolder disk;
    test::WipePort port;
    ZorvCipher cipher;
    ZorvCipher reference;
    // The buffer holds exactly one block, and WipeFileContent takes the block size from it.
    std::vector<std::uint8_t> buffer = std::vector<std::uint8_t>(kWipeBlockSize);
};

TEST_F(WipeContentTest, EveryRoundOverwritesTheWholeFileInBlocksAndTheLastRoundStays)
{
    // With 2 blocks plus 1 byte, each round takes 3 writes and one seek back to the start. Three
    // rounds therefore give 9 writes and 3 seeks.
    constexpr std::size_t kSize = 2 * kWipeBlockSize + 1; // two full blocks and one byte
    const std::string path = test::writeFile(disk.file("f"), test::pattern(kSize));
    // The progress total is set to three rounds of the file size, and by the end the done count
    // must reach exactly that total.
    port.ProgressStart("wipe", 3 * kSize);

    FaultGuard counting;
    const ContentOutcome outcome = wipe(path, kSize, 3);
    EXPECT_EQ(outcome.result, ContentResult::Done);
    EXPECT_FALSE(outcome.aborted);
    EXPECT_EQ(fileOperationCount(FileOperation::Write), 9u);
    EXPECT_EQ(fileOperationCount(FileOperation::Seek), 3u);

    // The first 2 * kSize bytes of keystream went into rounds 1 and 2, so they are drawn and
    // dropped; the next kSize bytes are what the last round left in the file.
    test::keystream(reference, 2 * kSize); // rounds 1 and 2
    EXPECT_EQ(test::readFile(path), test::keystream(reference, kSize));
    EXPECT_EQ(port.Progress().done(), static_cast<std::int64_t>(3 * kSize));
    EXPECT_TRUE(port.messages().empty());
}

TEST_F(WipeContentTest, AnEmptyFileIsOpenedButHasNoDataPass)
{
    const std::string path = test::writeFile(disk.file("empty"), "");
    FaultGuard counting;
    // Even with 35 rounds, an empty file is opened once and never seeked or written.
    EXPECT_EQ(wipe(path, 0, 35).result, ContentResult::Done);
    EXPECT_EQ(fileOperationCount(FileOperation::Open), 1u);
    EXPECT_EQ(fileOperationCount(FileOperation::Seek) + fileOperationCount(FileOperation::Write), 0u);
    // A file that grew since the list saw it empty is overwritten to its present size.
    test::writeFile(path, test::pattern(100));
    EXPECT_EQ(wipe(path, 0, 1).result, ContentResult::Done);
    EXPECT_NE(test::readFile(path), test::pattern(100));
}

TEST_F(WipeContentTest, ByPathTakesThePresentSizeAndNeedsNoPort)
{
    const std::string path = test::writeFile(disk.file("saved-keys.txt"), test::pattern(1000));
    // Ten rounds over 1000 bytes use 10000 bytes of keystream; after the first 9000 are skipped,
    // the last 1000 must match the file.
    EXPECT_EQ(WipeFileContentByPath(cipher, path, 10), ContentResult::Done);
    test::keystream(reference, 9 * 1000);
    EXPECT_EQ(test::readFile(path), test::keystream(reference, 1000));
    // The fixture's port is never passed to the by-path call, so it records no progress.
    EXPECT_EQ(port.progressCalls(), 0);
}

TEST_F(WipeContentTest, AFileThatGrewSinceItWasListedIsOverwrittenToItsEnd)
{
    const std::string path = test::writeFile(disk.file("log"), test::pattern(5000));
    // The file was listed at 1200 bytes but now holds 5000. One round must overwrite all 5000 with
    // the first 5000 bytes of keystream.
    EXPECT_EQ(wipe(path, 1200, 1).result, ContentResult::Done);
    EXPECT_EQ(test::readFile(path), test::keystream(reference, 5000));
}

TEST_F(WipeContentTest, AZeroLengthFileIsOpenedButNotWritten)
{
    const std::string path = test::writeFile(disk.file("empty"), "");
    FaultGuard counting;
    EXPECT_EQ(wipe(path, 0, 5).result, ContentResult::Done);
    EXPECT_EQ(fileOperationCount(FileOperation::Open), 1u);
    EXPECT_EQ(fileOperationCount(FileOperation::Write), 0u);
}

TEST_F(WipeContentTest, NothingIsWrittenThroughASymbolicLink)
{
    const std::string target = test::writeFile(disk.file("target"), test::pattern(300));
    const std::string link = disk.file("link");
    ASSERT_EQ(::symlink(target.c_str(), link.c_str()), 0);

    // Both entry points refuse the link with CannotOpen, so the target keeps its pattern.
    EXPECT_EQ(wipe(link, 300, 1).result, ContentResult::CannotOpen);
    EXPECT_EQ(WipeFileContentByPath(cipher, link, 1), ContentResult::CannotOpen);
    EXPECT_EQ(test::readFile(target), test::pattern(300));
}

TEST_F(WipeContentTest, FailuresOfEachStepGiveTheirResult)
{
    struct Case {
        const char* name;
        FileOperation operation;
        std::uint64_t nth;
        ContentResult expected;
        bool byPath;
    };
    // The file is one block plus 10 bytes, so each round makes two writes; "second write" fails
    // the tail of round 1, and "seek of round 2" fails the rewind before round 2. A failure to
    // open or size the file gives CannotOpen, and any later failure gives WriteError.
    const Case cases[] = {
        {"open", FileOperation::Open, 1, ContentResult::CannotOpen, false},
        {"open by path", FileOperation::Open, 1, ContentResult::CannotOpen, true},
        {"size by path", FileOperation::Query, 1, ContentResult::CannotOpen, true},
        {"seek of round 2", FileOperation::Seek, 2, ContentResult::WriteError, false},
        {"second write", FileOperation::Write, 2, ContentResult::WriteError, false},
        {"write by path", FileOperation::Write, 1, ContentResult::WriteError, true},
        {"close", FileOperation::Close, 1, ContentResult::WriteError, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = test::writeFile(disk.file("f"), test::pattern(kWipeBlockSize + 10));
        FaultGuard fault(c.operation, c.nth, EIO);
        const ContentResult result =
            c.byPath ? WipeFileContentByPath(cipher, path, 2) : wipe(path, kWipeBlockSize + 10, 2).result;
        EXPECT_EQ(result, c.expected);
    }
}

TEST_F(WipeContentTest, TheAbortQuestionStopsOnBreakAndGoesOnOtherwise)
{
    constexpr std::size_t kSize = kWipeBlockSize + 100;
    // Break, No and Cancel are tried in turn; only Break may stop the wipe.
    for (const int answer : {kButtonNo, kButtonCancel, kButtonBreak}) {
        SCOPED_TRACE(answer);
        const std::string original = test::pattern(kSize);
        const std::string path = test::writeFile(disk.file("f"), original);
        // Fresh, freshly seeded ciphers per answer, so the keystream starts again from its
        // beginning in every iteration.
        ZorvCipher engine;
        ZorvCipher expected;
        test::seed(engine);
        test::seed(expected);
        test::WipePort asked;
        asked.ProgressStart("wipe", kSize);
        // The abort request arrives at the second progress call, which comes once the first block
        // is written, so the question is asked at that point.
        asked.abortAtProgressCall(2); // the progress after the first block
        asked.expectQuestion("Abort operation?", answer);

        const ContentOutcome outcome = WipeFileContent(engine, asked, buffer, path, kSize, 1);
        ASSERT_EQ(asked.messages().size(), 1u);
        EXPECT_EQ(asked.messages()[0].buttons, kButtonNo | kButtonCancel | kButtonBreak);
        EXPECT_EQ(asked.messages()[0].kind, MessageKind::Caution);
        const std::string stream = test::keystream(expected, kSize);
        if (answer == kButtonBreak) {
            EXPECT_TRUE(outcome.aborted);
            // Stopped after the first block: the rest is as it was.
            EXPECT_EQ(test::readFile(path), stream.substr(0, kWipeBlockSize) + original.substr(kWipeBlockSize));
        } else {
            EXPECT_FALSE(outcome.aborted);
            // After No or Cancel the abort request is cleared and the wipe runs to the end of the
            // file.
            EXPECT_FALSE(asked.AbortRequested());
            EXPECT_EQ(outcome.result, ContentResult::Done);
            EXPECT_EQ(test::readFile(path), stream);
        }
    }
}

} // namespace
} // namespace zorv
