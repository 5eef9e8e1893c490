/*
 * Tests the packed DOS date and time held in a signed 32-bit value: the date in the upper 16 bits
 * and the time in the lower 16. Seconds are stored halved, and years run from 1980 to 2107. It
 * covers packing and unpacking, refusal of impossible dates, conversion to and from time_t in
 * local time, agreement with mktime across zone changes, and reading and setting the times of
 * files and folders. Every failure is either kNoDosDateTime or an errc result.
 */
#include "platform/DosDateTime.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "platform/File.h"

namespace zorv {
namespace {

using test::ScopedEnvironment;
using test::TemporaryFolder;

struct PackCase {
    DosDateTimeFields fields;
    // For example, 2107-12-31 23:59:58 gives a date of 127<<9 | 12<<5 | 31 = 0xFF9F and a time of
    // 23<<11 | 59<<5 | 29 = 0xBF7D.
    std::uint32_t packed; // as the bits are stored
};

// The year field reaches bit 31 at 2044, because (2044-1980)<<9 = 0x8000, so the signed packed
// value turns negative from then on.
const PackCase kPackCases[] = {
    {{1980, 1, 1, 0, 0, 0}, 0x00210000u},      // the first moment there is
    {{2107, 12, 31, 23, 59, 58}, 0xFF9FBF7Du}, // the last one
    {{2107, 12, 31, 23, 59, 59}, 0xFF9FBF7Du}, // odd seconds fall to the even one before
    {{2000, 2, 29, 12, 30, 1}, 0x285D63C0u},   // a leap day
    {{2024, 7, 15, 8, 5, 42}, 0x58EF40B5u},    {{2043, 12, 31, 23, 59, 58}, 0x7F9FBF7Du}, // the last positive value
    {{2044, 1, 1, 0, 0, 0}, 0x80210000u},                                                 // and the first negative one
};

TEST(DosDateTime, PacksFieldsIntoDateAndTimeHalves)
{
    for (const PackCase& c : kPackCases) {
        // Compared as unsigned, because rows from 2044 onward pack to negative int32 values.
        EXPECT_EQ(static_cast<std::uint32_t>(packDosDateTime(c.fields)), c.packed) << c.fields.year;
    }
}

TEST(DosDateTime, UnpacksWhatWasPacked)
{
    for (const PackCase& c : kPackCases) {
        const std::optional<DosDateTimeFields> fields = unpackDosDateTime(static_cast<std::int32_t>(c.packed));
        ASSERT_TRUE(fields) << std::hex << c.packed;
        DosDateTimeFields expected = c.fields;
        // Unpacking returns even seconds only: 59 comes back as 58 and 1 as 0.
        expected.second -= expected.second % 2;
        EXPECT_EQ(*fields, expected) << std::hex << c.packed;
    }
}

TEST(DosDateTime, RefusesDatesOutsideTheRangeOrCalendar)
{
    // 2100 is not a leap year (divisible by 100 but not 400), nor is 2023. The other rows break
    // the month, day, hour, minute or second limits, including a negative hour.
    const DosDateTimeFields refused[] = {
        {1979, 12, 31, 23, 59, 58}, {2108, 1, 1, 0, 0, 0},  {2100, 2, 29, 0, 0, 0}, {2023, 2, 29, 0, 0, 0},
        {2020, 13, 1, 0, 0, 0},     {2020, 0, 1, 0, 0, 0},  {2020, 4, 31, 0, 0, 0}, {2020, 1, 0, 0, 0, 0},
        {2020, 1, 1, 24, 0, 0},     {2020, 1, 1, 0, 60, 0}, {2020, 1, 1, 0, 0, 60}, {2020, 1, 1, -1, 0, 0},
    };
    for (const DosDateTimeFields& fields : refused) {
        EXPECT_EQ(packDosDateTime(fields), kNoDosDateTime)
            << fields.year << "-" << fields.month << "-" << fields.day << " " << fields.hour << ":" << fields.minute
            << ":" << fields.second;
    }
    EXPECT_FALSE(unpackDosDateTime(kNoDosDateTime));
    EXPECT_FALSE(unpackDosDateTime(0));                                      // month 0, day 0
    EXPECT_FALSE(unpackDosDateTime(static_cast<std::int32_t>(0x0021001Eu))); // 60 seconds
    EXPECT_FALSE(unpackDosDateTime(static_cast<std::int32_t>(0x0021C000u))); // hour 24
}

TEST(DosDateTime, ConvertsMomentsInLocalTime)
{
    // POSIX rule: one hour east of UTC, with summer time from the last Sunday of March to the last
    // Sunday of October.
    const ScopedEnvironment zone("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    // 1980-01-01 00:00:00 in Central Europe is 1979-12-31 23:00:00 UTC.
    EXPECT_EQ(dosDateTimeFromTime(315529200), 0x00210000);
    // One second earlier is still 1979 in local time, so no DOS value exists.
    EXPECT_EQ(dosDateTimeFromTime(315529199), kNoDosDateTime);
    EXPECT_EQ(dosDateTimeFromTime(0), kNoDosDateTime);
    EXPECT_EQ(timeFromDosDateTime(0x00210000).value(), 315529200);
    // Summer time: 2024-07-15 08:05:43 CEST is 06:05:43 UTC; the odd second is dropped.
    EXPECT_EQ(static_cast<std::uint32_t>(dosDateTimeFromTime(1721023543)), 0x58EF40B5u);
    EXPECT_EQ(timeFromDosDateTime(static_cast<std::int32_t>(0x58EF40B5u)).value(), 1721023542);
    // The kNoDosDateTime marker itself cannot be converted and yields invalid_argument.
    EXPECT_EQ(timeFromDosDateTime(kNoDosDateTime).error(), std::errc::invalid_argument);
}

// What mktime makes of the fields, with the zone's own rules for skipped and repeated hours.
std::time_t mktimeOf(const DosDateTimeFields& f)
{
    struct tm local {};
    local.tm_year = f.year - 1900;
    local.tm_mon = f.month - 1;
    local.tm_mday = f.day;
    local.tm_hour = f.hour;
    local.tm_min = f.minute;
    local.tm_sec = f.second;
    // With -1, mktime decides from the zone's rules whether summer time applies.
    local.tm_isdst = -1;
    return ::mktime(&local);
}

TEST(DosDateTime, ConvertsLocalFieldsAsMktimeDoesAcrossZoneChanges)
{
    struct Zone {
        const char* tz;
        int firstMonth; // the days swept: the changes of offset lie in them
        int secondMonth;
    };
    // The zones cover a change at 03:00, a southern summer across the new year, a half-hour offset
    // and a change at midnight, with UTC as a control.
    const Zone zones[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 3, 10},
        {"EST5EDT,M3.2.0,M11.1.0", 3, 11},
        {"NZST-12NZDT,M9.5.0,M4.1.0/3", 4, 9},             // summer across the new year
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0", 4, 10},   // half an hour of summer time
        {"<-0230>2:30<-0130>,M3.5.0/-1,M10.5.0/0", 3, 10}, // a change at the turn of the day
        {"UTC0", 1, 7},
    };
    for (const Zone& zone : zones) {
        const ScopedEnvironment tz("TZ", zone.tz);
        // The years take in both ends of the range and the turn to negative values at 2044.
        for (const int year : {1980, 2024, 2043, 2044, 2107}) {
            for (const int month : {zone.firstMonth, zone.secondMonth}) {
                // Days stop at 28 so every swept month has them all.
                for (int day = 1; day <= 28; ++day) {
                    // Half-hour steps with second 58, which packs exactly, so both sides get the
                    // same fields, skipped and repeated hours included.
                    for (int minutes = 0; minutes < 24 * 60; minutes += 30) {
                        const DosDateTimeFields f{year, month, day, minutes / 60, minutes % 60, 58};
                        const Result<std::time_t> time = timeFromDosDateTime(packDosDateTime(f));
                        ASSERT_TRUE(time);
                        ASSERT_EQ(*time, mktimeOf(f)) << zone.tz << " " << year << "-" << month << "-" << day << " "
                                                      << minutes / 60 << ":" << minutes % 60;
                    }
                }
            }
        }
    }
}

TEST(DosDateTime, ReadsAndSetsTimesOfFilesAndFolders)
{
    TemporaryFolder folder;
    const std::string file = folder.writeFile("dated", "x");
    const std::string subfolder = folder.file("sub");
    ASSERT_EQ(::mkdir(subfolder.c_str(), 0755), 0);
    // 2001-09-09 01:46:40; any even-second moment in range would do.
    const std::int32_t packed = packDosDateTime({2001, 9, 9, 1, 46, 40});

    // The same calls must work on a folder as on a plain file.
    for (const std::string& path : {file, subfolder}) {
        // The set call returns an error code, so false means success.
        ASSERT_FALSE(setDosDateTime(path, packed)) << path;
        EXPECT_EQ(readDosDateTime(path).value(), packed) << path;
        struct stat status {};
        ASSERT_EQ(::stat(path.c_str(), &status), 0);
        // The stored modification time equals the packed value's local-time conversion.
        EXPECT_EQ(status.st_mtim.tv_sec, timeFromDosDateTime(packed).value());
    }

    File handle;
    // The File handle path sets the time on an open descriptor; the change is read back after
    // close.
    ASSERT_FALSE(handle.open(file, OpenMode::ReadWrite));
    const std::int32_t later = packDosDateTime({2107, 12, 31, 23, 59, 58});
    ASSERT_FALSE(handle.setDosDateTime(later));
    EXPECT_FALSE(handle.close());
    EXPECT_EQ(readDosDateTime(file).value(), later);

    // Refuses the marker rather than setting some time from it.
    EXPECT_EQ(setDosDateTime(file, kNoDosDateTime), std::errc::invalid_argument);
    EXPECT_EQ(readDosDateTime(folder.file("missing")).error(), std::errc::no_such_file_or_directory);
}

TEST(DosDateTime, ReportsTimesOutsideTheYearsAsNone)
{
    TemporaryFolder folder;
    const std::string file = folder.writeFile("old", "x");
    // UTIME_OMIT leaves the access time alone. 86400*365 seconds after the epoch is 1971-01-01
    // UTC, before the DOS range.
    const struct timespec times[2] = {{0, UTIME_OMIT}, {86400 * 365, 0}}; // 1971
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    const Result<std::int32_t> packed = readDosDateTime(file);
    // Reading succeeds; a time outside the years is reported as the marker, not as an error.
    ASSERT_TRUE(packed);
    EXPECT_EQ(*packed, kNoDosDateTime);
}

} // namespace
} // namespace zorv
