#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorv {

struct OpenArchiveState;

// The fields of the archive information window, with the texts it shows. Built from
// what is known of the archive; no file is read.
struct ArchiveInformation {
    std::string caption;
    std::string nameLabel;
    std::string name;
    std::string typeLabel = "Archive type (standard / self-decrypting):";
    std::string type; // "Standard" or "Self-decrypting"
    std::string countLabel = "Number of files in the archive:";
    std::string count;
    std::string volumesLabel;
    bool volumesEnabled = false;      // the list is disabled for an archive of one volume
    std::vector<std::string> volumes; // the names of volumes 1 .. n - 1
    std::string totalSizeLabel = "Total size of the archive:";
    std::string totalSize;
    std::string maximumSizeLabel = "Maximum size of single file of the archive:";
    std::string maximumSize;
    std::string compressionLabel = "Compression:";
    std::string compression; // "YES" or "NO"
    std::string commentLabel = "Comment:";
    std::string comment;
};

inline constexpr const char* kDeletionWarning = "CAUTION - THIS ARCHIVE IS ABOUT TO BE DELETED !";
// Volume sizes from here on mean that the archive was not split.
inline constexpr std::int64_t kNoVolumeLimit = 9'000'000'000'000'000'000;

// justCreated: the window follows the writing of the archive rather than its opening.
ArchiveInformation DescribeArchive(const OpenArchiveState& archive, bool justCreated);

// A byte count as the window shows it: size text, two spaces and the exact count in
// brackets ("1.50 MB  (1500000 bytes)"); "--" for a count that was not measured.
std::string ExactSizeText(std::int64_t bytes);

} // namespace zorv
