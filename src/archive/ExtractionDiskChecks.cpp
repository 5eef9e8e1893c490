/*
 * Asks about the drive before each file is written: driveOf looks up and caches the drive of the
 * target's folder, check tests the file system's size limit and then the free space, and
 * passesQuietly tells whether check would go on without asking. driveOf must run before freeBytes,
 * because freeBytes asks about the folder that driveOf last stored. Free space is asked of the
 * system once per folder and then counted down by each file let through. To-All answers are kept
 * in the object's flags, so one object's answers hold only for as long as it is used.
 */
#include "archive/ExtractionDiskChecks.h"

#include <algorithm>

#include "archive/ExtractionMessages.h"
#include "list/PathRelation.h"

namespace zorv {

namespace {

// What a file takes from the free space at most beyond its size: its last block rounded up,
// and a block of the file system's own records.
constexpr std::int64_t kBlockCharge = 4'096;

// Every question here offers the same buttons: Yes skips the file, No writes it anyway, the to-All
// forms remember the answer, and Break stops the run.
constexpr int kFiveButtons = kButtonYes | kButtonNo | kButtonYesToAll | kButtonNoToAll | kButtonBreak;

} // namespace

// Fills in the device query too, so folders on one file system share one drive lookup.
DriveQueries SystemDriveQueries()
{
    return {[](const std::string& path) { return driveInfo(path); },
            [](const std::string& path) { return freeSpace(path); },
            [](const std::string& path) { return fileSystemDevice(path); }};
}

// Only FAT names have a limit; any other name, including an empty one, gives -1, and
// checkSizeLimit then always proceeds.
std::int64_t FileSizeLimit(const std::string& fileSystemName)
{
    if (fileSystemName == "FAT" || fileSystemName == "FAT16")
        return kFatLimit;
    if (fileSystemName == "FAT32")
        return kFat32Limit;
    return -1;
}

ExtractionDiskChecks::ExtractionDiskChecks(Interaction& interaction, DriveQueries queries)
    : m_interaction(interaction), m_queries(std::move(queries))
{
}

// Returns a reference to the cached m_drive, which the next call may overwrite. The same folder
// returns at once; a new folder on the same known device keeps the cached drive but stores the new
// folder, so its next file takes the fast path.
const ExtractionDiskChecks::Drive& ExtractionDiskChecks::driveOf(const std::string& target)
{
    // Files of one folder lie on one drive, and so do folders of one file system: the
    // mount table is read again only for a folder on another device (or of unknown device).
    const std::string folder(EnclosingFolderOf(target, false));
    if (m_haveDrive && folder == m_driveFolder)
        return m_drive;
    const Result<std::uint64_t> device = m_queries.device
                                             ? m_queries.device(folder)
                                             : Result<std::uint64_t>(std::make_error_code(std::errc::not_supported));
    m_driveFolder = folder;
    // When the device cannot be told, the drive is looked up again even if it is the same one.
    if (m_haveDrive && device && m_haveDriveDevice && *device == m_driveDevice)
        return m_drive;
    m_haveDrive = true;
    m_haveDriveDevice = static_cast<bool>(device);
    m_driveDevice = device ? *device : 0;
    m_drive = Drive{};
    Result<DriveInfo> info = m_queries.driveInfo(target);
    // A failed lookup or a remote drive leaves checked false, so check and passesQuietly let the
    // file through without asking.
    if (!info || info->isRemote())
        return m_drive;
    m_drive.checked = true;
    m_drive.info = std::move(info).value();
    m_drive.limit = FileSizeLimit(m_drive.info.fileSystemName);
    return m_drive;
}

// The size limit is asked first, so a file that is skipped for size never gets a space question.
// Only a Proceed is charged, by size minus existingSize: replacing 3,000 bytes with 10,000 charges
// 7,000, which is rounded up to 8,192 plus 4,096, giving 12,288.
CheckAnswer ExtractionDiskChecks::check(const std::string& target, std::int64_t size, std::int64_t existingSize)
{
    const Drive& drive = driveOf(target);
    if (!drive.checked)
        return CheckAnswer::Proceed;
    const CheckAnswer limit = checkSizeLimit(drive, target, size);
    if (limit != CheckAnswer::Proceed)
        return limit;
    const CheckAnswer answer = checkFreeSpace(drive, target, size, existingSize);
    if (answer == CheckAnswer::Proceed)
        chargeWritten(size - existingSize);
    return answer;
}

// Example: with 200,000,000 bytes cached and 100,000,000 required, 200,000,000 - 50,000 -
// 100,000,000 leaves at least kLittleSpare, so the cached figure is used. With less left, the
// system is asked again.
Result<std::int64_t> ExtractionDiskChecks::freeBytes(const std::string& target, std::int64_t required)
{
    // The file is not there yet, its folder is: asking the folder spares the search for it.
    // The system is asked once per folder, and again whenever the count made since comes
    // near a warning, so that every question rests on the system's own figure.
    const std::string& folder = m_driveFolder.empty() ? target : m_driveFolder;
    if (m_haveFree && folder == m_freeFolder && m_free - kFreeSpaceReserve - required >= kLittleSpare)
        return m_free;
    Result<std::int64_t> free = m_queries.freeSpace(folder);
    // On failure m_free is 0 and m_haveFree is false, so chargeWritten does nothing until a later
    // query succeeds.
    m_haveFree = static_cast<bool>(free);
    m_freeFolder = folder;
    m_free = free ? *free : 0;
    return free;
}

void ExtractionDiskChecks::chargeWritten(std::int64_t required)
{
    // Example: 1 byte charges 4,096 + 4,096 = 8,192. A zero or negative amount, such as a smaller
    // file replacing a bigger one, charges nothing.
    if (m_haveFree && required > 0)
        m_free -= (required + kBlockCharge - 1) / kBlockCharge * kBlockCharge + kBlockCharge;
}

// A No is confirmed by a second question, and the answer to that question decides: Yes there still
// skips the file. Any answer that is not listed breaks the run.
CheckAnswer ExtractionDiskChecks::checkSizeLimit(const Drive& drive, const std::string& target, std::int64_t size)
{
    if (drive.limit < 0 || size <= drive.limit || m_writeAllOversized)
        return CheckAnswer::Proceed;
    if (m_skipAllOversized)
        return CheckAnswer::Skip;
    const std::string& mount = drive.info.mountPoint;
    const std::string& fileSystem = drive.info.fileSystemName;
    int answer = m_interaction.ShowMessageBox(extraction_text::sizeLimit(mount, target, size, fileSystem, drive.limit),
                                              kFiveButtons, MessageKind::Error);
    if (answer == kButtonNo || answer == kButtonNoToAll) {
        answer = m_interaction.ShowMessageBox(extraction_text::sizeLimitConfirm(mount, drive.limit, fileSystem),
                                              kFiveButtons, MessageKind::Error);
    }
    switch (answer) {
    case kButtonNo:
        return CheckAnswer::Proceed;
    case kButtonNoToAll:
        m_writeAllOversized = true;
        return CheckAnswer::Proceed;
    case kButtonYesToAll:
        m_skipAllOversized = true;
        return CheckAnswer::Skip;
    case kButtonYes:
        return CheckAnswer::Skip;
    default:
        return CheckAnswer::Break;
    }
}

// Any answer other than the four listed, such as Break, ends the run.
CheckAnswer ExtractionDiskChecks::spaceAnswer(int answer, Level level)
{
    switch (answer) {
    case kButtonNo:
        return CheckAnswer::Proceed;
    case kButtonNoToAll:
        m_proceedAll[level] = true;
        return CheckAnswer::Proceed;
    case kButtonYesToAll:
        m_skipAll[level] = true;
        return CheckAnswer::Skip;
    case kButtonYes:
        return CheckAnswer::Skip;
    default:
        return CheckAnswer::Break;
    }
}

// The reserve is taken off first, floored at 0. Example: 30,050,000 free and 25,000,000 required
// leave 5,000,000 spare, which is low space on a fixed drive. Low and little space are reported
// only for fixed drives; other kinds warn only when there is no space.
std::optional<ExtractionDiskChecks::Level> ExtractionDiskChecks::levelOf(const Drive& drive, std::int64_t free,
                                                                         std::int64_t required)
{
    const std::int64_t spare = std::max<std::int64_t>(free - kFreeSpaceReserve, 0) - required;
    const bool fixed = drive.info.kind == DriveKind::Fixed;
    if (spare <= 0)
        return kNoSpace;
    if (spare < kLowSpare && fixed)
        return kLowSpace;
    if (spare < kLittleSpare && fixed)
        return kLittleSpace;
    return std::nullopt;
}

// Checks what check would do with existingSize 0, but asks nothing. An oversized file without
// write-all, an unreadable free figure aside, or a level not covered by a proceed answer returns
// false and charges nothing. A skip-all that applies also returns false, because check would skip
// the file rather than go on.
bool ExtractionDiskChecks::passesQuietly(const std::string& target, std::int64_t size)
{
    const Drive& drive = driveOf(target);
    if (!drive.checked)
        return true;
    if (drive.limit >= 0 && size > drive.limit && !m_writeAllOversized)
        return false;
    const Result<std::int64_t> free = freeBytes(target, size);
    if (!free)
        return true;
    if (const std::optional<Level> level = levelOf(drive, *free, size)) {
        // Silent only where a No to All answer covers the level and no Yes to All does.
        for (int k = *level; k < kLevelCount; ++k) {
            if (m_skipAll[k])
                return false;
        }
        bool proceed = false;
        for (int k = 0; k <= *level; ++k)
            proceed = proceed || m_proceedAll[k];
        if (!proceed)
            return false;
    }
    chargeWritten(size);
    return true;
}

CheckAnswer ExtractionDiskChecks::checkFreeSpace(const Drive& drive, const std::string& target, std::int64_t size,
                                                 std::int64_t existingSize)
{
    // required is negative when a larger file is replaced; the spare then grows, and usually no
    // level is met.
    const std::int64_t required = size - existingSize;
    const Result<std::int64_t> free = freeBytes(target, required);
    if (!free)
        return CheckAnswer::Proceed; // nothing known to warn about
    // available is what the messages report; spare can be negative only at the no-space level.
    const std::int64_t available = std::max<std::int64_t>(*free - kFreeSpaceReserve, 0);
    const std::int64_t spare = available - required;
    const std::optional<Level> found = levelOf(drive, *free, required);
    if (!found)
        return CheckAnswer::Proceed;
    const Level level = *found;

    // Yes to All at a level covers it and every more severe one; No to All covers it and
    // every milder one. A skip answer wins where both apply.
    for (int k = level; k < kLevelCount; ++k) {
        if (m_skipAll[k])
            return CheckAnswer::Skip;
    }
    for (int k = 0; k <= level; ++k) {
        if (m_proceedAll[k])
            return CheckAnswer::Proceed;
    }

    const std::string& mount = drive.info.mountPoint;
    // No space and low space confirm a No with a second question, whose answer decides. Little
    // space is a single Caution question.
    switch (level) {
    case kNoSpace: {
        int answer = m_interaction.ShowMessageBox(extraction_text::noFreeSpace(mount, target, required, available),
                                                  kFiveButtons, MessageKind::Error);
        if (answer == kButtonNo || answer == kButtonNoToAll) {
            answer = m_interaction.ShowMessageBox(extraction_text::noFreeSpaceConfirm(mount, required), kFiveButtons,
                                                  MessageKind::Error);
        }
        return spaceAnswer(answer, level);
    }
    case kLowSpace: {
        int answer = m_interaction.ShowMessageBox(extraction_text::lowFreeSpace(mount, target, spare), kFiveButtons,
                                                  MessageKind::Error);
        if (answer == kButtonNo || answer == kButtonNoToAll)
            answer =
                m_interaction.ShowMessageBox(extraction_text::lowFreeSpaceConfirm(), kFiveButtons, MessageKind::Error);
        return spaceAnswer(answer, level);
    }
    default:
        return spaceAnswer(m_interaction.ShowMessageBox(extraction_text::littleFreeSpace(mount, target, spare),
                                                        kFiveButtons, MessageKind::Caution),
                           level);
    }
}

} // namespace zorv
