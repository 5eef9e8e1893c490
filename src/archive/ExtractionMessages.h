#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "archive/FileRecordDecryption.h"
#include "archive/VolumeSet.h"

namespace zorv {

// The texts extraction shows, in one place. The pieces between the names are fixed;
// "drive" names the mount point that holds a path, where other systems have a letter.
namespace extraction_text {

// Both header copies failed; result is what VolumeOpen reported (1, 2, 3, 5 or 9), damage
// what it found impossible (result 5).
std::string headerFailed(VolumeOpenResult result, const std::string& archive, const HeaderDamage& damage);
std::string locationNotCreated(const std::string& location);
std::string folderNotCreated(const std::string& target);
std::string seekFailed(const std::string& archive);

std::string folderAttributesUnreadable(const std::string& storedPath);
std::string folderAttributesMac(const std::string& storedPath);
std::string folderAttributesNotSet(const std::string& target);

// Targets that extraction refuses to write.
std::string pathLeavesFolder(const std::string& storedPath, bool folder);
std::string pathNotAbsolute(const std::string& storedPath, bool folder);
std::string linkInTheWay(const std::string& link, const std::string& target, bool folder);

// Partial files of an extraction that did not end cleanly, deleted from a target folder.
std::string stalePartialFilesRemoved(const std::string& folder, std::size_t count);

std::string folderInTheWay(const std::string& target);
std::string fileExists(const std::string& target);
std::string sizeLimit(const std::string& drive, const std::string& target, std::int64_t size,
                      const std::string& fileSystem, std::int64_t limit);
std::string sizeLimitConfirm(const std::string& drive, std::int64_t limit, const std::string& fileSystem);
std::string noFreeSpace(const std::string& drive, const std::string& target, std::int64_t required,
                        std::int64_t available);
std::string noFreeSpaceConfirm(const std::string& drive, std::int64_t required);
std::string lowFreeSpace(const std::string& drive, const std::string& target, std::int64_t spare);
std::string lowFreeSpaceConfirm();
std::string littleFreeSpace(const std::string& drive, const std::string& target, std::int64_t spare);

std::string fileNotCreated(const std::string& target);
// The question after Decrypt file failed with result (1 to 5).
std::string decryptionFailed(DecryptFileResult result, const std::string& storedPath, const std::string& target,
                             const std::string& archive);
std::string fileTimeNotSet(const std::string& target);
std::string fileAttributesNotSet(const std::string& target);

std::string abortedOn(const std::string& target, bool writing);
inline constexpr const char* kFinishedWithErrors = "Decryption proceeded with errors but was finished";
inline constexpr const char* kAbortedWithErrors = "Decryption proceeded with errors and was aborted";
inline constexpr const char* kSuccess = "MAC: OK - Decryption finished successfully";

inline constexpr const char* kTitleCompressed = "Decryption and decompression of files";
inline constexpr const char* kTitle = "Decryption of files";
inline constexpr const char* kOpeningArchive = "Opening archive";
inline constexpr const char* kRecreatingFolders = "Recreating folder structure";
inline constexpr const char* kVerifyingFolders = "Decryption of folder structure";
inline constexpr const char* kNoBufferB = "Memory allocation error. Decryption with decompression cannot proceed";

} // namespace extraction_text

} // namespace zorv
