#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "interaction/Interaction.h"
#include "platform/DriveInfo.h"
#include "platform/Result.h"

namespace zorv {

// The questions to the system that the disk checks make. Tests replace them to pretend a
// FAT drive or a nearly full disk.
struct DriveQueries {
    std::function<Result<DriveInfo>(const std::string& path)> driveInfo;
    std::function<Result<std::int64_t>(const std::string& path)> freeSpace;
    // Optional: the device of an existing folder, so that folders of one file system share
    // one drive lookup. Without it the drive is looked up for every folder.
    std::function<Result<std::uint64_t>(const std::string& path)> device = {};
};
DriveQueries SystemDriveQueries();

enum class CheckAnswer { Proceed, Skip, Break };

// Free bytes kept back for the system, and the spare amounts below which extraction warns.
inline constexpr std::int64_t kFreeSpaceReserve = 50'000;
inline constexpr std::int64_t kLowSpare = 10'000'000;
inline constexpr std::int64_t kLittleSpare = 50'000'000;
inline constexpr std::int64_t kFatLimit = 2'147'483'647;
inline constexpr std::int64_t kFat32Limit = 4'294'967'295;

// The largest file a file system can hold, or -1 when it sets no limit of its own.
std::int64_t FileSizeLimit(const std::string& fileSystemName);

// The drive checks before a file is decrypted: the file system's size limit and three
// levels of free space, each asked about with answers that can hold for the rest of the
// run. Paths on network file systems are not checked (their free space says little).
class ExtractionDiskChecks {
public:
    ExtractionDiskChecks(Interaction& interaction, DriveQueries queries);

    // A file of size bytes is to be written at target, replacing existingSize bytes (0
    // when nothing is there).
    CheckAnswer check(const std::string& target, std::int64_t size, std::int64_t existingSize);
    // True when check(target, size, 0) would go on without a question; the file is then
    // counted as check counts it. False changes nothing: check is to ask.
    bool passesQuietly(const std::string& target, std::int64_t size);

private:
    // Free-space levels, most severe first.
    enum Level { kNoSpace = 0, kLowSpace = 1, kLittleSpace = 2, kLevelCount = 3 };

    struct Drive {
        bool checked = false; // false: no drive checks (remote, or the system could not tell)
        DriveInfo info;
        std::int64_t limit = -1;
    };

    const Drive& driveOf(const std::string& target);
    CheckAnswer checkSizeLimit(const Drive& drive, const std::string& target, std::int64_t size);
    CheckAnswer checkFreeSpace(const Drive& drive, const std::string& target, std::int64_t size,
                               std::int64_t existingSize);
    // The level a file of required bytes meets with free bytes on drive; none when it fits well.
    static std::optional<Level> levelOf(const Drive& drive, std::int64_t free, std::int64_t required);
    // The free bytes of the target's folder, or an error when the system cannot tell.
    Result<std::int64_t> freeBytes(const std::string& target, std::int64_t required);
    // Counts a file about to be written against the free space known for its folder.
    void chargeWritten(std::int64_t required);
    // Yes skips, No proceeds, the to-All answers are remembered at level.
    CheckAnswer spaceAnswer(int answer, Level level);

    Interaction& m_interaction;
    DriveQueries m_queries;
    bool m_haveDrive = false;
    std::string m_driveFolder; // the folder the cached drive was looked up for
    std::uint64_t m_driveDevice = 0;
    bool m_haveDriveDevice = false;
    Drive m_drive;
    bool m_haveFree = false;
    std::string m_freeFolder; // the folder m_free was asked for
    std::int64_t m_free = 0;  // counted down by the files written there since
    bool m_skipAllOversized = false;
    bool m_writeAllOversized = false;
    std::array<bool, kLevelCount> m_skipAll{};
    std::array<bool, kLevelCount> m_proceedAll{};
};

} // namespace zorv
