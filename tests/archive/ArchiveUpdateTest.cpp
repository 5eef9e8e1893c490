/*
 * Tests for updating an open archive: removing, overwriting and adding files, keeping or dropping
 * the old archive, and the failures on the way. Each test starts from an archive made in SetUp,
 * which holds a compressed folder and a file split into several volumes, and which is reopened for
 * update. The test sets line rules and files on disk, scripts the port's answers in the order the
 * questions come, arms a FaultGuard where a failure is wanted, and calls update. It then compares
 * the outcome, the volumes under the name and its "~" (old) and "~~" (updated) forms with the
 * bytes saved before, and the files recovered by extractAll.
 */
#include <gtest/gtest.h>

#include "ArchiveWriterFixture.h"
#include "archive/ArchiveOpenFlow.h"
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
        // a.bin is random so it does not compress, while b.txt and note.txt are text that
        // compresses well. With 60,000-byte volumes, the archive takes several volumes.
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
        // The volume count comes from the information shown after creation, as text. m_before
        // holds every volume's bytes for later comparisons.
        m_volumeCount = m_shownInformation.at(0).count;
        m_before = volumeBytes(m_name);
        reopen();
    }

    void reopen()
    {
        // The list is reset before each open, so a test can update the same archive more than
        // once, as UnreadableOldFileIsRetriedOrLost does.
        m_list.ChainInit();
        openForUpdate(m_name);
    }

    std::vector<Bytes> volumeBytes(const std::string& base) const
    {
        std::vector<Bytes> volumes;
        // Volumes are read from number 0 until the first missing name, so the result is empty when
        // the main file is gone.
        for (std::int64_t n = 0; pathExists(VolumeName(base, n)); ++n)
            volumes.push_back(ReadWholeFile(VolumeName(base, n)));
        return volumes;
    }

    ArchiveWriteRequest sameName() const
    {
        // The request keeps the open archive's name, volume size and comment, while compress and
        // selfDecrypting keep their defaults.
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
    // b.txt is marked for removal, note.txt gets new 5,000-byte content and is marked for
    // overwrite, and c.bin is added to the selection.
    ApplyLineRule(m_list, LineRule::Disqualify, {source("docs/b.txt")});
    const Bytes newNote = TextBytes(5'000);
    WriteWholeFile(source("note.txt"), newNote);
    ApplyLineRule(m_list, LineRule::Overwrite, {source("note.txt")});
    const Bytes added = RandomBytes(40'000, 9);
    makeFile("docs/c.bin", added);
    select({"docs/c.bin"});

    m_port.expectQuestion("You chose to remove, overwrite and add files to open archive. Continue?", kButtonYes);
    // Ok to this question deletes the old archive saved under "~", so neither "~" nor "~~" files
    // remain afterwards.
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
    // The comment is read back, which shows that the update carried the old comment over.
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
    // With nothing planned, the update still writes a new archive. Cancel keeps the old one under
    // "~" with its bytes unchanged.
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
    // A new name leaves the old archive under its own name, so the question names m_name rather
    // than a "~" name, and Cancel keeps it.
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
    // deleteFile returns false on success. Removing the source makes the overwrite fail to open,
    // and skipping it keeps the old note in the archive.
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
    // The byte is located as if each volume held volumeSize bytes in turn. For example, at a
    // volume size of 60,000, offset 130,017 is byte 10,017 of volume 2.
    const std::int64_t offset = b->dataPosition() + 17;
    FlipByte(VolumeName(m_name, offset / volumeSize), offset % volumeSize);
    const std::vector<Bytes> damaged = volumeBytes(m_name);

    m_port.expectQuestion({}, kButtonYes);
    // Consenting loses b.txt, and the update ends with errors. Cancel then keeps the damaged old
    // archive under "~", byte for byte.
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
    // The third read fails with EIO. Yes makes the update go on with standard attributes for docs,
    // and its files are still extracted.
    FaultGuard fault(FileOperation::Read, 3, EIO);
    EXPECT_EQ(update(sameName()).end, ArchiveWriteEnd::FinishedWithErrors);
    // Faults are disarmed before extraction, so the guard still in scope does not count or fail
    // the reads of extractAll.
    disarmFaults();
    const std::string out = extractAll(m_name);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(ReadWholeFile(out + "/docs/a.bin"), m_a);
}

TEST_F(ArchiveUpdateTest, UnreadableOldFileIsRetriedOrLost)
{
    // Each pass reopens the original and writes to new.dat, so m_name stays as it was in m_before
    // for both passes.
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
        // After Retry, the fourth read is not failed again, so note.txt is kept. Yes to All gives
        // up the file and the update ends with errors.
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
    // Break aborts the update. The original keeps its bytes, and no "~~" volumes are left behind.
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
    // The test needs several volumes, since the rename it fails concerns the original archive's
    // files.
    ASSERT_NE(m_volumeCount, "1");
    m_port.expectQuestion({}, kButtonYes);
    m_port.expectQuestion("No access in renaming original archive " + m_name + " into temporary archive " +
                              m_folder.file("~arch1.dat") + ". Name of updated archive is " +
                              m_folder.file("~~arch1.dat"),
                          kButtonOk);
    m_port.expectQuestion("Archive from BEFORE update was saved as " + m_name +
                              " and is to be deleted. If you wish to leave it on disk, press Cancel",
                          kButtonCancel);
    // The second rename fails. The original keeps its name and bytes, no "~" file remains, and the
    // result stays under "~~" as the reported archive name.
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

// Stopped between its renames (here the first rename of the new volumes fails and is
// rolled back), an update of several volumes leaves no main file under the name; opening
// the name says so and, when asked to, gives the updated archive its name back.
TEST_F(ArchiveUpdateTest, ArchivesOfAnUpdateStoppedBetweenItsRenamesAreFoundAndPutBack)
{
    const int volumes = std::stoi(m_volumeCount);
    ASSERT_GT(volumes, 1);
    const std::string saved = m_folder.file("~arch1.dat");
    const std::string temp = m_folder.file("~~arch1.dat");
    ApplyLineRule(m_list, LineRule::Disqualify, {source("note.txt")});
    m_port.expectQuestion({}, kButtonYes);
    m_port.expectQuestion("No access in renaming created archive " + temp + " into original archive " + m_name +
                              ". Name of updated archive is " + temp + ", and original archive is saved as " + saved,
                          kButtonOk);
    m_port.expectQuestion({}, kButtonCancel);
    {
        // The original's volumes are renamed first, so rename number volumes + 1 is the first
        // rename of the new volumes. For example, with 3 volumes the fourth rename fails.
        FaultGuard fault(FileOperation::Rename, static_cast<std::uint64_t>(volumes) + 1, EACCES);
        EXPECT_EQ(update(sameName()).end, ArchiveWriteEnd::FinishedWithErrors);
    }
    ASSERT_FALSE(pathExists(m_name));
    EXPECT_EQ(volumeBytes(saved), m_before);

    const std::string finding = "Archive " + m_name + " does not exist, but its update was interrupted: " + temp +
                                " is the updated archive and " + saved + " the archive from BEFORE update. ";
    // Without permission to rename, opening the name only reports where both archives are and
    // returns false.
    EXPECT_FALSE(ConfirmArchiveExists(m_port, m_name));
    EXPECT_EQ(lastMessage(), finding + "Use " + temp + ", or open " + m_name + " for update to give it its name back");
    m_port.expectQuestion(finding + "Rename " + temp + " to " + m_name + " and use it?", kButtonNo);
    // No leaves the name missing, while Yes renames "~~" back to the name and the open goes on.
    EXPECT_FALSE(ConfirmArchiveExists(m_port, m_name, true));
    EXPECT_FALSE(pathExists(m_name));
    m_port.expectQuestion(finding + "Rename " + temp + " to " + m_name + " and use it?", kButtonYes);
    EXPECT_TRUE(ConfirmArchiveExists(m_port, m_name, true));
    EXPECT_TRUE(m_port.allQuestionsAsked());
    EXPECT_FALSE(pathExists(temp));
    const std::string out = extractAll(m_name);
    ASSERT_FALSE(out.empty());
    // The restored archive is the updated one: note.txt was removed and b.txt is intact.
    EXPECT_FALSE(pathExists(out + "/note.txt"));
    EXPECT_EQ(ReadWholeFile(out + "/docs/b.txt"), m_b);
}

// One volume: the old archive gets its "~" name as a second name and the new one is
// renamed over the name, so the name never goes missing, even where the second step fails.
TEST_F(ArchiveUpdateTest, OneVolumeUpdateNeverLeavesTheNameWithoutACompleteArchive)
{
    m_list.ChainInit();
    select({"docs/", "note.txt"});
    const std::string name = m_folder.file("one.dat");
    // The archive is made with the default request, which is a single volume.
    ASSERT_EQ(create(request("one.dat")).end, ArchiveWriteEnd::Finished);
    const Bytes before = ReadWholeFile(name);
    const std::string saved = m_folder.file("~one.dat");
    const std::string temp = m_folder.file("~~one.dat");
    for (const bool secondStepFails : {true, false}) {
        SCOPED_TRACE(secondStepFails ? "the new archive cannot be renamed" : "both steps work");
        m_list.ChainInit();
        openForUpdate(name);
        ArchiveWriteRequest wanted = sameName();
        wanted.archiveName = name;
        m_port.expectQuestion({}, kButtonYes);
        if (secondStepFails)
            m_port.expectQuestion("No access in renaming created archive " + temp + " into original archive " + name +
                                      ". Name of updated archive is " + temp + ", and original archive is saved as " +
                                      saved,
                                  kButtonOk);
        m_port.expectQuestion({}, kButtonCancel);
        ArchiveWriteOutcome outcome;
        {
            // With the fault at rename 2, the second step fails. At 1,000 it is never reached, so
            // both renames work.
            FaultGuard fault(FileOperation::Rename, secondStepFails ? 2 : 1000, EACCES);
            outcome = update(wanted);
        }
        EXPECT_EQ(outcome.archiveName, secondStepFails ? temp : name);
        // In both passes, "~one.dat" holds the archive from before the update. In the failing
        // pass, the name also still holds it, so the name is never without a complete archive.
        EXPECT_EQ(ReadWholeFile(saved), before);
        if (secondStepFails) {
            EXPECT_EQ(ReadWholeFile(name), before);
            ASSERT_FALSE(extractAll(temp).empty());
            // The updated archive under "~~" is checked and then deleted, so the next pass starts
            // without it.
            ASSERT_FALSE(deleteFile(temp));
        } else {
            EXPECT_NE(ReadWholeFile(name), before);
            EXPECT_FALSE(pathExists(temp));
            const std::string out = extractAll(name);
            ASSERT_FALSE(out.empty());
            EXPECT_EQ(ReadWholeFile(out + "/note.txt"), m_note);
        }
    }
}

} // namespace
} // namespace zorv::test
