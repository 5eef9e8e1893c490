#include "archive/VolumeNames.h"

namespace zorv {

std::string VolumeName(const std::string& baseName, std::int64_t index)
{
    if (index == 0)
        return baseName;
    return baseName + std::to_string(index);
}

std::string TemporaryVolumeName(const std::string& volumeName)
{
    const std::size_t slash = volumeName.find_last_of('/');
    if (slash == std::string::npos)
        return "~" + volumeName;
    return volumeName.substr(0, slash + 1) + "~" + volumeName.substr(slash + 1);
}

VolumePosition LocateOffset(std::int64_t offset, std::int64_t volumeSize)
{
    return {offset / volumeSize, offset % volumeSize};
}

} // namespace zorv
