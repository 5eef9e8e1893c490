/*
 * Tests for how archive names are given their extension when opened, the consent questions asked
 * before an archive is opened, the texts of the archive information window, deletion of an open
 * archive, and the failure of the name-block write. The deletion tests open a built three-volume
 * archive and give DeleteOpenArchive the state and key. They then answer its two questions through
 * the scripted interaction and check the files, the messages and whether the state was closed and
 * its key zeroed. FaultGuard makes a chosen numbered file operation fail with a given error.
 */
#include <filesystem>

#include "ArchiveBuilder.h"
#include "archive/ArchiveDeletion.h"
#include "archive/ArchiveInformation.h"
#include "archive/ArchiveOpenFlow.h"
#include "archive/VolumeNames.h"
#include "platform/FaultInjection.h"

namespace zorv::test {
namespace {

TEST(OpenArchiveNames, FilterCompletesTheExtension)
{
    struct Case {
        const char* name;
        ArchiveFileFilter filter;
        const char* expected;
    };
    // Standard adds ".dat" unless the name already ends in .dat, in any case, so "ARCH1.exe"
    // becomes "ARCH1.exe.dat". SelfDecrypting adds ".exe" in the same way, and the dot in "/a.b"
    // is not taken as an extension. AllArchives and AllFiles leave the name as it is.
    const Case cases[] = {
        {"/a/ARCH1", ArchiveFileFilter::Standard, "/a/ARCH1.dat"},
        {"/a/ARCH1.DaT", ArchiveFileFilter::Standard, "/a/ARCH1.DaT"},
        {"/a/ARCH1.exe", ArchiveFileFilter::Standard, "/a/ARCH1.exe.dat"},
        {"/a.b/ARCH1", ArchiveFileFilter::SelfDecrypting, "/a.b/ARCH1.exe"},
        {"/a/ARCH1.EXE", ArchiveFileFilter::SelfDecrypting, "/a/ARCH1.EXE"},
        {"/a/ARCH1", ArchiveFileFilter::AllArchives, "/a/ARCH1"},
        {"/a/ARCH1.txt", ArchiveFileFilter::AllFiles, "/a/ARCH1.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyOpenFilter(c.name, c.filter), c.expected) << c.name;
    // Only the last component's final extension counts, in any case, and it must be exactly "exe".
    EXPECT_TRUE(IsSelfDecryptingName("/x/setup.Exe"));
    EXPECT_FALSE(IsSelfDecryptingName("/x.exe/setup"));
    EXPECT_FALSE(IsSelfDecryptingName("/x/setup.exe1"));
}

class OpenQuestions : public OpenFixture {};

TEST_F(OpenQuestions, ReplacingAndMissingFilesNeedConsent)
{
    m_interaction.expectQuestion("Archive /a/A.DAT will be closed. Continue?", kButtonYes);
    m_interaction.expectQuestion("The list with selected files will be cleared. Continue?", kButtonNo);
    // Yes to closing the open archive and then No to clearing the selection list refuses the open.
    // Both questions are needed for consent.
    EXPECT_FALSE(ConfirmOpenReplaces(m_interaction, "/a/A.DAT", true));
    m_interaction.expectQuestion("Archive /a/A.DAT will be closed. Continue?", kButtonCancel);
    // Cancel on the first question refuses at once, and the list question is not asked.
    EXPECT_FALSE(ConfirmOpenReplaces(m_interaction, "/a/A.DAT", true));
    // With no open archive and an empty list, no question is asked and the open is allowed.
    EXPECT_TRUE(ConfirmOpenReplaces(m_interaction, "", false));

    const std::string missing = archivePath("NONE.DAT");
    m_interaction.expectQuestion("File " + missing + " does not exist", kButtonIgnore);
    // For a missing file, Ignore goes on anyway and Ok refuses. Once the file exists, no question
    // is asked.
    EXPECT_TRUE(ConfirmArchiveExists(m_interaction, missing));
    m_interaction.expectQuestion("File " + missing + " does not exist", kButtonOk);
    EXPECT_FALSE(ConfirmArchiveExists(m_interaction, missing));
    WriteWholeFile(missing, Bytes(10));
    EXPECT_TRUE(ConfirmArchiveExists(m_interaction, missing));
    EXPECT_TRUE(m_interaction.allQuestionsAsked());
}

TEST(ArchiveInformationTexts, FieldsOfOpenAndCreatedArchives)
{
    OpenArchiveState single;
    single.name = "/a/B.exe";
    single.selfDecrypting = true;
    single.volumeCount = 1;
    // A volume size of 9,000,000,000,000,000,000 is shown as "No Limit", while one byte less, in
    // the split case, is printed as a size.
    single.volumeSize = 9'000'000'000'000'000'000;
    single.totalLength = 1'500'000;
    single.compressed = true;
    single.comment = "line 1\r\nline 2";
    const ArchiveInformation open = DescribeArchive(single, false);
    EXPECT_EQ(open.caption, " Information about open archive");
    EXPECT_EQ(open.nameLabel, "File of open archive:");
    EXPECT_EQ(open.name, "/a/B.exe");
    EXPECT_EQ(open.type, "Self-decrypting");
    EXPECT_EQ(open.count, "1");
    EXPECT_EQ(open.volumesLabel, "Remaining files of the archive:");
    EXPECT_FALSE(open.volumesEnabled);
    EXPECT_TRUE(open.volumes.empty());
    EXPECT_EQ(open.maximumSize, "No Limit");
    // The sizes are decimal: 1,500,000 bytes / 1,000,000 = 1.50 MB, with the exact byte count in
    // brackets.
    EXPECT_EQ(open.totalSize, "1.50 MB  (1500000 bytes)");
    EXPECT_EQ(open.compression, "YES");
    EXPECT_EQ(open.comment, single.comment);

    OpenArchiveState split;
    split.name = "/a/A.DAT";
    split.volumeCount = 4;
    split.volumeSize = 8'999'999'999'999'999'999;
    const ArchiveInformation created = DescribeArchive(split, true);
    EXPECT_EQ(created.caption, " Information about created archive");
    EXPECT_EQ(created.nameLabel, "File of created archive:");
    EXPECT_EQ(created.type, "Standard");
    // With 4 volumes, the remaining files are the three numbered volumes 1 to 3 after the main
    // file, and the label shows that range. A single volume leaves the list empty and disabled.
    EXPECT_EQ(created.volumesLabel, "Remaining files of the archive (*1... *3):");
    EXPECT_TRUE(created.volumesEnabled);
    EXPECT_EQ(created.volumes, (std::vector<std::string>{"/a/A.DAT1", "/a/A.DAT2", "/a/A.DAT3"}));
    // 8,999,999,999,999,999,999 / 10^12 rounds to 9,000,000 TB. A total length left unset shows
    // "--".
    EXPECT_EQ(created.maximumSize, "9000000 TB  (8999999999999999999 bytes)");
    EXPECT_EQ(created.totalSize, "--");
    EXPECT_EQ(created.compression, "NO");
}

class ArchiveDeletionTest : public OpenFixture {
protected:
    // A three-volume archive, opened.
    void SetUp() override
    {
        m_path = archivePath();
        ArchiveLayout layout;
        // 25,000 bytes at a volume size of 10,000 spill into three volumes, which the assertion
        // below checks.
        layout.items = {{kKindTopFile, "/f", RandomBytes(25'000, 9)}};
        layout.volumeSize = 10'000;
        buildArchive(m_path, layout);
        ASSERT_EQ(read(m_path, true), ArchiveReadResult::Opened);
        ASSERT_EQ(m_state.volumeCount, 3);
        // The archive's key is copied into the state, so the tests can check that deletion zeroes
        // both copies.
        std::copy(m_key.begin(), m_key.end(), m_state.key().begin());
        m_state.open = true;
    }

    ArchiveDeletionOutcome deleteArchive()
    {
        // The callback counts how often the information step between the two questions runs.
        return DeleteOpenArchive(m_volumes, m_interaction, m_state, m_key, [this] { ++m_informationShown; });
    }
    std::string first() const
    {
        return "Are you sure to delete archive " + m_path +
               "? Press Yes to see information about the archive and confirm deletion";
    }
    std::string second() const
    {
        return "Do you want to delete archive " + m_path +
               "? All files encrypted in it will be lost. Press Yes to delete the archive";
    }
    bool anyVolumeLeft() const
    {
        for (int n = 0; n < 3; ++n) {
            if (std::filesystem::exists(VolumeName(m_path, n)))
                return true;
        }
        return false;
    }

    std::string m_path;
    int m_informationShown = 0;
};

TEST_F(ArchiveDeletionTest, EitherNoLeavesTheArchiveOpenAndUnchanged)
{
    m_interaction.expectQuestion(first(), kButtonNo);
    // No to the first question stops before the information is shown.
    EXPECT_EQ(deleteArchive(), ArchiveDeletionOutcome::Declined);
    EXPECT_EQ(m_informationShown, 0);
    m_interaction.expectQuestion(first(), kButtonYes);
    m_interaction.expectQuestion(second(), kButtonNo);
    EXPECT_EQ(deleteArchive(), ArchiveDeletionOutcome::Declined);
    // Yes and then No shows the information once and still declines. The state stays open under
    // its name, and the last volume is still on disk.
    EXPECT_EQ(m_informationShown, 1);
    EXPECT_TRUE(m_state.open);
    EXPECT_EQ(m_state.name, m_path);
    EXPECT_TRUE(std::filesystem::exists(VolumeName(m_path, 2)));
    EXPECT_TRUE(m_interaction.messages().back().buttons == (kButtonOk | kButtonYes | kButtonNo | kButtonCancel));
}

TEST_F(ArchiveDeletionTest, YesTwiceDeletesEveryVolumeAndClosesTheArchive)
{
    m_interaction.expectQuestion(first(), kButtonYes);
    m_interaction.expectQuestion(second(), kButtonYes);
    EXPECT_EQ(deleteArchive(), ArchiveDeletionOutcome::Deleted);
    EXPECT_FALSE(anyVolumeLeft());
    EXPECT_EQ(m_interaction.messages().back().text, "Archive was deleted");
    EXPECT_EQ(m_interaction.messages().back().kind, MessageKind::Information);
    EXPECT_FALSE(m_state.open);
    EXPECT_TRUE(m_state.name.empty());
    // After a deletion, both the state's key and the fixture's key are all zeros, and the name is
    // cleared.
    EXPECT_TRUE(std::all_of(m_state.key().begin(), m_state.key().end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(m_key, (std::array<std::uint8_t, 64>{}));
}

TEST_F(ArchiveDeletionTest, FailedDeletionIsReportedAndTheArchiveClosedAnyway)
{
    m_interaction.expectQuestion(first(), kButtonYes);
    m_interaction.expectQuestion(second(), kButtonYes);
    {
        // The second file deletion fails with EACCES. The guard is scoped, so later file
        // operations run normally.
        FaultGuard fault(FileOperation::Delete, 2, EACCES);
        EXPECT_EQ(deleteArchive(), ArchiveDeletionOutcome::Failed);
    }
    EXPECT_EQ(m_interaction.messages().back().text, "Errors in deleting files of archive " + m_path);
    EXPECT_EQ(m_interaction.messages().back().kind, MessageKind::Error);
    // The volume whose deletion failed is left on disk, but the archive is closed all the same.
    EXPECT_TRUE(std::filesystem::exists(VolumeName(m_path, 1)));
    EXPECT_FALSE(std::filesystem::exists(VolumeName(m_path, 2)));
    EXPECT_FALSE(m_state.open);
}

TEST_F(OpenQuestions, SingleVolumeDeletionFailureNamesTheArchive)
{
    const std::string path = archivePath();
    buildNameOnlyArchive(path, {});
    ASSERT_EQ(read(path, true), ArchiveReadResult::Opened);
    // Two Yes answers get through both confirmations. For a single-volume archive, the error
    // message names the archive rather than its files.
    m_interaction.expectQuestion("", kButtonYes);
    m_interaction.expectQuestion("", kButtonYes);
    FaultGuard fault(FileOperation::Delete, 1, EACCES);
    EXPECT_EQ(DeleteOpenArchive(m_volumes, m_interaction, m_state, m_key, {}), ArchiveDeletionOutcome::Failed);
    EXPECT_EQ(m_interaction.messages().back().text, "Error in deleting archive " + path);
}

// A failed write of the name block is reported; Retry cuts the archive back and writes
// the same bytes again, so the archive still opens; Break leaves it unfinished.
TEST_F(OpenQuestions, NameBlockWriteFailureIsRetriedAfterCuttingBack)
{
    const std::vector<NameRecord> records = {{"/x/", kKindTopFolder, 0, 132}, {"/x/y", kKindFile, 0, 164}};
    // Each answer gets its own archive name, so the Break pass does not meet the Retry pass's
    // files.
    for (const int answer : {kButtonRetry, kButtonBreak}) {
        const std::string path = archivePath(answer == kButtonRetry ? "R.DAT" : "B.DAT");
        ASSERT_EQ(m_volumes.VolumeCreate(kArchiveSlot, path, 10'000), VolumeCreateResult::Ok);
        // The comment is written first, so the retried name block must come back after it, and the
        // reopened archive must still show "note".
        ASSERT_EQ(m_trailer.WriteComment(kArchiveSlot, "note", path), TrailerWriteResult::Done);
        VectorNameRecordSource source(records);
        m_interaction.expectQuestion("No access in writing encrypted file-name-block to archive " + path +
                                         ". Encryption cannot proceed",
                                     answer);
        TrailerWriteResult result;
        {
            // Writes: the vector of copy 1, then its records and MAC.
            FaultGuard fault(FileOperation::Write, 2, ENOSPC);
            result = m_trailer.WriteNameBlock(kArchiveSlot, source, path);
        }
        if (answer == kButtonBreak) {
            EXPECT_EQ(result, TrailerWriteResult::Break);
            (void)m_volumes.VolumeClose(kArchiveSlot);
            continue;
        }
        ASSERT_EQ(result, TrailerWriteResult::Done);
        // After Retry succeeds, the header is written and the archive is read back without the
        // key-asking path, to show the retried bytes form a valid block.
        ASSERT_EQ(m_trailer.WriteHeaderAndClose(kArchiveSlot, path), HeaderWriteResult::Done);
        EXPECT_EQ(read(path, false), ArchiveReadResult::Opened);
        EXPECT_EQ(m_state.comment, "note");
    }
    // The first progress detail recorded is the name-block step, so that step reported its
    // progress before the write.
    EXPECT_EQ(m_interaction.progressDetails().front(), "Encryption of folder and file names");
}

} // namespace
} // namespace zorv::test
