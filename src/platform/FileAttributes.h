#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/Result.h"

namespace zorv {

// File attributes as bits, with this system's meaning of each:
//   read-only  the owner has no write permission
//   hidden     the name begins with "."
//   system     never set here
//   directory  the path is a folder
//   archive    the path is a regular file
inline constexpr std::int32_t kAttributeReadOnly = 1;
inline constexpr std::int32_t kAttributeHidden = 2;
inline constexpr std::int32_t kAttributeSystem = 4;
inline constexpr std::int32_t kAttributeDirectory = 16;
inline constexpr std::int32_t kAttributeArchive = 32;
// The attributes that stand in the way of overwriting, renaming or deleting a file.
inline constexpr std::int32_t kProtectiveAttributes = kAttributeReadOnly | kAttributeHidden | kAttributeSystem;

// The attributes of a file or folder; a link is followed, but "hidden" comes from the
// name as given.
Result<std::int32_t> readAttributes(const std::string& path);
// What stands at a path, a link at its end not followed: a symbolic link (whose own
// attributes mean nothing here), or else the attributes readAttributes gives. One look at
// the path for a caller that treats links apart and needs the attributes of anything else.
struct PathAttributes {
    bool link = false;
    std::int32_t attributes = 0;
};
// The name is relative to an open folder (FolderPlace::descriptor(), or AT_FDCWD for a path).
Result<PathAttributes> readPathAttributesIn(int folder, const std::string& name);
// The attributes readAttributes gives for a path whose stat() reports this st_mode.
std::int32_t attributesFromMode(std::string_view path, std::uint32_t mode);

// Applies attributes as far as this system has them: with read-only every write
// permission is removed, without it the owner gets write permission back. The other
// bits have nothing to change (hidden lives in the name, archive and directory follow
// the kind of path). On a folder read-only is ignored and the owner keeps or gets write
// permission: a read-only folder still takes new files where such attributes come from.
std::error_code setAttributes(const std::string& path, std::int32_t attributes);
// The same for a path whose st_mode is known (a file this program has just written, from
// its open): nothing is asked of the system, and nothing is done when the permissions
// already give the attributes.
std::error_code setAttributes(const std::string& path, std::int32_t attributes, std::uint32_t knownMode);

// Neither setter changes anything through a symbolic link: the link itself needs no
// permission to be renamed or deleted, and its target is not the caller's file.

// What finished archive volumes and key files get: read-only plus archive.
std::error_code setReadOnlyArchive(const std::string& path);
// Gives execute permission to whoever may read the file (a self-decrypting archive is a
// program). Not part of the fault seam: it never decides what an operation does.
std::error_code makeRunnable(const std::string& path);

// Before a file is overwritten, renamed or deleted: when it is read-only the owner gets
// write permission back; a file without protective attributes is left untouched.
std::error_code clearProtectiveAttributes(const std::string& path);

} // namespace zorv
