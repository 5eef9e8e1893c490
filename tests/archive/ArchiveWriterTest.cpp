/*
 * End-to-end tests of creating archives with the fixture's writer. Each test stages source files
 * and runs create, then checks the outcome, the messages and the files left on disk, and extracts
 * the archive to compare contents. Parameterised groups cover compression, volumes, comment and
 * self-decrypting layouts, and check that reading ahead gives the same result on worker threads as
 * on the calling thread. Other tests cover folder times, duplicates, cancelling, damaged
 * verification, low space, removable disks and the wipe that follows writing.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ArchiveWriterFixture.h"
#include "platform/DosDateTime.h"
#include "platform/FaultInjection.h"
#include "platform/FileSystem.h"

namespace zorv::test {
namespace {

class ArchiveCreateTest : public ArchiveWriterFixture {
protected:
    // The tree includes a file of random bytes, a text file one folder down, an empty file and an
    // empty folder, plus a file selected on its own beside the folder.
    void makeSources()
    {
        m_a = RandomBytes(300'000, 1);
        m_b = TextBytes(70'000);
        m_note = TextBytes(1'000);
        makeFile("docs/a.bin", m_a);
        makeFile("docs/sub/b.txt", m_b);
        makeFile("docs/empty.txt", {});
        makeFolder("docs/hollow");
        makeFile("note.txt", m_note);
        select({"docs/", "note.txt"});
    }

    void expectExtracted(const std::string& out)
    {
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(ReadWholeFile(out + "/docs/a.bin"), m_a);
        EXPECT_EQ(ReadWholeFile(out + "/docs/sub/b.txt"), m_b);
        EXPECT_TRUE(pathExists(out + "/docs/empty.txt"));
        EXPECT_TRUE(ReadWholeFile(out + "/docs/empty.txt").empty());
        EXPECT_TRUE(isFolder(out + "/docs/hollow"));
        EXPECT_EQ(ReadWholeFile(out + "/note.txt"), m_note);
    }

    Bytes m_a, m_b, m_note;
};

// compressed, split into volumes, comment, self-decrypting
class ArchiveCreateLayoutTest : public ArchiveCreateTest,
                                public ::testing::WithParamInterface<std::tuple<bool, bool, bool, bool>> {};

// Runs all 16 combinations of the four flags, and each must verify and extract to the same bytes.
TEST_P(ArchiveCreateLayoutTest, WrittenArchiveVerifiesAndExtractsIdentically)
{
    const auto [compressed, split, withComment, selfDecrypting] = GetParam();
    makeSources();
    ArchiveWriteRequest wanted = request(selfDecrypting ? "arch1.exe" : "arch1.dat");
    wanted.compress = compressed;
    // A split archive has a limit of 100,000 bytes per volume, or 800,000 when self-decrypting.
    // Otherwise it has none.
    wanted.volumeSize = split ? (selfDecrypting ? 800'000 : 100'000) : kNoVolumeLimit;
    if (withComment)
        wanted.comment = "Tax papers\r\nof 2024";

    const ArchiveWriteOutcome outcome = create(wanted);

    EXPECT_EQ(outcome.end, ArchiveWriteEnd::Finished);
    EXPECT_EQ(outcome.archiveName, wanted.archiveName);
    EXPECT_EQ(lastMessage(), "Encryption and verification of archive successful");
    // The second volume takes the archive name with "1" appended, and it must exist exactly when
    // the archive was split.
    EXPECT_EQ(pathExists(wanted.archiveName + "1"), split);
    if (selfDecrypting) {
        const Bytes main = ReadWholeFile(wanted.archiveName);
        ASSERT_GE(main.size(), m_stub.size());
        // A self-decrypting archive must start with the stub bytes unchanged.
        EXPECT_TRUE(std::equal(m_stub.begin(), m_stub.end(), main.begin()));
    }
    ASSERT_EQ(m_shownInformation.size(), 1u);
    EXPECT_EQ(m_shownInformation[0].compression, compressed ? "YES" : "NO");
    EXPECT_EQ(m_shownInformation[0].comment, wanted.comment);

    // Every encrypted file carries the mark the wipe after writing relies on.
    for (const SelectionEntry* entry = m_list.head(); entry != nullptr; entry = entry->next()) {
        if (isFileKind(entry->kind())) {
            EXPECT_EQ(entry->pendingScan(), kScanEncrypted) << entry->path();
        }
    }
    std::string comment;
    const std::string out = extractAll(wanted.archiveName, selfDecrypting, &comment);
    expectExtracted(out);
    EXPECT_EQ(comment, wanted.comment);
}

INSTANTIATE_TEST_SUITE_P(Layouts, ArchiveCreateLayoutTest,
                         ::testing::Combine(::testing::Bool(), ::testing::Bool(), ::testing::Bool(),
                                            ::testing::Bool()));

TEST_F(ArchiveCreateTest, FolderSizesAndProgressFollowTheFiles)
{
    makeSources();
    const ArchiveWriteOutcome outcome = create(request("arch1.dat"));
    ASSERT_EQ(outcome.end, ArchiveWriteEnd::Finished);
    // Index 1 is the second headline the port recorded.
    EXPECT_EQ(m_port.progressHeadlines().at(1), "Encryption of files...");
    const SelectionEntry* docs = m_list.findFirst(source("docs/"));
    ASSERT_NE(docs, nullptr);
    // The folder's size is the sum of its files: 300,000 + 70,000 + 0 = 370,000.
    EXPECT_EQ(docs->size(), 370'000);
    EXPECT_EQ(m_shownInformation.at(0).count, "1"); // volumes
}

// The next files are read (and compressed) ahead of the one being written: a run of small
// files, an empty one, one of exactly a piece, a file of several pieces and a file that
// vanished before its turn give the same archive, the same questions and the same
// progress in the same order whether the reading is done ahead on other threads or all
// on the calling thread, and the vanished file is asked about at its own turn.
class ReadingAheadTest : public ArchiveCreateTest, public ::testing::WithParamInterface<bool> {
protected:
    // Builds 40 files, named f100.txt to f139.txt. Their sizes are 1 + (i·997 mod 9,000); for
    // example, i = 10 gives 971. File 25 is 700,000 bytes, file 30 is empty and file 31 is
    // kPieceSize. Every third file is random bytes. The rest are text and grow by their seed when
    // not empty, so file 31 holds kPieceSize + 31 bytes and file 25 holds 700,025.
    ReadingAheadTest()
    {
        for (int i = 0; i < 40; ++i) {
            const auto seed = static_cast<std::uint32_t>(i);
            std::size_t size = 1 + static_cast<std::size_t>(i) * 997 % 9'000;
            if (i == 25)
                size = 700'000;
            else if (i == 30)
                size = 0;
            else if (i == 31)
                size = kPieceSize;
            m_contents.push_back(i % 3 == 0 ? RandomBytes(size, seed) : TextBytes(size + (size > 0 ? seed : 0)));
            m_names.push_back("f" + std::to_string(100 + i) + ".txt");
        }
    }

    // Writes the files, less the vanished one, with reading ahead on other threads or not.
    void writeAll(bool onOtherThreads, const std::string& archiveName, ArchiveWriteEnd expectedEnd)
    {
        // One time for every file in every run: runs that straddle a tick of the two-second
        // DOS clock would otherwise store different times.
        for (std::size_t i = 0; i < m_names.size(); ++i)
            EXPECT_FALSE(setDosDateTime(makeFile(m_names[i], m_contents[i]), kFileTime));
        // The list is emptied first, so the second run of a test selects the same 40 files again.
        m_list.ChainClear();
        select(m_names);
        // Deleting after selection leaves file 17 on the list but gone from disk by the time it is
        // opened.
        EXPECT_FALSE(deleteFile(vanished()));
        ArchiveWriteRequest wanted = request(archiveName);
        wanted.compress = GetParam();
        // Zero workers keeps compression reading ahead on the calling thread.
        m_writer.pipeline().compression().setWorkerCount(onOtherThreads ? 2 : 0);
        // Counting file operations keeps every one of them on the calling thread.
        std::optional<FaultGuard> oneThread;
        if (!onOtherThreads)
            oneThread.emplace();
        EXPECT_EQ(create(wanted).end, expectedEnd);
    }

    std::string vanished() const { return source(m_names[17]); }

    // Packed in DOS layout: year from bit 25, month from bit 21, day from bit 16, hour from bit
    // 11, minute from bit 5 and seconds zero. Adding 1 << 16 therefore moves it one day.
    static constexpr std::int32_t kFileTime = (44 << 25) | (6 << 21) | (15 << 16) | (12 << 11) | (30 << 5);
    std::string question() const { return "No access in opening file " + vanished() + ". Skip this file?"; }

    std::vector<std::string> m_names;
    std::vector<Bytes> m_contents;
};

// Both writes run before any extraction, so they share the fixture key and vector, and the
// archives can be compared byte for byte. Each run records only the messages and progress details
// added during that run.
TEST_P(ReadingAheadTest, KeepsArchiveAndMessagesInFileOrder)
{
    struct Run {
        Bytes archive;
        std::vector<std::string> messages;
        std::vector<std::string> details;
    };
    const auto writeWith = [&](bool onOtherThreads, const std::string& archiveName) {
        const std::size_t messagesBefore = messageTexts().size();
        const std::size_t detailsBefore = m_port.progressDetails().size();
        // Each run must ask about the vanished file once. Yes skips it, so both runs end with
        // errors.
        m_port.expectQuestion(question(), kButtonYes);
        writeAll(onOtherThreads, archiveName, ArchiveWriteEnd::FinishedWithErrors);
        Run run;
        run.archive = ReadWholeFile(m_folder.file(archiveName));
        const std::vector<std::string> texts = messageTexts();
        run.messages.assign(texts.begin() + static_cast<std::ptrdiff_t>(messagesBefore), texts.end());
        const std::vector<std::string>& details = m_port.progressDetails();
        run.details.assign(details.begin() + static_cast<std::ptrdiff_t>(detailsBefore), details.end());
        return run;
    };

    const Run single = writeWith(false, "one.dat");
    const Run parallel = writeWith(true, "two.dat");
    EXPECT_TRUE(single.archive == parallel.archive);
    EXPECT_EQ(single.messages, parallel.messages);
    EXPECT_EQ(single.details, parallel.details);
    ASSERT_FALSE(single.messages.empty());
    EXPECT_EQ(single.messages.front(), question());
    // The vanished file's path must appear among the progress details between files 16 and 18.
    // That shows it was asked about at its own turn and not when it was read ahead.
    const auto asked = std::find(single.details.begin(), single.details.end(), vanished());
    ASSERT_NE(asked, single.details.end());
    EXPECT_EQ(*(asked - 1), source(m_names[16]));
    EXPECT_EQ(*(asked + 1), source(m_names[18]));

    const std::string out = extractAll(m_folder.file("two.dat"));
    ASSERT_FALSE(out.empty());
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        SCOPED_TRACE(m_names[i]);
        // Every file except the vanished one must come back.
        EXPECT_EQ(pathExists(out + "/" + m_names[i]), i != 17);
        if (i != 17) {
            EXPECT_TRUE(ReadWholeFile(out + "/" + m_names[i]) == m_contents[i]);
        }
    }
}

// A file that failed ahead of its turn is opened and read afresh when the answer is Retry,
// and the files read ahead after it are read again too.
TEST_P(ReadingAheadTest, RetryAfterAFailureAheadReadsTheFileAgain)
{
    // The hook runs before the scripted answer is returned, so the file exists again when Retry
    // makes the writer open it.
    const Bytes restored = TextBytes(5'000);
    m_port.onQuestion = [&](const std::string& text) {
        if (text == question())
            WriteWholeFile(vanished(), restored);
    };
    m_port.expectQuestion(question(), kButtonRetry);
    // Reading ahead on worker threads is where the failure happens before the file's turn. The run
    // must then end cleanly, with no skipped file.
    writeAll(true, "retried.dat", ArchiveWriteEnd::Finished);

    const std::string out = extractAll(m_folder.file("retried.dat"));
    ASSERT_FALSE(out.empty());
    for (std::size_t i = 0; i < m_names.size(); ++i) {
        SCOPED_TRACE(m_names[i]);
        // File 17 must come back with the restored content, and every other file with its original
        // bytes.
        EXPECT_TRUE(ReadWholeFile(out + "/" + m_names[i]) == (i == 17 ? restored : m_contents[i]));
    }
}

INSTANTIATE_TEST_SUITE_P(CompressedOrPlain, ReadingAheadTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Compressed" : "Plain";
                         });

// Each folder's record carries that folder's own time, whether its facts were read ahead
// (plain writing) or at its turn.
TEST_P(ReadingAheadTest, FolderRecordsCarryEachFoldersOwnTime)
{
    // Nested folders, each given one file so that its walk has something to write.
    const std::vector<std::string> folders = {"a", "a/b", "a/b/c", "d", "d/e"};
    for (const std::string& folder : folders) {
        makeFolder(folder);
        makeFile(folder + "/x.txt", TextBytes(3'000 + folder.size()));
    }
    std::int32_t time = kFileTime;
    for (const std::string& folder : folders) {
        time += 1 << 16; // a day later each
        // Each folder's time is one day later than the one before, so swapped times would be
        // caught.
        EXPECT_FALSE(setDosDateTime(source(folder), time));
    }
    select({"a/", "d/"});
    ArchiveWriteRequest wanted = request("folders.dat");
    wanted.compress = GetParam();
    ASSERT_EQ(create(wanted).end, ArchiveWriteEnd::Finished);
    const std::string out = extractAll(wanted.archiveName);
    ASSERT_FALSE(out.empty());
    for (const std::string& folder : folders) {
        // Different fallbacks on the two sides mean a time that cannot be read on both sides still
        // fails.
        EXPECT_EQ(readDosDateTime(out + "/" + folder).valueOr(0), readDosDateTime(source(folder)).valueOr(1)) << folder;
    }
}

// A file selected on its own, then its folder, must end up as one stored copy.
TEST_F(ArchiveCreateTest, FileReplacedByItsFolderIsStoredOnce)
{
    m_a = RandomBytes(3'000, 3);
    makeFile("docs/a.bin", m_a);
    select({"docs/a.bin"});
    select({"docs/"}); // the folder's own walk takes over the file
    const ArchiveWriteRequest wanted = request("arch1.dat");
    ASSERT_EQ(create(wanted).end, ArchiveWriteEnd::Finished);
    const std::string out = extractAll(wanted.archiveName);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(ReadWholeFile(out + "/docs/a.bin"), m_a);
    // The list is reset so the count covers only what reopening the archive puts on it.
    m_list.ChainInit();
    openForUpdate(wanted.archiveName);
    EXPECT_EQ(m_list.count(), 2u); // docs/ and docs/a.bin, nothing else
}

TEST_F(ArchiveCreateTest, ConfirmedBreakAbortsAndDeletesEveryVolume)
{
    makeSources();
    // The scripted port interrupts at its twelfth progress call. Breaking must then remove the
    // main volume and the one named with "1", which exists since volumes are limited to 100,000
    // bytes.
    m_port.abortAtProgressCall(12);
    m_port.expectQuestion("Are you sure to break operation?", kButtonBreak);
    ArchiveWriteRequest wanted = request("arch1.dat");
    wanted.volumeSize = 100'000;
    const ArchiveWriteOutcome outcome = create(wanted);
    EXPECT_EQ(outcome.end, ArchiveWriteEnd::Aborted);
    EXPECT_EQ(lastMessage(), "Encryption aborted");
    EXPECT_FALSE(pathExists(wanted.archiveName));
    EXPECT_FALSE(pathExists(wanted.archiveName + "1"));
}

TEST_F(ArchiveCreateTest, FailedTestOpenOffersDeletion)
{
    // Ok lets the archive be deleted, while Cancel keeps the temporary file. Each pass stages the
    // sources again on a fresh list.
    for (const int answer : {kButtonOk, kButtonCancel}) {
        SCOPED_TRACE(answer);
        m_list.ChainInit();
        makeSources();
        const ArchiveWriteRequest wanted = request("arch1.dat");
        // The archive is damaged between writing and verification, under the temporary name
        // it has until it is verified.
        const std::string temp = m_folder.file("~~arch1.dat");
        // Flips the byte three from the end of the temporary file as soon as verification starts,
        // after writing is done.
        m_port.onHeadline = [&](const std::string& headline) {
            if (headline.starts_with("Verification"))
                FlipByte(temp, static_cast<std::int64_t>(fileSize(temp).value()) - 3);
        };
        m_port.expectQuestion("Errors in test-open of archive " + temp + ". The archive will be deleted...", answer);
        const ArchiveWriteOutcome outcome = create(wanted);
        m_port.onHeadline = nullptr;
        EXPECT_EQ(outcome.end, ArchiveWriteEnd::TestOpenFailed);
        // Under either answer, the archive never gets its final name and no information is shown.
        EXPECT_EQ(pathExists(temp), answer == kButtonCancel);
        EXPECT_FALSE(pathExists(wanted.archiveName));
        (void)deleteFile(temp);
        EXPECT_TRUE(m_shownInformation.empty());
    }
}

TEST_F(ArchiveCreateTest, SpaceWarningAnsweredOkWritesNothing)
{
    makeSources();
    // 1,000 bytes free is far below the size of the sources, so the drive check warns before
    // anything is written.
    m_freeSpace = 1'000;
    const ArchiveWriteRequest wanted = request("arch1.dat");
    // Ok on the warning declines the run, unlike Ignore.
    m_port.expectQuestion({}, kButtonOk);
    const ArchiveWriteOutcome outcome = create(wanted);
    EXPECT_EQ(outcome.end, ArchiveWriteEnd::Declined);
    EXPECT_FALSE(pathExists(wanted.archiveName));
    EXPECT_TRUE(messageTexts().front().starts_with("Not enough free space on drive /data:. To create archive, "));
    EXPECT_EQ(lastMessage(), "Encryption did not proceed. No data was encrypted and no archive was created");
}

TEST_F(ArchiveCreateTest, ArchiveOnARemovableDiskIsVerifiedAfterTheDiskWasTakenOutAndPutBack)
{
    makeSources();
    // A removable drive makes the writer ask for the disk to be taken out and put back before
    // verification. Verification and extraction must still succeed.
    m_drive.kind = DriveKind::Removable;
    m_drive.mountPoint = "/media/stick";
    const ArchiveWriteRequest wanted = request("arch1.dat");
    const ArchiveWriteOutcome outcome = create(wanted);
    EXPECT_EQ(outcome.end, ArchiveWriteEnd::Finished);
    EXPECT_TRUE(sawMessage("Created archive " + wanted.archiveName +
                           " will be verified - TO RESET SYSTEM CACHE, REMOVE DISK FROM DRIVE /media/stick: THEN "
                           "INSERT IT AGAIN AND PRESS OK"));
    EXPECT_EQ(lastMessage(), "Encryption and verification of archive successful");
    expectExtracted(extractAll(wanted.archiveName));
}

TEST_F(ArchiveCreateTest, WipeAfterEncryptionRemovesWhatWasEncrypted)
{
    makeSources();
    ArchiveWriteRequest wanted = request("arch1.dat");
    wanted.wipe = true;
    wanted.wipeRounds = 2;
    // The first question comes from PrepareArchiveWrite before writing. The second is the
    // confirmation after writing.
    m_port.expectQuestion(
        "Are you sure to wipe selected files unrecoverably after they are encrypted? Number of wipe rounds: 2",
        kButtonYes);
    m_port.expectQuestion("Encrypted files will be WIPED. Continue?", kButtonYes);
    const ArchiveWriteOutcome outcome = create(wanted);
    EXPECT_EQ(outcome.end, ArchiveWriteEnd::Finished);
    EXPECT_EQ(outcome.wipe, ArchiveWipeEnd::Done);
    EXPECT_EQ(lastMessage(), "Wiping files with 2 rounds successful");
    EXPECT_FALSE(pathExists(source("docs/a.bin")));
    EXPECT_FALSE(pathExists(source("note.txt")));
    expectExtracted(extractAll(wanted.archiveName));
}

// A folder the walk could not list goes into the archive empty: the run names it, ends
// with errors, and the wipe after it leaves the folder and says so.
TEST_F(ArchiveCreateTest, AFolderTheWalkCouldNotListIsNamedAndNotReportedAsWiped)
{
    makeSources();
    ArchiveWriteRequest wanted = request("arch1.dat");
    wanted.wipe = true;
    // With errors in the run, the wipe confirmation limits itself to files that were correctly
    // encrypted, unlike the text in the clean wipe test above.
    m_port.expectQuestion({}, kButtonYes);
    m_port.expectQuestion("Files which were CORRECTLY encrypted will be WIPED. Continue?", kButtonYes);
    ArchiveWriteOutcome outcome;
    {
        // The walk lists docs, then docs/hollow, then docs/sub: the third listing is refused.
        FaultGuard closed(FileOperation::ListFolder, 3, EACCES);
        outcome = create(wanted);
    }
    const std::string sub = source("docs/sub/");
    EXPECT_EQ(outcome.end, ArchiveWriteEnd::FinishedWithErrors);
    EXPECT_EQ(outcome.wipe, ArchiveWipeEnd::WithErrors);
    EXPECT_TRUE(sawMessage("No access in listing folder " + sub + ". Files and folders in it were not encrypted"));
    EXPECT_TRUE(sawMessage("Encryption proceeded with errors but was finished. Verification of archive successful"));
    EXPECT_TRUE(sawMessage("No access in listing folder " + sub +
                           ". Files in this folder were not wiped. The folder still exists"));
    EXPECT_EQ(lastMessage(), "Wiping files proceeded with errors but was finished");
    // Files the walk reached are wiped. The unlisted folder's files stay.
    EXPECT_FALSE(pathExists(source("docs/a.bin")));
    EXPECT_TRUE(pathExists(source("docs/sub/b.txt")));
}

TEST_F(ArchiveCreateTest, WipeDeclinedAfterWritingIsReported)
{
    makeSources();
    ArchiveWriteRequest wanted = request("arch1.dat");
    wanted.wipe = true;
    m_port.expectQuestion({}, kButtonYes);
    // Answering No after writing leaves every source file in place and reports the wipe as
    // aborted.
    m_port.expectQuestion("Encrypted files will be WIPED. Continue?", kButtonNo);
    const ArchiveWriteOutcome outcome = create(wanted);
    EXPECT_EQ(outcome.wipe, ArchiveWipeEnd::Aborted);
    EXPECT_EQ(lastMessage(), "Wiping files aborted");
    EXPECT_TRUE(pathExists(source("note.txt")));
}

} // namespace
} // namespace zorv::test
