/*
 * Tests the wording of the questions asked before an archive is written, the progress total and
 * headline, and the drive check that runs before writing. The drive check is driven by a parameter
 * table. Each case feeds a pretended drive and free space through DriveQueries and scripts the
 * answers to every message. It then checks which messages appeared, by prefix, and whether
 * CheckArchiveDrive lets the write go on.
 */
#include <gtest/gtest.h>

#include "archive/write/ArchiveWriteEstimate.h"
#include "archive/write/ArchiveWriteQuestions.h"
#include "interaction/ScriptedInteraction.h"

namespace zorv {
namespace {

// From the expected texts, the three flags of PlannedChanges stand for remove, overwrite and add,
// in that order. Every mix with at least one flag set is named in a single sentence.
TEST(ArchiveWriteQuestionsTest, UpdateQuestionNamesThePlannedChanges)
{
    struct Case {
        PlannedChanges changes;
        const char* what;
    };
    const Case cases[] = {
        {{true, true, true}, "remove, overwrite and add files to open archive"},
        {{true, true, false}, "remove and overwrite files in open archive"},
        {{true, false, true}, "remove and add files to open archive"},
        {{false, true, true}, "overwrite and add files to open archive"},
        {{true, false, false}, "remove files from open archive"},
        {{false, true, false}, "overwrite files in open archive"},
        {{false, false, true}, "add files to open archive"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdateQuestion(c.changes), std::string("You chose to ") + c.what + ". Continue?");
    // With no change planned, the question is a different one, about copying the whole archive.
    EXPECT_TRUE(UpdateQuestion({}).starts_with("You chose to update the archive. The whole archive will be copied"));
}

// With the first argument false, the text speaks of selected files whatever changes are passed.
// With it true, only the overwrite and add flags are named, so {true, false, true} asks only about
// added files. A remove-only plan gives no question at all.
TEST(ArchiveWriteQuestionsTest, WipeQuestionDependsOnWhatIsEncrypted)
{
    const std::string tail = " after they are encrypted? Number of wipe rounds: 3";
    EXPECT_EQ(WipeQuestion(false, {}, 3), "Are you sure to wipe selected files unrecoverably" + tail);
    EXPECT_EQ(WipeQuestion(true, {true, false, true}, 3), "Are you sure to wipe files added to archive" + tail);
    EXPECT_EQ(WipeQuestion(true, {false, true, false}, 3), "Are you sure to wipe files overwritten in archive" + tail);
    EXPECT_EQ(WipeQuestion(true, {false, true, true}, 3),
              "Are you sure to wipe files overwritten and added to archive" + tail);
    EXPECT_FALSE(WipeQuestion(true, {true, false, false}, 3).has_value());
}

// The expected totals are built only from the three figures 100, 20 and 3, with 23 being 20 + 3.
// For example, the third call expects 100 + 23 + 23 = 146, and the fourth also expects 146.
TEST(ArchiveWriteEstimateTest, ProgressTotalCountsCompressionAndWipeRounds)
{
    const ArchiveWriteTotals totals{100, 20, 3};
    EXPECT_EQ(WriteProgressTotal(totals, false, false, 0), 3);
    EXPECT_EQ(WriteProgressTotal(totals, false, true, 2), 3 * 2 + 2 * 3);
    EXPECT_EQ(WriteProgressTotal(totals, true, false, 1), 100 + 23 + 23);
    EXPECT_EQ(WriteProgressTotal(totals, true, true, 0), 100 + 2 * 23);
    // When the first flag is true, the headline is the update one whatever the second flag is.
    // Otherwise the second flag adds "Compression and" to the encryption headline.
    EXPECT_EQ(WriteProgressHeadline(true, true), "Updating archive");
    EXPECT_EQ(WriteProgressHeadline(false, true), "Compression and encryption of files");
    EXPECT_EQ(WriteProgressHeadline(false, false), "Encryption of files");
}

// One drive situation, given as file system, kind, free space, estimated archive size and volume
// size. The case also lists the messages it must produce, in order, and whether the check returns
// true.
struct DriveCase {
    const char* name;
    std::string fileSystem;
    DriveKind kind;
    std::int64_t freeSpace;
    std::int64_t estimate;
    std::int64_t volumeSize;
    std::vector<std::pair<std::string, int>> questions; // expected text prefix and answer
    bool goesOn;
};

class ArchiveDriveCheckTest : public ::testing::TestWithParam<DriveCase> {};

// CheckArchiveDrive must ask exactly the listed questions. It must return true only when the
// case's answers say so.
TEST_P(ArchiveDriveCheckTest, WarnsAndGoesOnOnlyAfterIgnore)
{
    const DriveCase& c = GetParam();
    DriveInfo drive;
    drive.mountPoint = "/media/usb";
    drive.fileSystemName = c.fileSystem;
    drive.kind = c.kind;
    DriveQueries queries{[&](const std::string&) -> Result<DriveInfo> { return drive; },
                         [&](const std::string&) -> Result<std::int64_t> { return c.freeSpace; }};
    ScriptedInteraction port;
    // Any message beyond the scripted ones fails the test instead of getting a default answer.
    port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
    for (const auto& question : c.questions)
        port.expectQuestion({}, question.second);
    EXPECT_EQ(CheckArchiveDrive(port, queries, "/media/usb/a.dat", c.volumeSize, c.estimate, false), c.goesOn);
    // A count mismatch stops the test before the prefix loop, so that loop never indexes past the
    // recorded messages.
    ASSERT_EQ(port.messages().size(), c.questions.size());
    for (std::size_t i = 0; i < c.questions.size(); ++i)
        EXPECT_TRUE(port.messages()[i].text.starts_with(c.questions[i].first)) << port.messages()[i].text;
}

// Used as free space or volume size where that figure must not trigger any warning.
constexpr std::int64_t kBig = 1'000'000'000'000;
// This warning appears in the two cases where both the estimate and the volume size are
// 5,000,000,000, which is above the 4.29 GB file limit. Ok stops the write at once, while Ignore
// leads to a second confirmation. With volumes of 4,000,000,000, no question is asked even though
// the estimate is 5,000,000,000.
const std::string kFat32Warning = "On drive /media/usb: a file larger than 4.29 GB cannot be created because file "
                                  "system on this drive is FAT32.";

// In the free-space cases, the margin left after writing decides the message. In CouldDisturb,
// 10,000,999 − 1,000 = 9,999,999 is just under ten million, which gives the stronger "Not enough"
// warning plus a confirmation. In the next case, 10,001,000 − 1,000 = 10,000,000 exactly, which
// gives the single milder "Little free space" question. A removable drive with 1,000 bytes to
// spare gets no margin warning, and a remote drive is not checked even with zero free space. The
// last argument turns each case's name into its test name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveDriveCheckTest,
    ::testing::Values(
        DriveCase{"Fat32BothAbove",
                  "FAT32",
                  DriveKind::Fixed,
                  kBig,
                  5'000'000'000,
                  5'000'000'000,
                  {{kFat32Warning, kButtonIgnore},
                   {"You chose to continue even though file system on drive /media/usb: will not allow to create a "
                    "single file of size 5.00 GB",
                    kButtonIgnore}},
                  true},
        DriveCase{"Fat32WarningOk",
                  "FAT32",
                  DriveKind::Fixed,
                  kBig,
                  5'000'000'000,
                  5'000'000'000,
                  {{kFat32Warning, kButtonOk}},
                  false},
        DriveCase{"Fat32SmallVolumes", "FAT32", DriveKind::Fixed, kBig, 5'000'000'000, 4'000'000'000, {}, true},
        DriveCase{"NotEnough",
                  "EXT4",
                  DriveKind::Removable,
                  1'000,
                  2'000,
                  kBig,
                  {{"Not enough free space on drive /media/usb:. To create archive, 2.00 KB is required and only 1.00 "
                    "KB is available. Free space on this drive or create archive on different drive",
                    kButtonIgnore},
                   {"You chose to continue even though not enough free disk space is reported.", kButtonCancel}},
                  false},
        DriveCase{
            "CouldDisturb",
            "EXT4",
            DriveKind::Fixed,
            10'000'000 + 999,
            1'000,
            kBig,
            {{"Not enough free space on drive /media/usb:. After creating archive only 10.00 MB of free space "
              "will remain, which could disturb the operating system.",
              kButtonIgnore},
             {"You chose to continue even though the system reports low amount of free disk space", kButtonIgnore}},
            true},
        DriveCase{"ExactlyTenMillionMightDisturb",
                  "EXT4",
                  DriveKind::Fixed,
                  10'001'000,
                  1'000,
                  kBig,
                  {{"Little free space on drive /media/usb:. After creating archive only 10.0 MB of free space will "
                    "remain, which might disturb",
                    kButtonIgnore}},
                  true},
        DriveCase{"RemovableNoMarginWarning", "EXT4", DriveKind::Removable, 2'000, 1'000, kBig, {}, true},
        DriveCase{"RemoteNoChecks", "NFS", DriveKind::Remote, 0, 1'000, kBig, {}, true}),
    [](const ::testing::TestParamInfo<DriveCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv
