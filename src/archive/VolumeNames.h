#pragma once

#include <cstdint>
#include <string>

namespace zorv {

// Volume 0 is the main file itself; volume n (n >= 1) is its name with the decimal
// number appended: "ARCH1.DAT", "ARCH1.DAT1", "ARCH1.DAT2", ...
std::string VolumeName(const std::string& baseName, std::int64_t index);

// The temporary name of a volume during an update: "~" in front of the file name, in
// the same folder ("/a/ARCH1.DAT1" becomes "/a/~ARCH1.DAT1").
std::string TemporaryVolumeName(const std::string& volumeName);

// The volume that holds archive offset x, and the position inside it, for volume size V.
struct VolumePosition {
    std::int64_t volume = 0;
    std::int64_t position = 0;
};
VolumePosition LocateOffset(std::int64_t offset, std::int64_t volumeSize);

} // namespace zorv
