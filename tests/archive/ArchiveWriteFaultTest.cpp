/*
 * Injects an I/O failure at a chosen call of one file operation while a one-file archive with a
 * comment is written. It then checks how the writer recovers. Each case scripts the single
 * question that failure must raise, along with its answer, and the run's expected end. When the
 * run ends with the archive kept, the archive is extracted again to prove it is complete. When the
 * run aborts, the archive must not exist.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "ArchiveWriterFixture.h"
#include "platform/FaultInjection.h"
#include "platform/FileSystem.h"

namespace zorv::test {
namespace {

// One file of two pieces with a comment, written uncompressed unless the case says
// otherwise. The writes of such an archive, in order: the header space, the record's head
// with the first piece, the second piece with the MAC, the comment, vector and block of
// name-block copy 1, the same for copy 2, the header. Its queries: the archive's position,
// then what the open file's facts are.
struct FaultCase {
    // Test name suffix taken by the name generator at the end of the file.
    const char* name;
    FileOperation operation;
    // Counted from 1 among calls of that operation during the write. The order comment above maps
    // Write and Query counts to archive parts.
    std::uint64_t nthCall;
    std::string question; // "%F" stands for the file, "%A" for the archive
    // Button the scripted port returns for that question, which selects Retry, skip or Break
    // handling.
    int answer;
    ArchiveWriteEnd end;
    // Whether the extracted archive must contain the file. Only Retry leaves it in.
    bool fileInArchive;
    // Only the compression case sets this. Its failure comes from the compression stage, not from
    // the injected fault.
    bool compressed = false;
};

// Each search starts again from the front, so every placeholder is replaced. The file path is
// substituted before the archive name.
std::string expand(std::string text, const std::string& file, const std::string& archive)
{
    for (std::size_t at; (at = text.find("%F")) != std::string::npos;)
        text.replace(at, 2, file);
    for (std::size_t at; (at = text.find("%A")) != std::string::npos;)
        text.replace(at, 2, archive);
    return text;
}

class ArchiveWriteFaultTest : public ArchiveWriterFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ArchiveWriteFaultTest, ArchiveIsCompleteOrAbsent)
{
    const FaultCase& c = GetParam();
    // One full piece plus 5,000 bytes, which gives the two pieces the write order above depends
    // on.
    const Bytes content = RandomBytes(kPieceSize + 5'000, 4);
    const std::string file = makeFile("f.bin", content);
    select({"f.bin"});
    ArchiveWriteRequest wanted = request("arch1.dat");
    wanted.comment = "note";
    wanted.compress = c.compressed;
    // The one question this run may ask, with full paths filled in. A second question would reach
    // onUnexpected and fail.
    m_port.expectQuestion(expand(c.question, file, wanted.archiveName), c.answer);
    // Makes the first compression sub-chunk fail, so the compressed case gets its "Error in
    // compressing" question.
    if (c.compressed)
        m_writer.pipeline().compression().failSubChunkForTesting(0);
    ArchiveWriteOutcome outcome;
    {
        // The block ends the guard's life right after create, so extraction below runs without the
        // injected fault.
        FaultGuard fault(c.operation, c.nthCall, EIO);
        outcome = create(wanted);
    }
    EXPECT_EQ(outcome.end, c.end);
    // Only a finished run keeps an archive. Aborted runs must leave nothing at the archive's name.
    const bool kept = c.end == ArchiveWriteEnd::Finished || c.end == ArchiveWriteEnd::FinishedWithErrors;
    // Each end has its own closing message, and the message must match exactly.
    const char* summary = c.end == ArchiveWriteEnd::Finished ? "Encryption and verification of archive successful"
                          : c.end == ArchiveWriteEnd::FinishedWithErrors
                              ? "Encryption proceeded with errors but was finished. Verification of archive successful"
                              : "Encryption proceeded with errors and was aborted";
    EXPECT_TRUE(sawMessage(summary)) << lastMessage();
    EXPECT_EQ(pathExists(wanted.archiveName), kept);
    if (!kept)
        return;
    std::string comment;
    // An empty result means the archive did not open or did not decrypt cleanly. A kept archive
    // must do both, even when a file was skipped.
    const std::string out = extractAll(wanted.archiveName, false, &comment);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(comment, "note");
    // A skipped file must be absent, not present in part. A retried file must come back byte for
    // byte.
    EXPECT_EQ(pathExists(out + "/f.bin"), c.fileInArchive);
    if (c.fileInArchive) {
        EXPECT_EQ(ReadWholeFile(out + "/f.bin"), content);
    }
}

// Shared start of the content and record write questions. The cases append either the "cannot
// proceed" ending or the "Skip this file?" ending, and the text is matched exactly.
const std::string kWriting = "No accesss in writing encrypted version of file %F to archive %A";

// Following the write order, write 2 is the record head, 3 the second piece, 4 the comment, 5 and
// 6 copy 1 of the name-block, 7 and 8 copy 2, and 9 the header. Query 1 is the archive position
// and query 2 the file's size. Only the content write offers to skip the file. The other write
// failures offer only Retry or Break, and Break aborts and removes the archive.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveWriteFaultTest,
    ::testing::Values(
        FaultCase{"OpenRetried", FileOperation::Open, 2, "No access in opening file %F. Skip this file?", kButtonRetry,
                  ArchiveWriteEnd::Finished, true},
        FaultCase{"PositionRetried", FileOperation::Query, 1,
                  "Error in determining current position in archive %A. Encryption cannot proceed", kButtonRetry,
                  ArchiveWriteEnd::Finished, true},
        FaultCase{"SizeSkipped", FileOperation::Query, 2, "Error in determining size of file %F. Skip this file?",
                  kButtonYes, ArchiveWriteEnd::FinishedWithErrors, false},
        FaultCase{"ReadSkippedForAll", FileOperation::Read, 1, "No accesss in reading from file %F. Skip this file?",
                  kButtonYesToAll, ArchiveWriteEnd::FinishedWithErrors, false},
        FaultCase{"RecordStartBreak", FileOperation::Write, 2, kWriting + ". Encryption cannot proceed", kButtonBreak,
                  ArchiveWriteEnd::Aborted, false},
        FaultCase{"RecordStartRetried", FileOperation::Write, 2, kWriting + ". Encryption cannot proceed", kButtonRetry,
                  ArchiveWriteEnd::Finished, true},
        FaultCase{"ContentRetried", FileOperation::Write, 3,
                  kWriting + ". There may be little free disk space. Skip this file?", kButtonRetry,
                  ArchiveWriteEnd::Finished, true},
        FaultCase{"ContentSkipped", FileOperation::Write, 3,
                  kWriting + ". There may be little free disk space. Skip this file?", kButtonYes,
                  ArchiveWriteEnd::FinishedWithErrors, false},
        FaultCase{"CommentRetried", FileOperation::Write, 4,
                  "No access in writing encrypted comment to archive %A. Encryption cannot proceed", kButtonRetry,
                  ArchiveWriteEnd::Finished, true},
        FaultCase{"NameBlockBreak", FileOperation::Write, 8,
                  "No access in writing encrypted file-name-block to archive %A. Encryption cannot proceed",
                  kButtonBreak, ArchiveWriteEnd::Aborted, false},
        FaultCase{"NameBlockVectorRetried", FileOperation::Write, 5,
                  "No access in writing Initialization Vector to archive %A. Encryption cannot proceed", kButtonRetry,
                  ArchiveWriteEnd::Finished, true},
        FaultCase{"HeaderRetried", FileOperation::Write, 9,
                  "No access in writing header to archive %A. Encryption cannot proceed", kButtonRetry,
                  ArchiveWriteEnd::Finished, true},
        FaultCase{"HeaderBreak", FileOperation::Write, 9,
                  "No access in writing header to archive %A. Encryption cannot proceed", kButtonBreak,
                  ArchiveWriteEnd::Aborted, false},
        FaultCase{"CompressionSkipped", FileOperation::Rename, 1'000, "Error in compressing file %F. Skip this file?",
                  kButtonYes, ArchiveWriteEnd::FinishedWithErrors, false, true}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv::test
