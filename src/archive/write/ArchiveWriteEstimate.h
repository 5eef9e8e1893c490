#pragma once

#include <cstdint>
#include <string>

#include "archive/ExtractionDiskChecks.h"

namespace zorv {

class EntryList;
class Interaction;

// The byte totals of the files an archive write works on (after the folder walk).
struct ArchiveWriteTotals {
    std::int64_t kept = 0;        // update: archive files copied unchanged
    std::int64_t overwritten = 0; // update: archive files taken again from disk
    std::int64_t added = 0;       // new files (creation: every selected file)
};
ArchiveWriteTotals WriteTotalsOf(const EntryList& list, bool update);

// An upper bound of the archive's size: the files, two header copies, both name-block
// copies with a record and a record overhead per written entry, the stub, and a reserve.
std::int64_t ArchiveSizeEstimate(const EntryList& list, const ArchiveWriteTotals& totals, bool selfDecrypting);

// The checks of the target drive before anything is written: the file system's limit on
// the size of one file, then free space in three levels. Each warning goes on only when
// answered Ignore twice. No checks on a remote file system or where the system cannot
// tell. True to go on.
bool CheckArchiveDrive(Interaction& interaction, const DriveQueries& drives, const std::string& archiveName,
                       std::int64_t volumeSize, std::int64_t estimate, bool update);

// The progress total: every byte read once, twice when compressed (compressing and
// writing), and once per wipe round for the files that will be wiped.
std::int64_t WriteProgressTotal(const ArchiveWriteTotals& totals, bool update, bool compressed,
                                std::uint16_t wipeRounds);
std::string WriteProgressHeadline(bool update, bool compressed);

} // namespace zorv
