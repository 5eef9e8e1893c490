#include <gtest/gtest.h>

#include "ArchiveWriterFixture.h"
#include "archive/VolumeNames.h"
#include "list/SelectionRules.h"
#include "platform/FaultInjection.h"
#include "platform/FileSystem.h"

namespace zorv::test {
namespace {

// An archive of a folder and a file, opened for update.
class ArchiveUpdateTest : public ArchiveWriterFixture {
protected:
    void SetUp() override
    {
        m_a = RandomBytes(150'000, 2);
        m_b = TextBytes(90'000);
        m_note = TextBytes(2'000);
        makeFile("docs/a.bin", m_a);
        makeFile("docs/b.txt", m_b);
        makeFile("note.txt", m_note);
        select({"docs/", "note.txt"});
        m_name = m_folder.file("arch1.dat");
        ArchiveWriteRequest wanted = request("arch1.dat");
        wanted.compress = true;
        wanted.volumeSize = 60'000;
        wanted.comment = "kept comment";
        ASSERT_EQ(create(wanted).end, ArchiveWriteEnd::Finished);
        m_volumeCount = m_shownInformation.at(0).count;
        m_before = volumeBytes(m_name);
        reopen();
    }

    void reopen()
    {
        m_list.ChainInit();
        openForUpdate(m_name);
    }

    std::vector<Bytes> volumeBytes(const std::string& base) const
    {
        std::vector<Bytes> volumes;
        for (std::int64_t n = 0; pathExists(VolumeName(base, n)); ++n)
            volumes.push_back(ReadWholeFile(VolumeName(base, n)));
        return volumes;
    }

    ArchiveWriteRequest sameName() const
    {
        ArchiveWriteRequest wanted;
        wanted.archiveName = m_name;
        wanted.volumeSize = m_open.volumeSize;
        wanted.comment = m_open.comment;
        return wanted;
    }

    Bytes m_a, m_b, m_note;
    std::string m_name;
    std::string m_volumeCount;
    std::vector<Bytes> m_before;
};

TEST_F(ArchiveUpdateTest, RemoveOverwriteAndAddUnderTheSameName)
{
    ApplyLineRule(m_list, LineRule::Disqualify, {source("docs/b.txt")});
    const Bytes newNote = TextBytes(5'000);
    WriteWholeFile(source("note.txt"), newNote);
    ApplyLineRule(m_list, LineRule::Overwrite, {source("note.txt")});
    const Bytes added = RandomBytes(40'000, 9);
    makeFile("docs/c.bin", added);
    select({"docs/c.bin"});

    m_port.expectQuestion("You chose to remove, overwrite and add files to open archive. Continue?", kButtonYes);
    m_port.expectQuestion("Archive from BEFORE update was saved as " + m_folder.file("~arch1.dat") +
                              " and is to be deleted. If you wish to leave it on disk, press Cancel",
                          kButtonOk);
    const ArchiveWriteOutcome outcome = update(sameName());

    EXPECT_EQ(outcome.end, ArchiveWriteEnd::Finished);
    EXPECT_TRUE(sawMessage("Updating and verification of archive successful"));
    EXPECT_EQ(outcome.archiveName, m_name);
    EXPECT_TRUE(outcome.oldArchiveDeleted);
    EXPECT_FALSE(pathExists(m_folder.file("~arch1.dat")));
    EXPECT_FALSE(pathExists(m_folder.file("~arch1.dat1")));
    EXPECT_FALSE(pathExists(m_folder.file("~~arch1.dat")));
    EXPECT_FALSE(m_open.open); // the window goes back to its idle state

    std::string comment;
    const std::string out = extractAll(m_name, false, &comment);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(ReadWholeFile(out + "/docs/a.bin"), m_a);
    EXPECT_FALSE(pathExists(out + "/docs/b.txt"));
    EXPECT_EQ(ReadWholeFile(out + "/docs/c.bin"), added);
    EXPECT_EQ(ReadWholeFile(out + "/note.txt"), newNote);
    EXPECT_EQ(comment, "kept comment");
}

TEST_F(ArchiveUpdateTest, NothingPlannedRewritesAndKeepsTheOldArchiveOnCancel)
{
    m_port.expectQuestion({}, kButtonYes);
    m_port.expectQuestion({}, kButtonCancel);
    const ArchiveWriteOutcome outcome = update(sameName());
    EXPECT_EQ(outcome.end, ArchiveWriteEnd::Finished);
    EXPECT_EQ(outcome.oldArchiveName, m_folder.file("~arch1.dat"));
    // The old archive is unchanged under its "~" names; the new one has fresh vectors.
    EXPECT_EQ(volumeBytes(m_folder.file("~arch1.dat")), m_before);
    EXPECT_NE(volumeBytes(m_name), m_before);
    const std::string out = extractAll(m_name);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(ReadWholeFile(out + "/docs/b.txt"), m_b);
}

TEST_F(ArchiveUpdateTest, NewNameLeavesTheOldArchiveAndConvertsToSelfDecrypting)
{
    ArchiveWriteRequest wanted = sameName();
    wanted.archiveName = m_folder.file("copy.exe");
    wanted.selfDecrypting = true;
    wanted.volumeSize = kNoVolumeLimit;
    m_port.expectQuestion({}, kButtonYes);
    m_port.expectQuestion("Archive from BEFORE update was saved as " + m_name +
                              " and is to be deleted. If you wish to leave it on disk, press Cancel",
                          kButtonCancel);
    const ArchiveWriteOutcome outcome = update(wanted);
    EXPECT_EQ(outcome.end, ArchiveWriteEnd::Finished);
    EXPECT_EQ(volumeBytes(m_name), m_before);
    const std::string out = extractAll(wanted.archiveName, true);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(ReadWholeFile(out + "/note.txt"), m_note);
}

TEST_F(ArchiveUpdateTest, SkippedOverwriteKeepsTheOldVersion)
{
    ApplyLineRule(m_list, LineRule::Overwrite, {source("note.txt")});
    ASSERT_FALSE(deleteFile(source("note.txt")));
    m_port.expectQuestion({}, kButtonYes);
    m_port.expectQuestion("No access in opening file " + source("note.txt") + ". Skip this file?", kButtonYes);
    m_port.expectQuestion({}, kButtonOk);
    const ArchiveWriteOutcome outcome = update(sameName());
    EXPECT_EQ(outcome.end, ArchiveWriteEnd::FinishedWithErrors);
    EXPECT_TRUE(sawMessage("Updating proceeded with errors but was finished. Verification of archive successful"));
    const std::string out = extractAll(m_name);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(ReadWholeFile(out + "/note.txt"), m_note);
}

TEST_F(ArchiveUpdateTest, DamagedOldEntryIsLostOnlyAfterConsent)
{
    // The length unit of the compressed record of b.txt fails its MAC8.
    const SelectionEntry* b = m_list.findFirst(source("docs/b.txt"));
    ASSERT_NE(b, nullptr);
    const std::int64_t volumeSize = m_open.volumeSize;
    const std::int64_t offset = b->dataPosition() + 17;
    FlipByte(VolumeName(m_name, offset / volumeSize), offset % volumeSize);
    const std::vector<Bytes> damaged = volumeBytes(m_name);

    m_port.expectQuestion({}, kButtonYes);
    m_port.expectQuestion("MAC: Error in decrypting size of file " + source("docs/b.txt") + " in archive " + m_name +
                              ". This file will not be in updated archive. Do you accept to lose this file?",
                          kButtonYes);
    m_port.expectQuestion({}, kButtonCancel);
    const ArchiveWriteOutcome outcome = update(sameName());
    EXPECT_EQ(outcome.end, ArchiveWriteEnd::FinishedWithErrors);
    EXPECT_EQ(volumeBytes(m_folder.file("~arch1.dat")), damaged);
    const std::string out = extractAll(m_name);
    ASSERT_FALSE(out.empty());
    EXPECT_FALSE(pathExists(out + "/docs/b.txt"));
    EXPECT_EQ(ReadWholeFile(out + "/docs/a.bin"), m_a);
}

// The source slot reads both header copies first; the third read is the folder record
// of docs, the fourth the length unit of note.txt (the walk put the content of docs after it).
TEST_F(ArchiveUpdateTest, UnreadableOldFolderRecordGetsStandardAttributes)
{
    m_port.expectQuestion({}, kButtonYes);
    m_port.expectQuestion("No access in reading attributes of folder " + source("docs/") + " from archive " + m_name +
                              ". Assume standard attributes for this folder?",
                          kButtonYes);
    m_port.expectQuestion({}, kButtonCancel);
    FaultGuard fault(FileOperation::Read, 3, EIO);
    EXPECT_EQ(update(sameName()).end, ArchiveWriteEnd::FinishedWithErrors);
    disarmFaults();
    const std::string out = extractAll(m_name);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(ReadWholeFile(out + "/docs/a.bin"), m_a);
}

TEST_F(ArchiveUpdateTest, UnreadableOldFileIsRetriedOrLost)
{
    for (const int answer : {kButtonRetry, kButtonYesToAll}) {
        SCOPED_TRACE(answer);
        reopen();
        m_port.expectQuestion({}, kButtonYes);
        m_port.expectQuestion("No access in reading file " + source("note.txt") + " from archive " + m_name +
                                  ". This file will not be in updated archive. Do you accept to lose this file?",
                              answer);
        m_port.expectQuestion({}, kButtonCancel);
        ArchiveWriteRequest wanted = sameName();
        wanted.archiveName = m_folder.file("new.dat");
        FaultGuard fault(FileOperation::Read, 4, EIO);
        const ArchiveWriteOutcome outcome = update(wanted);
        disarmFaults();
        EXPECT_EQ(outcome.end,
                  answer == kButtonRetry ? ArchiveWriteEnd::Finished : ArchiveWriteEnd::FinishedWithErrors);
        EXPECT_EQ(volumeBytes(m_name), m_before);
        const std::string out = extractAll(wanted.archiveName);
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(pathExists(out + "/note.txt"), answer == kButtonRetry);
        EXPECT_EQ(ReadWholeFile(out + "/docs/b.txt"), m_b);
    }
}

TEST_F(ArchiveUpdateTest, AbortedUpdateLeavesTheOldArchiveIntact)
{
    ApplyLineRule(m_list, LineRule::Overwrite, {source("note.txt")});
    ASSERT_FALSE(deleteFile(source("note.txt")));
    m_port.expectQuestion({}, kButtonYes);
    m_port.expectQuestion("No access in opening file " + source("note.txt") + ". Skip this file?", kButtonBreak);
    const ArchiveWriteOutcome outcome = update(sameName());
    EXPECT_EQ(outcome.end, ArchiveWriteEnd::Aborted);
    EXPECT_EQ(lastMessage(), "Updating proceeded with errors and was aborted");
    EXPECT_EQ(volumeBytes(m_name), m_before);
    EXPECT_FALSE(pathExists(m_folder.file("~~arch1.dat")));
    EXPECT_FALSE(pathExists(m_folder.file("~~arch1.dat1")));
}

TEST_F(ArchiveUpdateTest, FailedRenameRollsBackAndKeepsBothArchives)
{
    ASSERT_NE(m_volumeCount, "1");
    m_port.expectQuestion({}, kButtonYes);
    m_port.expectQuestion("No access in renaming original archive " + m_name + " into temporary archive " +
                              m_folder.file("~arch1.dat") + ". Name of updated archive is " +
                              m_folder.file("~~arch1.dat"),
                          kButtonOk);
    m_port.expectQuestion("Archive from BEFORE update was saved as " + m_name +
                              " and is to be deleted. If you wish to leave it on disk, press Cancel",
                          kButtonCancel);
    FaultGuard fault(FileOperation::Rename, 2, EACCES);
    const ArchiveWriteOutcome outcome = update(sameName());
    EXPECT_EQ(outcome.end, ArchiveWriteEnd::FinishedWithErrors);
    EXPECT_EQ(outcome.archiveName, m_folder.file("~~arch1.dat"));
    EXPECT_TRUE(sawMessage("Updating proceeded with errors but was finished. Verification of archive successful"));
    EXPECT_EQ(volumeBytes(m_name), m_before);
    EXPECT_FALSE(pathExists(m_folder.file("~arch1.dat")));
    const std::string out = extractAll(m_folder.file("~~arch1.dat"));
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(ReadWholeFile(out + "/docs/b.txt"), m_b);
}

} // namespace
} // namespace zorv::test
