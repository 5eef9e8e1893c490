/*
 * Sizes and checks an archive write before anything is written. WriteTotalsOf splits the list's
 * byte counters by entry state, and ArchiveSizeEstimate turns those totals and the written entries
 * into an upper bound. CheckArchiveDrive compares that bound with the target drive's file-size
 * limit and its free space, stopping at the first warning that is not passed. WriteProgressTotal
 * and WriteProgressHeadline set up the progress display. Each warning goes through ignoredTwice,
 * so going on needs an explicit Ignore.
 */
#include "archive/write/ArchiveWriteEstimate.h"

#include "archive/ArchiveConstants.h"
#include "archive/write/NameRecordSource.h"
#include "interaction/Interaction.h"
#include "interaction/SizeText.h"
#include "list/EntryList.h"
#include "list/ListCounters.h"

namespace zorv {

namespace {

// Added once at the end, on top of every per-entry allowance.
constexpr std::int64_t kEstimateReserve = 50'000;
// Allowance for each written folder's record among the entries, apart from its name record.
constexpr std::int64_t kFolderRecordEstimate = 32;
constexpr std::int64_t kFileRecordEstimate = 44;
// The warning offers Ok, Break and Ignore; its confirmation swaps Ok for Cancel, so only Ignore on
// both goes on.
constexpr int kWarningButtons = kButtonOk | kButtonBreak | kButtonIgnore;
constexpr int kConfirmButtons = kButtonCancel | kButtonBreak | kButtonIgnore;

// A warning and, after Ignore, its confirmation: true only when both are answered Ignore.
bool ignoredTwice(Interaction& interaction, const std::string& warning, MessageKind kind,
                  const std::string& confirmation)
{
    if (interaction.ShowMessageBox(warning, kWarningButtons, kind) != kButtonIgnore)
        return false;
    // An empty confirmation, as for the little-space caution, means one Ignore is enough.
    if (confirmation.empty())
        return true;
    return interaction.ShowMessageBox(confirmation, kConfirmButtons, MessageKind::Error) == kButtonIgnore;
}

} // namespace

ArchiveWriteTotals WriteTotalsOf(const EntryList& list, bool update)
{
    const ListCounters counters = Recount(list);
    ArchiveWriteTotals totals;
    // On creation only selected bytes count; kept and overwritten stay zero.
    totals.added = counters.bytes[kStateSelected];
    if (update) {
        totals.kept = counters.bytes[kStateNone];
        totals.overwritten = counters.bytes[kStateOverwrite];
    }
    return totals;
}

std::int64_t ArchiveSizeEstimate(const EntryList& list, const ArchiveWriteTotals& totals, bool selfDecrypting)
{
    // Example: kept 1,000, overwritten 0 and added 2,000 start the estimate at 3,000 plus
    // kHeaderSpace.
    std::int64_t estimate = totals.kept + totals.overwritten + totals.added + static_cast<std::int64_t>(kHeaderSpace);
    std::int64_t names = 0;
    for (const SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        // Entries IsWrittenEntry rejects add neither a name record nor a record allowance.
        if (!IsWrittenEntry(*entry))
            continue;
        names += static_cast<std::int64_t>(entry->path().size() + kNameRecordOverhead);
        estimate += isFolderKind(entry->kind()) ? kFolderRecordEstimate : kFileRecordEstimate;
    }
    // Each of the two name-block copies holds every name record plus one unit overhead. Three
    // written entries with 40 path bytes in all add 2 × (40 + 3 × kNameRecordOverhead +
    // kUnitOverhead).
    estimate += 2 * (names + kUnitOverhead);
    if (selfDecrypting)
        estimate += kStubLength;
    return estimate + kEstimateReserve;
}

bool CheckArchiveDrive(Interaction& interaction, const DriveQueries& drives, const std::string& archiveName,
                       std::int64_t volumeSize, std::int64_t estimate, bool update)
{
    const Result<DriveInfo> drive = drives.driveInfo(archiveName);
    // With no drive information, or on a remote drive, no check is made and the write goes on.
    if (!drive || drive->isRemote())
        return true;
    const std::string on = "On drive " + drive->mountPoint + ":";
    const std::string& fs = drive->fileSystemName;
    const std::int64_t limit = FileSizeLimit(fs);
    // A negative limit means none is known. The warning needs both the estimate and the volume
    // size above the limit, so a volume size at or under the limit passes even with a larger
    // estimate.
    if (limit >= 0 && estimate > limit && volumeSize > limit) {
        const std::string limitText = SizeText(limit);
        if (!ignoredTwice(interaction,
                          on + " a file larger than " + limitText +
                              " cannot be created because file system on this "
                              "drive is " +
                              fs +
                              ". Create archive on different drive (e.g. with NTFS file system) "
                              "or set maximum file size of the archive not higher than " +
                              limitText,
                          MessageKind::Error,
                          "You chose to continue even though file system on drive " + drive->mountPoint +
                              ": will not allow to create a single file of size " + SizeText(volumeSize) +
                              ". Continue only if you are sure that the system reported a wrong file system " + fs +
                              " on drive " + drive->mountPoint + ":"))
            return false;
    }

    const Result<std::int64_t> free = drives.freeSpace(archiveName);
    // When free space is unknown, only the limit check above has been made.
    if (!free)
        return true;
    const std::int64_t spare = *free - estimate;
    const bool removable = drive->isRemovableOrOptical();
    const std::string advice = update ? "Free space on this drive or copy archive to different drive and then update"
                                      : "Free space on this drive or create archive on different drive";
    // Free space at or under the estimate gets the error pair, and the checks end here.
    if (*free <= estimate) {
        return ignoredTwice(interaction,
                            "Not enough free space on drive " + drive->mountPoint + ":. To " +
                                (update ? "update" : "create") + " archive, " + SizeText(estimate) +
                                " is required and only " + SizeText(*free) + " is available. " + advice,
                            MessageKind::Error,
                            "You chose to continue even though not enough free disk space is reported. Continue only "
                            "if you are sure that the system reported a wrong amount of free space. " +
                                on + " at least " + SizeText(estimate) + " of free space is required");
    }
    const std::string remaining = std::string(update ? "During updating" : "After creating archive") + " only " +
                                  SizeText(spare) + " of free space will remain, which ";
    // The low and little levels apply only to drives that are not removable or optical. kLowSpare
    // is tested first, so a spare below it gets the error pair whatever kLittleSpare is.
    if (!removable && spare < kLowSpare) {
        return ignoredTwice(interaction,
                            "Not enough free space on drive " + drive->mountPoint + ":. " + remaining +
                                "could disturb the operating system. " + advice,
                            MessageKind::Error,
                            "You chose to continue even though the system reports low amount of free disk space");
    }
    if (!removable && spare < kLittleSpare) {
        const std::string littleAdvice =
            update ? "We recommend to free space on this drive or copy archive to different drive and then update"
                   : "We recommend to free space on this drive or create archive on different drive";
        return ignoredTwice(interaction,
                            "Little free space on drive " + drive->mountPoint + ":. " + remaining +
                                "might disturb the operating system. " + littleAdvice,
                            MessageKind::Caution, {});
    }
    return true;
}

std::int64_t WriteProgressTotal(const ArchiveWriteTotals& totals, bool update, bool compressed,
                                std::uint16_t wipeRounds)
{
    // On update, overwritten files are read from disk as well; on creation only added files are.
    const std::int64_t fromDisk = update ? totals.overwritten + totals.added : totals.added;
    const std::int64_t kept = update ? totals.kept : 0;
    // Example: an update with kept 100, overwritten 50, added 150, compressed and 3 wipe rounds
    // gives 100 + 2 × 200 + 3 × 200 = 1,100.
    return kept + (compressed ? 2 : 1) * fromDisk + static_cast<std::int64_t>(wipeRounds) * fromDisk;
}

std::string WriteProgressHeadline(bool update, bool compressed)
{
    if (update)
        return "Updating archive";
    return compressed ? "Compression and encryption of files" : "Encryption of files";
}

} // namespace zorv
