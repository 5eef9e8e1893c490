/*
 * Tests for the plain functions behind the archive-writing dialog. One set reads and formats
 * volume sizes in megabytes. Another proposes a free numbered archive name in a folder, and the
 * last fixes file extensions to match the chosen type or dialog filter. The name tests work
 * against a real temporary folder containing files and a subfolder.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "archive/ArchiveInformation.h"
#include "operations/write/ArchiveNameRules.h"
#include "operations/write/VolumeSizeText.h"

namespace zorv {
namespace {

using test::TemporaryFolder;

TEST(VolumeSizeTextTest, ReadsMegabytesWithCommaOrPointAndRefusesWhatIsOutOfRange)
{
    // One megabyte is 1,000,000 bytes. Comma or point is the decimal sign, and surrounding spaces
    // are dropped. 9000000000000 and the two exact no-limit phrases map to kNoVolumeLimit, while a
    // lowercase phrase, an exponent or extra commas are refused.
    const struct {
        const char* text;
        std::optional<std::int64_t> bytes;
    } cases[] = {
        {"1,5", 1'500'000},
        {" 1.44 ", 1'440'000},
        {"0.01", 10'000},
        {"4700.00", 4'700'000'000},
        {"9000000000000", kNoVolumeLimit},
        {"No Limit", kNoVolumeLimit},
        {"  Bez Limitu", kNoVolumeLimit},
        {"0.001", std::nullopt},
        {"9000000000000.5", std::nullopt},
        {"-5", std::nullopt},
        {"abc", std::nullopt},
        {"12abc", std::nullopt},
        {"1,5,0", std::nullopt},
        {"", std::nullopt},
        {"no limit", std::nullopt},
        {"1e3", std::nullopt},
    };
    // Each failure message names the input that was read.
    for (const auto& entry : cases)
        EXPECT_EQ(ParseVolumeSizeText(entry.text), entry.bytes) << entry.text;
}

TEST(VolumeSizeTextTest, ShowsTwoDecimalsOrNoLimit)
{
    // The byte count is shown in megabytes with two decimals: 1,500,000 bytes gives 1.50.
    EXPECT_EQ(VolumeSizeText(1'500'000), "1.50");
    EXPECT_EQ(VolumeSizeText(100'000'000), "100.00");
    EXPECT_EQ(VolumeSizeText(4'700'000'000), "4700.00");
    EXPECT_EQ(VolumeSizeText(kNoVolumeLimit), "No Limit");
}

TEST(ArchiveNameRulesTest, ProposesTheFirstNameThatIsNeitherFileNorFolder)
{
    TemporaryFolder folder;
    folder.writeFile("arch1.dat");
    ::mkdir(folder.file("arch2.dat").c_str(), 0700);
    folder.writeFile("arch3.exe");
    // arch1.dat is a file and arch2.dat is a folder, so arch3.dat is proposed. arch3.exe does not
    // block it, because only names with the requested extension count.
    EXPECT_EQ(ProposeFreeArchiveName(folder.path(), ".dat", "fallback"), folder.file("arch3.dat"));
    EXPECT_EQ(ProposeFreeArchiveName(folder.path() + "/", ".exe", "fallback"), folder.file("arch1.exe"));
    // This fills arch3 to arch99, so with arch1 and arch2 already taken, every number from 1 to 99
    // is in use.
    for (int number = 3; number <= 99; ++number)
        folder.writeFile("arch" + std::to_string(number) + ".dat");
    // With every number taken, the fallback name is returned as given.
    EXPECT_EQ(ProposeFreeArchiveName(folder.path(), ".dat", folder.file("arch.dat")), folder.file("arch.dat"));
}

TEST(ArchiveNameRulesTest, ExtensionsFollowTheBoxAndTheDialogFilter)
{
    // The existing extension is replaced whatever its case. A dot in a folder name is not taken as
    // an extension.
    EXPECT_EQ(WithExtension("/d/A/arch3.dat", ".exe"), "/d/A/arch3.exe");
    EXPECT_EQ(WithExtension("/d/A/arch3.EXE", ".dat"), "/d/A/arch3.dat");
    EXPECT_EQ(WithExtension("/d/a.b/arch", ".exe"), "/d/a.b/arch.exe");
    EXPECT_TRUE(HasExtension("/d/ARCH.Exe", ".exe"));
    EXPECT_FALSE(HasExtension("/d.exe/arch", ".exe"));

    // The filter extension is appended unless already present, case-insensitively. A different
    // extension stays and gets the filter's added after it, and AllFiles leaves the name
    // unchanged.
    EXPECT_EQ(WithFilterExtension("/d/a", ArchiveFilter::Standard), "/d/a.dat");
    EXPECT_EQ(WithFilterExtension("/d/a.DAT", ArchiveFilter::Standard), "/d/a.DAT");
    EXPECT_EQ(WithFilterExtension("/d/a.exe", ArchiveFilter::Standard), "/d/a.exe.dat");
    EXPECT_EQ(WithFilterExtension("/d/a.dat", ArchiveFilter::SelfDecrypting), "/d/a.dat.exe");
    EXPECT_EQ(WithFilterExtension("/d/a.bin", ArchiveFilter::AllFiles), "/d/a.bin");
}

} // namespace
} // namespace zorv
