/*
 * Turns what the open archive's state records into the texts of the information window, without
 * reading any file.
 */
#include "archive/ArchiveInformation.h"

#include "archive/OpenArchiveState.h"
#include "archive/VolumeNames.h"
#include "interaction/SizeText.h"

namespace zorv {

std::string ExactSizeText(std::int64_t bytes)
{
    // A negative count means the size was not measured and shows as "--".
    if (bytes < 0)
        return "--";
    return SizeText(bytes) + "  (" + std::to_string(bytes) + " bytes)";
}

ArchiveInformation DescribeArchive(const OpenArchiveState& archive, bool justCreated)
{
    ArchiveInformation info;
    info.caption = justCreated ? " Information about created archive" : " Information about open archive";
    info.nameLabel = justCreated ? "File of created archive:" : "File of open archive:";
    info.name = archive.name;
    info.type = archive.selfDecrypting ? "Self-decrypting" : "Standard";
    info.count = std::to_string(archive.volumeCount);
    // Volume 0 carries the archive's own name. For a count of 3, the label reads "*1... *2" and
    // the list holds VolumeName(name, 1) and VolumeName(name, 2). A single volume leaves the list
    // empty and disabled.
    if (archive.volumeCount >= 2) {
        info.volumesLabel = "Remaining files of the archive (*1... *" + std::to_string(archive.volumeCount - 1) + "):";
        info.volumesEnabled = true;
        for (std::int32_t n = 1; n < archive.volumeCount; ++n)
            info.volumes.push_back(VolumeName(archive.name, n));
    } else {
        info.volumesLabel = "Remaining files of the archive:";
    }
    // A volume size at or above kNoVolumeLimit marks an archive that was not split, so the window
    // shows "No Limit".
    info.maximumSize = archive.volumeSize < kNoVolumeLimit ? ExactSizeText(archive.volumeSize) : "No Limit";
    info.totalSize = ExactSizeText(archive.totalLength);
    info.compression = archive.compressed ? "YES" : "NO";
    info.comment = archive.comment;
    return info;
}

} // namespace zorv
