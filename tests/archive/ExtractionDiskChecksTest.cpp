/*
 * Tests for ExtractionDiskChecks, which decides for each target file whether extraction should go
 * ahead, skip the file or stop. The decision returned is Proceed, Skip or Break. The fixture gives
 * the checks a pretend drive and free-space figure through DriveQueries lambdas, and scripts the
 * answers the interaction port gives to the questions asked. Parameterised cases cover file-system
 * size limits, the no-space, low-space and little-space levels, and drive kinds. Other tests check
 * message texts, "to all" answers remembered across later files, and how often drives and free
 * space are looked up.
 */
#include <gtest/gtest.h>

#include "archive/ExtractionDiskChecks.h"
#include "interaction/ScriptedInteraction.h"

namespace zorv {
namespace {

// Used both as the default free space and as the "plenty" spare of a case, so that no space
// warning can fire.
constexpr std::int64_t kHuge = 1'000'000'000'000;

// A pretended drive for the checks, and the port that answers their questions.
class DiskChecksTest : public ::testing::Test {
protected:
    // The default drive is a fixed EXT4 one at /mnt/usb. Any question the port has no scripted
    // answer for is reported as a test failure.
    DiskChecksTest()
    {
        m_drive.mountPoint = "/mnt/usb";
        m_drive.fileSystemName = "EXT4";
        m_port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
    }

    // The lambdas capture this and read m_drive and m_free at call time, so a test may change
    // either after building the checks. Every drive lookup bumps m_queries, and every free-space
    // query appends its folder to m_freeAsked.
    ExtractionDiskChecks makeChecks()
    {
        return ExtractionDiskChecks(m_port, DriveQueries{[this](const std::string&) -> Result<DriveInfo> {
                                                             ++m_queries;
                                                             return m_drive;
                                                         },
                                                         [this](const std::string& folder) -> Result<std::int64_t> {
                                                             m_freeAsked.push_back(folder);
                                                             return m_free;
                                                         }});
    }
    // Free space that leaves spare bytes after writing size bytes.
    void leaveSpare(std::int64_t size, std::int64_t spare) { m_free = kFreeSpaceReserve + size + spare; }

    // Returned by every drive lookup; cases overwrite its file system name and kind before calling
    // check.
    DriveInfo m_drive;
    // Returned as is by the free-space query; leaveSpare sets it relative to kFreeSpaceReserve.
    std::int64_t m_free = kHuge;
    // Counts drive lookups, so tests can assert how many times the checks went to the system.
    int m_queries = 0;
    std::vector<std::string> m_freeAsked; // the folders free space was asked for, in order
    // Hands out scripted answers in order and records every message shown.
    ScriptedInteraction m_port;
};

// One call to check: the drive's file system and kind, the file size, and the bytes of an existing
// file being replaced. It also holds the answers to the questions in the order asked, and the
// expected decision.
struct CheckCase {
    const char* name;
    const char* fileSystem;
    DriveKind kind;
    std::int64_t size;
    std::int64_t existing;
    std::int64_t spare; // kHuge: plenty
    std::vector<int> answers;
    CheckAnswer expected;
};

// Runs each CheckCase on a fresh fixture.
class DiskCheckCases : public DiskChecksTest, public ::testing::WithParamInterface<CheckCase> {};

// Asserts that every scripted answer was used and that no message appeared without a question
// answered.
TEST_P(DiskCheckCases, AsksAndDecides)
{
    const CheckCase& c = GetParam();
    m_drive.fileSystemName = c.fileSystem;
    m_drive.kind = c.kind;
    // Free space covers only the growth size - existing plus the spare. For
    // SameSizeReplacementOnRemovable that is 70,000 - 70,000 = 0, so free space is the reserve
    // plus 1 byte.
    leaveSpare(c.size - c.existing, c.spare);
    for (const int answer : c.answers)
        m_port.expectQuestion("", answer);
    ExtractionDiskChecks checks = makeChecks();
    EXPECT_EQ(checks.check("/mnt/usb/f.bin", c.size, c.existing), c.expected);
    EXPECT_TRUE(m_port.allQuestionsAsked());
    EXPECT_EQ(m_port.messages().size(), c.answers.size());
}

// The questions end in "Skip this file?", so Yes skips and No continues, and a No is followed by a
// confirmation question. For example, FAT at 3,000,000,000 bytes asks once. FAT32 accepts
// 3,000,000,000 bytes but asks at 4,294,967,296, where Break stops. A negative spare means no
// space. Spares of 5,000,000 and 20,000,000 give the low and little levels. On a fixed drive, a No
// at the little level needs no confirmation. Removable and optical drives skip the milder
// questions, and a remote drive is not checked at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiskCheckCases,
    ::testing::Values(
        CheckCase{"Plenty", "EXT4", DriveKind::Fixed, 5'000, 0, kHuge, {}, CheckAnswer::Proceed},
        CheckCase{
            "Fat32TakesThreeGigabytes", "FAT32", DriveKind::Fixed, 3'000'000'000, 0, kHuge, {}, CheckAnswer::Proceed},
        CheckCase{"FatLimitSkip", "FAT", DriveKind::Fixed, 3'000'000'000, 0, kHuge, {kButtonYes}, CheckAnswer::Skip},
        CheckCase{"Fat16LimitConfirmedContinue",
                  "FAT16",
                  DriveKind::Fixed,
                  3'000'000'000,
                  0,
                  kHuge,
                  {kButtonNo, kButtonNo},
                  CheckAnswer::Proceed},
        CheckCase{"FatLimitContinueThenSkip",
                  "FAT",
                  DriveKind::Fixed,
                  3'000'000'000,
                  0,
                  kHuge,
                  {kButtonNo, kButtonYes},
                  CheckAnswer::Skip},
        CheckCase{"Fat32Limit", "FAT32", DriveKind::Fixed, 4'294'967'296, 0, kHuge, {kButtonBreak}, CheckAnswer::Break},
        CheckCase{"NoSpaceConfirmedContinue",
                  "EXT4",
                  DriveKind::Fixed,
                  20'000,
                  0,
                  -10'000,
                  {kButtonNo, kButtonNo},
                  CheckAnswer::Proceed},
        CheckCase{"NoSpaceOnRemovable", "FAT32", DriveKind::Removable, 20'000, 0, 0, {kButtonYes}, CheckAnswer::Skip},
        CheckCase{"LowSpace", "EXT4", DriveKind::Fixed, 1'000, 0, 5'000'000, {kButtonYes}, CheckAnswer::Skip},
        CheckCase{"LowSpaceConfirmedContinue",
                  "EXT4",
                  DriveKind::Fixed,
                  1'000,
                  0,
                  5'000'000,
                  {kButtonNoToAll, kButtonNo},
                  CheckAnswer::Proceed},
        CheckCase{"LittleSpaceNoConfirmation",
                  "EXT4",
                  DriveKind::Fixed,
                  1'000,
                  0,
                  20'000'000,
                  {kButtonNo},
                  CheckAnswer::Proceed},
        CheckCase{
            "LowSpaceNotAskedOnRemovable", "EXT4", DriveKind::Removable, 1'000, 0, 5'000'000, {}, CheckAnswer::Proceed},
        CheckCase{
            "LittleSpaceNotAskedOnOptical", "UDF", DriveKind::Optical, 1'000, 0, 20'000'000, {}, CheckAnswer::Proceed},
        CheckCase{"RemoteNotChecked", "FAT", DriveKind::Remote, 3'000'000'000, 0, -5, {}, CheckAnswer::Proceed},
        // Replacing a file of the same size needs nothing but the reserve.
        CheckCase{"SameSizeReplacementOnRemovable",
                  "EXT4",
                  DriveKind::Removable,
                  70'000,
                  70'000,
                  1,
                  {},
                  CheckAnswer::Proceed}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// Mount points are shown followed by a colon, and sizes are shown in decimal units with three
// significant digits. Both oversize and no-space questions come before the decision.
TEST_F(DiskChecksTest, MessagesNameMountPointSizesAndFileSystem)
{
    m_drive.fileSystemName = "FAT";
    m_port.expectQuestion("On drive /mnt/usb: file /mnt/usb/f.bin cannot be created. Size of this file is 3.00 GB and "
                          "file system on drive /mnt/usb: (FAT) will not allow to create a file larger than 2.15 GB. "
                          "Try to decrypt files to another drive (e.g. with NTFS file system). Skip this file?",
                          kButtonNo);
    m_port.expectQuestion("You chose to continue even though file system on drive /mnt/usb: will not allow to create "
                          "a single file of size over 2.15 GB. Continue only if you are sure that the system reported "
                          "a wrong file system FAT on drive /mnt/usb:. Skip this file?",
                          kButtonNo);
    // Set before check is called, and still seen by it because the lambda reads the field at call
    // time. This makes the same file also hit the no-space level after the oversize question is
    // confirmed.
    m_free = 60'000;
    m_port.expectQuestion("Not enough free space on drive /mnt/usb:. To decrypt file /mnt/usb/f.bin, 3.00 GB is "
                          "required and only 10.0 KB is available. Free space on this drive or decrypt to another "
                          "drive. Skip this file?",
                          kButtonNo);
    m_port.expectQuestion("You chose to continue even though not enough free disk space is reported. Continue only if "
                          "you are sure that the system reported a wrong amount of free space. On drive /mnt/usb: at "
                          "least 3.00 GB of free space is required. Skip this file?",
                          kButtonYes);
    ExtractionDiskChecks checks = makeChecks();
    EXPECT_EQ(checks.check("/mnt/usb/f.bin", 3'000'000'000, 0), CheckAnswer::Skip);
    ASSERT_EQ(m_port.messages().size(), 4u);
    // The oversize question is an error; the little-space one checked below is only a caution.
    EXPECT_EQ(m_port.messages()[0].kind, MessageKind::Error);

    // Leaves 20,000,000 bytes after a 1,000-byte file, which is shown as "20.0 MB".
    leaveSpare(1'000, 20'000'000);
    m_port.expectQuestion("Little free space on drive /mnt/usb:. After decrypting file /mnt/usb/g.bin only about "
                          "20.0 MB of free space will remain, which could disturb the operating system. We recommend "
                          "to free space on this drive or decrypt to another drive. Skip this file?",
                          kButtonNo);
    EXPECT_EQ(checks.check("/mnt/usb/g.bin", 1'000, 0), CheckAnswer::Proceed);
    EXPECT_EQ(m_port.messages().back().kind, MessageKind::Caution);
}

// A sequence of files on one drive: each entry leaves `spare` bytes, with the answers
// given to the questions asked for it.
struct Step {
    // Spare left after this step's 1,000-byte file, which picks the warning level.
    std::int64_t spare;
    std::vector<int> answers;
    CheckAnswer expected;
};

// A named run of steps through one ExtractionDiskChecks, so remembered answers carry from step to
// step.
struct ToAllCase {
    const char* name;
    std::vector<Step> steps;
};

class ToAllCases : public DiskChecksTest, public ::testing::WithParamInterface<ToAllCase> {};

// Messages accumulate on the shared port, so the expected count is the running total of answers.
TEST_P(ToAllCases, AnswersHoldForLaterFiles)
{
    ExtractionDiskChecks checks = makeChecks();
    int asked = 0;
    for (const Step& step : GetParam().steps) {
        leaveSpare(1'000, step.spare);
        for (const int answer : step.answers)
            m_port.expectQuestion("", answer);
        EXPECT_EQ(checks.check("/mnt/usb/f.bin", 1'000, 0), step.expected);
        asked += static_cast<int>(step.answers.size());
        EXPECT_EQ(static_cast<int>(m_port.messages().size()), asked);
    }
    EXPECT_EQ(m_queries, 1); // one folder, one look-up of its drive
}

// Level 1 is the most severe. A negative spare means free space falls short of the reserve plus
// the file.
constexpr std::int64_t kNone = -1'000;       // level 1
constexpr std::int64_t kLow = 5'000'000;     // level 2
constexpr std::int64_t kLittle = 20'000'000; // level 3

// Yes-to-all skips its level and every more severe one without asking. No-to-all, once confirmed,
// proceeds at its level and every milder one. So a Yes-to-all at no space still leaves little
// space asked. In ConfirmationDecidesWhatIsRemembered the confirmation's plain No keeps nothing,
// so the next no-space file is asked again.
INSTANTIATE_TEST_SUITE_P(Cases, ToAllCases,
                         ::testing::Values(ToAllCase{"SkipAllAtLittleCoversSevererLevels",
                                                     {{kLittle, {kButtonYesToAll}, CheckAnswer::Skip},
                                                      {kNone, {}, CheckAnswer::Skip},
                                                      {kLow, {}, CheckAnswer::Skip},
                                                      {kLittle, {}, CheckAnswer::Skip}}},
                                           ToAllCase{"SkipAllAtNoSpaceLeavesMilderLevelsAsked",
                                                     {{kNone, {kButtonYesToAll}, CheckAnswer::Skip},
                                                      {kNone, {}, CheckAnswer::Skip},
                                                      {kLittle, {kButtonNo}, CheckAnswer::Proceed}}},
                                           ToAllCase{"ProceedAllAtNoSpaceCoversMilderLevels",
                                                     {{kNone, {kButtonNoToAll, kButtonNoToAll}, CheckAnswer::Proceed},
                                                      {kLow, {}, CheckAnswer::Proceed},
                                                      {kLittle, {}, CheckAnswer::Proceed},
                                                      {kNone, {}, CheckAnswer::Proceed}}},
                                           ToAllCase{"ProceedAllAtLittleLeavesSevererLevelsAsked",
                                                     {{kLittle, {kButtonNoToAll}, CheckAnswer::Proceed},
                                                      {kLittle, {}, CheckAnswer::Proceed},
                                                      {kLow, {kButtonYes}, CheckAnswer::Skip}}},
                                           // The confirmation's answer is the one that counts.
                                           ToAllCase{"ConfirmationDecidesWhatIsRemembered",
                                                     {{kNone, {kButtonNoToAll, kButtonNo}, CheckAnswer::Proceed},
                                                      {kNone, {kButtonYes}, CheckAnswer::Skip}}},
                                           ToAllCase{"SkipWinsWhereBothApply",
                                                     {{kLittle, {kButtonYesToAll}, CheckAnswer::Skip},
                                                      {kNone, {}, CheckAnswer::Skip}}}),
                         [](const ::testing::TestParamInfo<ToAllCase>& info) { return std::string(info.param.name); });

// A Yes-to-all on an oversize file skips later oversize files in the same folder without asking,
// while a small file still proceeds. The second object starts with nothing remembered. Its
// No-to-all on both question and confirmation covers a file in another folder, so only three
// messages appear in all.
TEST_F(DiskChecksTest, OversizedToAllAnswersAndDriveLookUps)
{
    m_drive.fileSystemName = "FAT";
    ExtractionDiskChecks checks = makeChecks();
    m_port.expectQuestion("", kButtonYesToAll);
    EXPECT_EQ(checks.check("/mnt/usb/a/1.bin", 3'000'000'000, 0), CheckAnswer::Skip);
    EXPECT_EQ(checks.check("/mnt/usb/a/2.bin", 3'000'000'000, 0), CheckAnswer::Skip);
    EXPECT_EQ(checks.check("/mnt/usb/a/3.bin", 1'000, 0), CheckAnswer::Proceed);
    EXPECT_EQ(m_queries, 1);

    ExtractionDiskChecks other = makeChecks();
    m_port.expectQuestion("", kButtonNoToAll);
    m_port.expectQuestion("", kButtonNoToAll);
    EXPECT_EQ(other.check("/mnt/usb/a/1.bin", 3'000'000'000, 0), CheckAnswer::Proceed);
    EXPECT_EQ(other.check("/mnt/usb/b/2.bin", 3'000'000'000, 0), CheckAnswer::Proceed);
    // m_queries is shared by both objects: 1 from the first object, plus one each for folders a
    // and b.
    EXPECT_EQ(m_queries, 3); // another folder: its drive is looked up again
    EXPECT_EQ(m_port.messages().size(), 3u);
}

// Folders on one device share one drive lookup; a folder on another device, or one whose
// device cannot be told, is looked up again.
TEST_F(DiskChecksTest, DriveIsLookedUpOncePerDevice)
{
    // The third query gives the folder's device. Folders under /mnt/usb/ are device 7, others are
    // device 1, and /gone/ fails.
    DriveQueries queries{[this](const std::string&) -> Result<DriveInfo> {
                             ++m_queries;
                             return m_drive;
                         },
                         [this](const std::string&) -> Result<std::int64_t> { return m_free; },
                         [](const std::string& folder) -> Result<std::uint64_t> {
                             if (folder.rfind("/gone/", 0) == 0)
                                 return std::make_error_code(std::errc::no_such_file_or_directory);
                             return folder.rfind("/mnt/usb/", 0) == 0 ? 7u : 1u;
                         }};
    ExtractionDiskChecks checks(m_port, queries);
    // Each pair is a target and the total number of drive lookups expected after it. The counts
    // show that only consecutive folders on one device share a lookup. A failed device query
    // forces a lookup every time. Returning to device 7 after others costs a new lookup (the count
    // goes from 4 to 5).
    const std::pair<const char*, int> steps[] = {
        {"/mnt/usb/a/1.bin", 1},   {"/mnt/usb/a/2.bin", 1}, {"/mnt/usb/b/3.bin", 1},
        {"/mnt/usb/b/c/4.bin", 1}, {"/home/x/5.bin", 2},    {"/home/y/6.bin", 2},
        {"/gone/7.bin", 3},        {"/gone/z/8.bin", 4},    {"/mnt/usb/a/9.bin", 5},
    };
    for (const auto& [target, lookups] : steps) {
        EXPECT_EQ(checks.check(target, 1'000, 0), CheckAnswer::Proceed) << target;
        EXPECT_EQ(m_queries, lookups) << target;
    }
}

// Free space is asked once per folder and counted down by what is written there; near a
// warning the system is asked again, so a question never rests on the count alone.
TEST_F(DiskChecksTest, FreeSpaceIsAskedOncePerFolderAndAgainNearAWarning)
{
    ExtractionDiskChecks checks = makeChecks();
    // Starts 1,000,000 bytes above the little-space threshold, so four 100,000-byte files stay
    // clear of any warning.
    m_free = kFreeSpaceReserve + kLittleSpare + 1'000'000;
    for (const char* target : {"/mnt/usb/a/1.bin", "/mnt/usb/a/2.bin", "/mnt/usb/b/3.bin", "/mnt/usb/a/4.bin"})
        EXPECT_EQ(checks.check(target, 100'000, 0), CheckAnswer::Proceed) << target;
    // Folder a is asked again for 4.bin because b was asked in between.
    EXPECT_EQ(m_freeAsked, (std::vector<std::string>{"/mnt/usb/a/", "/mnt/usb/b/", "/mnt/usb/a/"}));

    // The count comes near the little-space warning: the system's figure decides, here
    // lower than the count because something else filled the disk meanwhile.
    m_freeAsked.clear();
    // By the count, a's space is 1,000,000 - 100,000 above the little threshold. Writing 950,000
    // would put it 50,000 under, so the system is asked, and its figure leaves only half of
    // kLowSpare.
    leaveSpare(950'000, kLowSpare / 2);
    m_port.expectQuestion("", kButtonYes);
    // The question is answered Yes, so the file is skipped.
    EXPECT_EQ(checks.check("/mnt/usb/a/5.bin", 950'000, 0), CheckAnswer::Skip);
    EXPECT_EQ(m_freeAsked, (std::vector<std::string>{"/mnt/usb/a/"}));
    EXPECT_NE(m_port.messages().back().text.find("could disturb"), std::string::npos) << m_port.messages().back().text;
}

} // namespace
} // namespace zorv
