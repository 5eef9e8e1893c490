/*
 * Runs whole extractions through the fixture. Each test writes an archive from a list of items,
 * optionally damages bytes, puts files, folders or locks in the way, or injects read and write
 * faults. It then scripts the questions the run must ask, with their answers. Round trips cover
 * both locations, plain and compressed records, and single files and volumes. Other tests cover
 * verify-only runs, Windows paths, a wrong key, existing files, damaged records, stale partial
 * files, retries, an unusable chosen location, a confirmed break and a nearly full disk. After
 * each run the written tree, the outcome fields and the last message are compared.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include <unistd.h>

#include "ExtractionFixture.h"
#include "archive/ExtractionMessages.h"
#include "platform/DosDateTime.h"
#include "platform/FaultInjection.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"

namespace zorv::test {
namespace {

// Differs from ArchivedItem's default dosDateTime, so a folder left with a file's time would be
// noticed.
constexpr std::int32_t kFolderTime = 0x4A2B6C3D; // 2017
constexpr const char* kSuccess = "MAC: OK - Decryption finished successfully";
constexpr const char* kFinishedWithErrors = "Decryption proceeded with errors but was finished";
constexpr const char* kAbortedWithErrors = "Decryption proceeded with errors and was aborted";

// A folder tree below base: a top-level folder with a subfolder and files of several
// sizes (one over several pieces, one empty, one read-only), and a top-level file.
std::vector<ArchivedItem> SampleTree(const std::string& base)
{
    // Folders carry attributes 16 and readme.txt 33; the round trip checks that readme.txt comes
    // back read-only. unmarked.txt is marked like the others by makeArchive until a test unmarks
    // it.
    return {
        {base + "/docs/", {}, kKindTopFolder, 16, kFolderTime},
        {base + "/docs/sub/", {}, kKindFolder, 16, kFolderTime},
        {base + "/docs/readme.txt", TextBytes(70'000), kKindFile, 33},
        {base + "/docs/empty.txt", {}, kKindFile},
        {base + "/docs/unmarked.txt", TextBytes(10), kKindFile},
        {base + "/docs/sub/big.bin", RandomBytes(600'000, 7), kKindFile},
        {base + "/note.txt", TextBytes(1'000), kKindTopFile},
    };
}

class ExtractionTest : public ExtractionFixture {
protected:
    // Stored paths point here, so OriginalLocation writes below this folder.
    std::string original() const { return m_folder.file("orig"); }
    std::string chosen() const { return m_folder.file("out"); }
};

struct RoundTripCase {
    const char* name;
    bool compressed;
    std::int64_t volumeSize;
    ExtractionMode mode;
};

class RoundTrip : public ExtractionTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(RoundTrip, FilesComeBackByteForByteWithTimesAndAttributes)
{
    const RoundTripCase& c = GetParam();
    const std::vector<ArchivedItem> items = SampleTree(original());
    // makeArchive marks every entry, so the unmarking has to come after it.
    makeArchive(items, c.compressed, c.volumeSize);
    // This entry is left out of the run; it must not be written and does not count in filesDone.
    entry(original() + "/docs/unmarked.txt")->setState(kStateNone);

    const ExtractionOutcome outcome = run(c.mode, chosen());

    // ChosenLocation keeps "docs" and note.txt directly under chosen(), the same shape as below
    // original().
    const std::string root = c.mode == ExtractionMode::OriginalLocation ? original() : chosen();
    for (const ArchivedItem& item : items) {
        if (!isFileKind(item.kind) || item.path.ends_with("unmarked.txt"))
            continue;
        // For example, orig/docs/sub/big.bin becomes out/docs/sub/big.bin in ChosenLocation and
        // stays orig/docs/sub/big.bin in OriginalLocation.
        const std::string target = root + item.path.substr(original().size());
        EXPECT_EQ(ReadWholeFile(target), item.content) << target;
        // valueOr(0) turns an unreadable time into 0, which no item carries, so the comparison
        // fails.
        EXPECT_EQ(readDosDateTime(target).valueOr(0), item.dosDateTime) << target;
        // Only the read-only bit is compared, so the other attribute bits may differ.
        EXPECT_EQ(readAttributes(target).valueOr(0) & kAttributeReadOnly, item.attributes & kAttributeReadOnly);
    }
    EXPECT_FALSE(pathExists(root + "/docs/unmarked.txt"));
    // Folder times come back even though files were written into these folders during the run.
    EXPECT_EQ(readDosDateTime(root + "/docs").valueOr(0), kFolderTime);
    EXPECT_EQ(readDosDateTime(root + "/docs/sub").valueOr(0), kFolderTime);
    if (c.mode == ExtractionMode::OriginalLocation) {
        // The chosen folder is passed but must not be created when the mode ignores it.
        EXPECT_FALSE(pathExists(chosen()));
    }

    EXPECT_EQ(outcome.status, ExtractionStatus::Clean);
    // Four files: readme.txt, empty.txt, big.bin and note.txt; unmarked.txt is excluded.
    EXPECT_EQ(outcome.filesDone, 4);
    // Contrast with the verify run and the runs with errors below, which leave the archive open.
    EXPECT_TRUE(outcome.closeArchive);
    // A clean run shows nothing but the success summary.
    EXPECT_EQ(messageTexts(), std::vector<std::string>{kSuccess});
    EXPECT_EQ(m_port.messages().back().kind, MessageKind::Information);
    EXPECT_TRUE(m_port.progressFinished());
    // The progress bar ends at its maximum.
    EXPECT_EQ(m_port.Progress().bar(), ProgressState::kBarMaximum);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoundTrip,
    ::testing::Values(RoundTripCase{"PlainToChosen", false, 100'000'000, ExtractionMode::ChosenLocation},
                      RoundTripCase{"PlainToOriginal", false, 100'000'000, ExtractionMode::OriginalLocation},
                      RoundTripCase{"CompressedToChosen", true, 100'000'000, ExtractionMode::ChosenLocation},
                      RoundTripCase{"CompressedToOriginal", true, 100'000'000, ExtractionMode::OriginalLocation},
                      RoundTripCase{"VolumesToChosen", false, 150'000, ExtractionMode::ChosenLocation},
                      RoundTripCase{"CompressedVolumesToOriginal", true, 60'000, ExtractionMode::OriginalLocation}),
    [](const ::testing::TestParamInfo<RoundTripCase>& info) { return std::string(info.param.name); });

TEST_F(ExtractionTest, VerifyOnlyAuthenticatesEverythingAndWritesNothing)
{
    // Compressed records in 60'000-byte volumes.
    makeArchive(SampleTree(original()), true, 60'000);
    const ExtractionOutcome outcome = run(ExtractionMode::VerifyOnly, chosen());
    EXPECT_FALSE(pathExists(original()));
    EXPECT_FALSE(pathExists(chosen()));
    // Nothing is written, so no drive is asked about free space or kind.
    EXPECT_EQ(m_driveQueries, 0);
    // All five file entries are authenticated, unmarked.txt included, since nothing is unmarked
    // here.
    EXPECT_EQ(outcome.filesDone, 5);
    EXPECT_FALSE(outcome.closeArchive); // the archive stays open after a verification
    EXPECT_EQ(messageTexts(), std::vector<std::string>{kSuccess});
}

TEST_F(ExtractionTest, VerifyOnlyReportsDamagedFolderAndFile)
{
    std::vector<ArchivedItem> items = {{original() + "/docs/", {}, kKindTopFolder},
                                       {original() + "/docs/a.txt", TextBytes(5'000), kKindFile}};
    makeArchive(items);
    // The flipped byte in the folder's record breaks its attributes; the one in a.txt is caught by
    // the MAC after the whole file.
    FlipByte(m_archive, entry(original() + "/docs/")->dataPosition() + 20);
    FlipByte(m_archive, entry(original() + "/docs/a.txt")->dataPosition() + 100);
    m_port.expectQuestion("MAC: Error in decrypting attributes of folder " + original() +
                              "/docs/. Archive could be corrupted. Set standard attributes for this folder?",
                          kButtonYes);
    m_port.expectQuestion("MAC: Error after decrypting file " + original() +
                              "/docs/a.txt. The whole file was decrypted but its content was corrupted. Archive " +
                              m_archive + " could be corrupted. Ignore this problem?",
                          kButtonYes);
    // VerifyOnly needs no chosen folder.
    const ExtractionOutcome outcome = run(ExtractionMode::VerifyOnly);
    EXPECT_EQ(outcome.status, ExtractionStatus::WithErrors);
    EXPECT_EQ(lastMessage(), kFinishedWithErrors);
    EXPECT_FALSE(pathExists(original()));
}

TEST_F(ExtractionTest, WindowsArchiveGoesOnlyToChosenLocation)
{
    makeArchive({{"C:\\Users\\me\\docs\\", {}, kKindTopFolder},
                 {"C:\\Users\\me\\docs\\sub\\", {}, kKindFolder},
                 {"C:\\Users\\me\\docs\\sub\\a.txt", TextBytes(3'000), kKindFile}});
    // The first run, to the chosen location, succeeds.
    run(ExtractionMode::ChosenLocation, chosen());
    EXPECT_EQ(ReadWholeFile(chosen() + "/docs/sub/a.txt"), TextBytes(3'000));
    EXPECT_EQ(lastMessage(), kSuccess);

    // In the second run, OriginalLocation refuses the top-level folder as not a full path.
    // YesToAll covers sub and a.txt with no further question.
    m_port.expectQuestion("Path of folder C:\\Users\\me\\docs\\ in archive is not a full path of this system. It can "
                          "only be decrypted to chosen location. Skip this folder?",
                          kButtonYesToAll);
    const ExtractionOutcome outcome = run(ExtractionMode::OriginalLocation);
    EXPECT_EQ(outcome.status, ExtractionStatus::WithErrors);
    // Nothing was written in the second run.
    EXPECT_EQ(outcome.filesDone, 0);
    EXPECT_EQ(lastMessage(), kFinishedWithErrors);
}

TEST_F(ExtractionTest, WrongKeyEndsWithHeaderMessage)
{
    makeArchive({{original() + "/a.txt", TextBytes(100), kKindTopFile}});
    // One flipped bit in the key is enough for both header copies to fail.
    m_key[0] ^= 1;
    const std::string text =
        "MAC: Error in decrypting both copies of header of archive " + m_archive + ". Decryption cannot proceed";
    // Retry asks the same question again; Break then ends the run with HeaderUnreadable.
    m_port.expectQuestion(text, kButtonRetry);
    m_port.expectQuestion(text, kButtonBreak);
    const ExtractionOutcome outcome = run(ExtractionMode::OriginalLocation);
    EXPECT_EQ(outcome.status, ExtractionStatus::HeaderUnreadable);
    EXPECT_EQ(lastMessage(), kAbortedWithErrors);
    // A header failure stops the run before anything is made.
    EXPECT_FALSE(pathExists(original()));
}

// Two files of one folder that already exist in the chosen folder, the first read-only.
struct ExistingCase {
    const char* name;
    std::vector<int> answers;
    bool firstReplaced;
    bool secondReplaced;
    const char* summary;
};

class ExistingFiles : public ExtractionTest, public ::testing::WithParamInterface<ExistingCase> {};

TEST_P(ExistingFiles, QuestionDecidesWhatIsReplaced)
{
    const ExistingCase& c = GetParam();
    const Bytes newA = TextBytes(4'000);
    const Bytes newB = RandomBytes(3'000, 2);
    makeArchive({{original() + "/docs/", {}, kKindTopFolder},
                 {original() + "/docs/a.txt", newA, kKindFile},
                 {original() + "/docs/b.txt", newB, kKindFile}});
    // a.txt and b.txt already stand in the chosen folder with old content.
    ASSERT_FALSE(createFolders(chosen() + "/docs"));
    const Bytes old = {'o', 'l', 'd'};
    WriteWholeFile(chosen() + "/docs/a.txt", old);
    WriteWholeFile(chosen() + "/docs/b.txt", old);
    // a.txt is made read-only, and the Yes rows show that it is still replaced.
    ASSERT_FALSE(setAttributes(chosen() + "/docs/a.txt", kAttributeReadOnly | kAttributeArchive));

    // The first question uses the long caution text; questions about b.txt use
    // extraction_text::fileExists. A single-answer row (YesToAll, NoToAll, Break) must settle
    // b.txt without a second question.
    m_port.expectQuestion("File " + chosen() +
                              "/docs/a.txt already exists. If this file is confidential, we recommend to copy it in "
                              "case of decryption errors, wipe it, decrypt new file  and if decryption is successful "
                              "- wipe the copy. Do you nevertheless want to simply replace the existing file?",
                          c.answers.front());
    for (std::size_t i = 1; i < c.answers.size(); ++i)
        m_port.expectQuestion(extraction_text::fileExists(chosen() + "/docs/b.txt"), c.answers[i]);
    run(ExtractionMode::ChosenLocation, chosen());

    EXPECT_EQ(ReadWholeFile(chosen() + "/docs/a.txt"), c.firstReplaced ? newA : old);
    EXPECT_EQ(ReadWholeFile(chosen() + "/docs/b.txt"), c.secondReplaced ? newB : old);
    // The existing-file question is shown as a caution.
    EXPECT_EQ(m_port.messages().front().kind, MessageKind::Caution);
    EXPECT_EQ(lastMessage(), c.summary);
}

// Worked example (No): No keeps a.txt old, Yes replaces b.txt, and the skip makes the summary
// "finished with errors". Break stops before b.txt and aborts.
INSTANTIATE_TEST_SUITE_P(
    Cases, ExistingFiles,
    ::testing::Values(ExistingCase{"Yes", {kButtonYes, kButtonYes}, true, true, kSuccess},
                      ExistingCase{"No", {kButtonNo, kButtonYes}, false, true, kFinishedWithErrors},
                      ExistingCase{"YesToAll", {kButtonYesToAll}, true, true, kSuccess},
                      ExistingCase{"NoToAll", {kButtonNoToAll}, false, false, kFinishedWithErrors},
                      ExistingCase{"Break", {kButtonBreak}, false, false, kAbortedWithErrors}),
    [](const ::testing::TestParamInfo<ExistingCase>& info) { return std::string(info.param.name); });

TEST_F(ExtractionTest, FolderInTheWayOfFileIsSkipped)
{
    makeArchive({{original() + "/docs/", {}, kKindTopFolder},
                 {original() + "/docs/a.txt", TextBytes(10), kKindFile},
                 {original() + "/docs/b.txt", TextBytes(20), kKindFile},
                 {original() + "/docs/c.txt", TextBytes(30), kKindFile}});
    // Folders made under the names of a.txt and b.txt.
    ASSERT_FALSE(createFolders(original() + "/docs/a.txt"));
    ASSERT_FALSE(createFolders(original() + "/docs/b.txt"));
    const std::string text = "Folder " + original() +
                             "/docs/a.txt exists with the same name as name of decrypted file. This file cannot be "
                             "decrypted. Skip this file?";
    // Retry asks about a.txt again with the same text. YesToAll then skips a.txt and b.txt with no
    // question about b.txt.
    m_port.expectQuestion(text, kButtonRetry);
    m_port.expectQuestion(text, kButtonYesToAll); // b.txt is skipped without a question
    const ExtractionOutcome outcome = run(ExtractionMode::OriginalLocation);
    EXPECT_TRUE(isFolder(original() + "/docs/a.txt"));
    EXPECT_TRUE(isFolder(original() + "/docs/b.txt"));
    // c.txt has nothing in its way and is written.
    EXPECT_EQ(ReadWholeFile(original() + "/docs/c.txt"), TextBytes(30));
    EXPECT_EQ(outcome.status, ExtractionStatus::WithErrors);
    // A run with errors leaves the archive open.
    EXPECT_FALSE(outcome.closeArchive);
    EXPECT_EQ(lastMessage(), kFinishedWithErrors);
}

struct DamageCase {
    const char* name;
    int answer;
    bool damagedFileKept;
    bool laterFileWritten;
    const char* summary;
};

class DamagedRecord : public ExtractionTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(DamagedRecord, ReportsMacErrorAndKeepsOnlyWhatWasAccepted)
{
    const DamageCase& c = GetParam();
    makeArchive({{original() + "/a.bin", RandomBytes(300'000, 3), kKindTopFile},
                 {original() + "/b.txt", TextBytes(500), kKindTopFile}});
    // The flipped byte lies 270'024 bytes into a.bin's record, near the end of its 300'000 bytes.
    // The question says the whole file was decrypted before its MAC failed.
    FlipByte(m_archive, entry(original() + "/a.bin")->dataPosition() + 24 + 270'000);
    m_port.expectQuestion("MAC: Error after decrypting file " + original() +
                              "/a.bin. The whole file was decrypted but its content was corrupted. Archive " +
                              m_archive + " could be corrupted. Ignore this problem?",
                          c.answer);
    const ExtractionOutcome outcome = run(ExtractionMode::OriginalLocation);
    // The damaged file is removed in both rows. Yes then goes on to b.txt, while Break stops
    // before it.
    EXPECT_EQ(pathExists(original() + "/a.bin"), c.damagedFileKept);
    EXPECT_EQ(pathExists(original() + "/b.txt"), c.laterFileWritten);
    EXPECT_EQ(lastMessage(), c.summary);
    EXPECT_FALSE(outcome.closeArchive);
}

// The two rows differ only in whether b.txt is reached and which summary ends the run.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecord,
    ::testing::Values(DamageCase{"IgnoredFileIsNotLeft", kButtonYes, false, true, kFinishedWithErrors},
                      DamageCase{"BreakDeletesPartialFile", kButtonBreak, false, false, kAbortedWithErrors}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// Only files of the partial name that no running extraction holds are taken for stale:
// not a name of another form, not a link, not the file an extraction is writing.
TEST_F(ExtractionTest, StalePartialFilesAreDeletedButNoOtherFile)
{
    // One file whose folder holds the partial files made below.
    makeArchive({{original() + "/a.txt", TextBytes(2'000), kKindTopFile}});
    const std::string folder = original() + "/";
    ASSERT_FALSE(createFolders(folder));
    // The suffix is 16 lowercase characters. otherForm differs only in letter case and must be
    // kept.
    const std::string stale = folder + ".zorv-partial-0123456789abcdef";
    const std::string beingWritten = folder + ".zorv-partial-aaaaaaaaaaaaaaaa";
    const std::string otherForm = folder + ".zorv-partial-0123456789ABCDEF";
    // A link named like a partial file, pointing at stale; the link is kept even though stale is
    // deleted.
    const std::string link = folder + ".zorv-partial-bbbbbbbbbbbbbbbb";
    for (const std::string& path : {stale, beingWritten, otherForm})
        WriteWholeFile(path, TextBytes(10));
    ASSERT_EQ(::symlink(stale.c_str(), link.c_str()), 0);
    File held;
    // Held open and locked, as an extraction's output would be, so it is not taken for stale;
    // tryLock gives a false result on success.
    ASSERT_FALSE(held.open(beingWritten, OpenMode::ReadWrite));
    ASSERT_FALSE(held.tryLock());

    run(ExtractionMode::OriginalLocation);
    EXPECT_EQ(ReadWholeFile(original() + "/a.txt"), TextBytes(2'000));
    EXPECT_FALSE(pathExists(stale));
    for (const std::string& path : {beingWritten, otherForm, link})
        EXPECT_TRUE(pathExists(path)) << path;
    const std::vector<std::string> texts = messageTexts();
    // Exactly two messages: the count of removed stale files, 1, and then the success summary.
    EXPECT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts.front(), extraction_text::stalePartialFilesRemoved(original(), 1));
    EXPECT_EQ(texts.back(), kSuccess);
}

TEST_F(ExtractionTest, DamagedCompressedRecordIsReportedAndYesToAllCoversTheNext)
{
    makeArchive({{original() + "/a.txt", TextBytes(100'000), kKindTopFile},
                 {original() + "/b.txt", TextBytes(100'000), kKindTopFile},
                 {original() + "/c.txt", TextBytes(100'000), kKindTopFile}},
                true);
    // The length unit of a compressed record is authenticated on its own.
    FlipByte(m_archive, entry(original() + "/a.txt")->dataPosition() + 17);
    // b.txt gets the same damage as a.txt.
    FlipByte(m_archive, entry(original() + "/b.txt")->dataPosition() + 17);
    // Only a.txt's question is scripted. YesToAll must cover the same error in b.txt, so only
    // c.txt ends up written.
    m_port.expectQuestion("MAC: Error in decrypting header of compressed file " + original() +
                              "/a.txt. The file could be partially decrypted. Archive " + m_archive +
                              " could be corrupted. Ignore this problem?",
                          kButtonYesToAll);
    const ExtractionOutcome outcome = run(ExtractionMode::OriginalLocation);
    EXPECT_EQ(ReadWholeFile(original() + "/c.txt"), TextBytes(100'000));
    // Only c.txt counts; a.txt and b.txt were ignored after damage.
    EXPECT_EQ(outcome.filesDone, 1);
    EXPECT_EQ(lastMessage(), kFinishedWithErrors);
}

TEST_F(ExtractionTest, RetryAfterWriteFailureWritesTheWholeFileAgain)
{
    const Bytes content = RandomBytes(600'000, 5);
    makeArchive({{original() + "/a.bin", content, kKindTopFile}}, true);
    m_port.expectQuestion("No access in saving decrypted file " + original() +
                              "/a.bin on disk. The file could be partially decrypted. Ignore this problem?",
                          kButtonRetry);
    ExtractionOutcome outcome;
    {
        // The second write fails with ENOSPC while the guard lives; the question still reads "No
        // access".
        FaultGuard fault(FileOperation::Write, 2, ENOSPC);
        outcome = run(ExtractionMode::OriginalLocation);
    }
    // Retry rewrites the file from its start, so the content is whole despite the failed write.
    EXPECT_EQ(ReadWholeFile(original() + "/a.bin"), content);
    EXPECT_EQ(outcome.status, ExtractionStatus::Clean);
    EXPECT_EQ(lastMessage(), kSuccess);
    // The bytes of the failed attempt are not counted on top: done equals the file size once.
    EXPECT_EQ(m_port.Progress().done(), 600'000);
}

TEST_F(ExtractionTest, RetryAfterReadFailure)
{
    makeArchive({{original() + "/a.txt", TextBytes(1'000), kKindTopFile},
                 {original() + "/b.txt", TextBytes(600'000), kKindTopFile}},
                false, 20'000);
    std::uint64_t reads = 0;
    {
        // A guard with no fault only counts. This run writes to a separate folder, so the second
        // run meets no existing files.
        FaultGuard counting;
        run(ExtractionMode::ChosenLocation, m_folder.file("count"));
        // The count is read while the guard is still alive.
        reads = fileOperationCount(FileOperation::Read);
    }
    // The last read of a run is the MAC of the last file, which is too large to be read
    // ahead and so is read from the archive in pieces.
    m_port.expectQuestion("No access in reading file " + original() + "/b.txt from archive " + m_archive +
                              ". The file could be partially decrypted. Ignore this problem?",
                          kButtonRetry);
    {
        // Fails exactly the read numbered reads, the last read of the run.
        FaultGuard fault(FileOperation::Read, reads, EIO);
        run(ExtractionMode::ChosenLocation, chosen());
    }
    // After Retry, b.txt is complete and the run is clean.
    EXPECT_EQ(ReadWholeFile(chosen() + "/b.txt"), TextBytes(600'000));
    EXPECT_EQ(lastMessage(), kSuccess);
}

TEST_F(ExtractionTest, ChosenLocationThatCannotBeCreated)
{
    makeArchive({{original() + "/a.txt", TextBytes(10), kKindTopFile}});
    // A plain file named "file" makes file/out impossible to create as a folder.
    WriteWholeFile(m_folder.file("file"), {});
    const std::string location = m_folder.file("file") + "/out";
    // Break at this question gives Broken and the aborted summary.
    m_port.expectQuestion("No access in creating folder " + location + ". Decryption to chosen location cannot proceed",
                          kButtonBreak);
    const ExtractionOutcome outcome = run(ExtractionMode::ChosenLocation, location);
    EXPECT_EQ(outcome.status, ExtractionStatus::Broken);
    EXPECT_EQ(lastMessage(), kAbortedWithErrors);
}

struct AbortCase {
    const char* name;
    int answer;
};

class AbortFlag : public ExtractionTest, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(AbortFlag, ConfirmedBreakDeletesOnlyTheCurrentFile)
{
    makeArchive({{original() + "/a.txt", TextBytes(1'000), kKindTopFile},
                 {original() + "/big.bin", RandomBytes(600'000, 9), kKindTopFile}});
    // A verify run writes nothing and gives the number of progress calls for a clean run of this
    // archive.
    run(ExtractionMode::VerifyOnly);
    // The counter is read after the first run and keeps counting through the next one.
    const int callsPerRun = m_port.progressCalls();
    // The last calls of a clean run: three pieces of big.bin, the filled bar, the end.
    m_port.abortAtProgressCall(callsPerRun + callsPerRun - 3);
    // Break confirms the abort, while No lets the run go on.
    m_port.expectQuestion("Are you sure to break operation?", GetParam().answer);
    const ExtractionOutcome outcome = run(ExtractionMode::OriginalLocation);

    EXPECT_EQ(ReadWholeFile(original() + "/a.txt"), TextBytes(1'000));
    // Only big.bin, the file being written, is removed; a.txt stays.
    if (GetParam().answer == kButtonBreak) {
        EXPECT_TRUE(outcome.aborted);
        EXPECT_FALSE(pathExists(original() + "/big.bin"));
        EXPECT_EQ(lastMessage(), "Decryption aborted on file " + original() +
                                     "/big.bin. This file could be partially decrypted. Files decrypted before it "
                                     "were saved on disk");
        EXPECT_EQ(m_port.messages().back().kind, MessageKind::Caution);
        // An aborted run leaves the archive open.
        EXPECT_FALSE(outcome.closeArchive);
    } else {
        EXPECT_FALSE(outcome.aborted);
        EXPECT_EQ(ReadWholeFile(original() + "/big.bin"), RandomBytes(600'000, 9));
        EXPECT_EQ(lastMessage(), kSuccess);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, AbortFlag,
                         ::testing::Values(AbortCase{"Break", kButtonBreak}, AbortCase{"GoOn", kButtonNo}),
                         [](const ::testing::TestParamInfo<AbortCase>& info) { return std::string(info.param.name); });

TEST_F(ExtractionTest, NearlyFullDiskSkipsFileOnAnswer)
{
    makeArchive({{original() + "/a.txt", TextBytes(20'000), kKindTopFile},
                 {original() + "/b.txt", TextBytes(20'000), kKindTopFile}});
    // 60'000 bytes free. The question below reports 20.0 KB needed for a 20'000-byte file and only
    // 10.0 KB available.
    m_freeSpace = 60'000;
    // The drive is named by the fixture's mount point with a colon. YesToAll also skips b.txt with
    // no second question.
    m_port.expectQuestion("Not enough free space on drive /data:. To decrypt file " + original() +
                              "/a.txt, 20.0 KB is required and only 10.0 KB is available. Free space on this drive "
                              "or decrypt to another drive. Skip this file?",
                          kButtonYesToAll);
    const ExtractionOutcome outcome = run(ExtractionMode::OriginalLocation);
    EXPECT_FALSE(pathExists(original() + "/a.txt"));
    EXPECT_FALSE(pathExists(original() + "/b.txt"));
    // Skipping for lack of space counts as an error, not a break.
    EXPECT_EQ(outcome.status, ExtractionStatus::WithErrors);
}

} // namespace
} // namespace zorv::test
