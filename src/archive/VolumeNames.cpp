/*
 * Builds volume file names and splits an archive offset into a volume number and a position within
 * it by division.
 */
#include "archive/VolumeNames.h"

#include "list/PathRelation.h"

namespace zorv {

std::string VolumeName(const std::string& baseName, std::int64_t index)
{
    if (index == 0)
        return baseName;
    return baseName + std::to_string(index);
}

std::string TemporaryVolumeName(const std::string& volumeName)
{
    const std::string_view folder = EnclosingFolderOf(volumeName, false);
    return std::string(folder) + "~" + volumeName.substr(folder.size());
}

VolumePosition LocateOffset(std::int64_t offset, std::int64_t volumeSize)
{
    // Offset 2500 with volume size 1000 gives volume 2, position 500.
    return {offset / volumeSize, offset % volumeSize};
}

} // namespace zorv
