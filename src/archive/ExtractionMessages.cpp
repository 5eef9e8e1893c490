/*
 * Builds the English texts that extraction shows when a step fails or needs the user's decision.
 * Each function joins fixed phrases around the archive name, stored path, target path, drive or
 * size it is given, and returns the result without keeping any state. Where a function has several
 * texts, only an enum result, a bool or a count picks one. Sizes go through SizeText, and header
 * damage details through HeaderDamageText. Texts that end in a question expect a yes/no answer,
 * while the "cannot proceed" texts report a stop.
 */
#include "archive/ExtractionMessages.h"

#include "archive/DamageMessages.h"
#include "interaction/SizeText.h"

namespace zorv::extraction_text {

// Maps the outcome of opening the volumes to a single sentence. Only Damaged uses the damage
// record; every other result ignores it.
std::string headerFailed(VolumeOpenResult result, const std::string& archive, const HeaderDamage& damage)
{
    switch (result) {
    case VolumeOpenResult::Damaged:
        // HeaderDamageText writes the damage details, and the suffix gives this case the same
        // ending as the other cases.
        return HeaderDamageText(archive, damage, ". Decryption cannot proceed");
    case VolumeOpenResult::BothReadErrors:
        return "Error in reading both copies of header of archive " + archive + ". Decryption cannot proceed";
    case VolumeOpenResult::BothMacErrors:
        return "MAC: Error in decrypting both copies of header of archive " + archive + ". Decryption cannot proceed";
    case VolumeOpenResult::ReadAndMacError:
        return "Disk read errors and MAC errors in decrypting both copies of header of archive " + archive +
               ". Decryption cannot proceed";
    // Covers any result not named above, so an unexpected value still gives a general stop message
    // instead of an empty string.
    default:
        return "Error in opening archive " + archive + ". Decryption cannot proceed";
    }
}

// Differs from folderNotCreated only in its closing sentence, which blames the chosen location
// instead of the decryption as a whole.
std::string locationNotCreated(const std::string& location)
{
    return "No access in creating folder " + location + ". Decryption to chosen location cannot proceed";
}

std::string folderNotCreated(const std::string& target)
{
    return "No access in creating folder " + target + ". Decryption cannot proceed";
}

std::string seekFailed(const std::string& archive)
{
    return "Error in seek operation in archive " + archive + ". Decryption cannot proceed";
}

// This question and the MAC one name the path as stored in the archive, since the failure is in
// reading it. folderAttributesNotSet names the target on disk instead.
std::string folderAttributesUnreadable(const std::string& storedPath)
{
    return "No access in reading encrypted attributes of folder " + storedPath +
           ". Set standard attributes for this folder?";
}

std::string folderAttributesMac(const std::string& storedPath)
{
    return "MAC: Error in decrypting attributes of folder " + storedPath +
           ". Archive could be corrupted. Set standard attributes for this folder?";
}

std::string folderAttributesNotSet(const std::string& target)
{
    return "No access in setting attributes of folder " + target + ". Set standard attributes for this folder?";
}

// folder only switches "folder" and "file" in the wording. The path is shown as stored in the
// archive, not as a resolved target.
std::string pathLeavesFolder(const std::string& storedPath, bool folder)
{
    if (folder) {
        return "Path of folder " + storedPath +
               " in archive leads outside the folder of its top-level item. This folder cannot be decrypted. "
               "Skip this folder?";
    }
    return "Path of file " + storedPath +
           " in archive leads outside the folder of its top-level item. This file cannot be decrypted. Skip this file?";
}

// Also worded as a skip question. It points the user to a chosen location, the only mode in which
// such a path can be written.
std::string pathNotAbsolute(const std::string& storedPath, bool folder)
{
    if (folder) {
        return "Path of folder " + storedPath +
               " in archive is not a full path of this system. It can only be decrypted to chosen location. "
               "Skip this folder?";
    }
    return "Path of file " + storedPath +
           " in archive is not a full path of this system. It can only be decrypted to chosen location. "
           "Skip this file?";
}

// link is the path at which the symbolic link stands, which may be a folder above target. target
// is the full destination that cannot be written.
std::string linkInTheWay(const std::string& link, const std::string& target, bool folder)
{
    if (folder) {
        return "Symbolic link " + link + " stands in the way of decrypted folder " + target +
               ". This folder cannot be decrypted. Skip this folder?";
    }
    return "Symbolic link " + link + " stands in the way of decrypted file " + target +
           ". This file cannot be decrypted. Skip this file?";
}

// Only a count of exactly 1 takes the singular text. Every other count, including 0, takes the
// plural form, so 3 gives "3 unfinished decrypted files left in folder … were deleted".
std::string stalePartialFilesRemoved(const std::string& folder, std::size_t count)
{
    if (count == 1)
        return "An unfinished decrypted file left in folder " + folder +
               " by a decryption that was interrupted was deleted";
    return std::to_string(count) + " unfinished decrypted files left in folder " + folder +
           " by a decryption that was interrupted were deleted";
}

std::string folderInTheWay(const std::string& target)
{
    return "Folder " + target +
           " exists with the same name as name of decrypted file. This file cannot be decrypted. Skip this file?";
}

// target appears only once; the later "decrypt new file" phrase does not repeat it.
std::string fileExists(const std::string& target)
{
    // Five pieces, joined as they stand (the double space included).
    return "File " + target +
           " already exists. If this file is confidential, we recommend to copy it in case of decryption errors" +
           ", wipe it, decrypt new file " + " and if decryption is successful - wipe the copy. " +
           "Do you nevertheless want to simply replace the existing file?";
}

// drive is written twice, and each time the text adds the colon after it. size and limit are both
// formatted by SizeText, and nothing here compares them.
std::string sizeLimit(const std::string& drive, const std::string& target, std::int64_t size,
                      const std::string& fileSystem, std::int64_t limit)
{
    return "On drive " + drive + ": file " + target + " cannot be created. Size of this file is " + SizeText(size) +
           " and file system on drive " + drive + ": (" + fileSystem +
           ") will not allow to create a file larger than " + SizeText(limit) +
           ". Try to decrypt files to another drive (e.g. with NTFS file system). Skip this file?";
}

// A second question that follows a refusal to skip after sizeLimit. It repeats the limit and names
// the reported file system so the user can judge whether the report is wrong.
std::string sizeLimitConfirm(const std::string& drive, std::int64_t limit, const std::string& fileSystem)
{
    return "You chose to continue even though file system on drive " + drive +
           ": will not allow to create a single file of size over " + SizeText(limit) +
           ". Continue only if you are sure that the system reported a wrong file system " + fileSystem + " on drive " +
           drive + ":. Skip this file?";
}

// required and available are shown as given; this function does not check that available is
// smaller.
std::string noFreeSpace(const std::string& drive, const std::string& target, std::int64_t required,
                        std::int64_t available)
{
    return "Not enough free space on drive " + drive + ":. To decrypt file " + target + ", " + SizeText(required) +
           " is required and only " + SizeText(available) +
           " is available. Free space on this drive or decrypt to another drive. Skip this file?";
}

// The confirming question after noFreeSpace. It repeats only the required amount, not the
// available one.
std::string noFreeSpaceConfirm(const std::string& drive, std::int64_t required)
{
    return "You chose to continue even though not enough free disk space is reported. Continue only if you are sure "
           "that the system reported a wrong amount of free space. On drive " +
           drive + ": at least " + SizeText(required) + " of free space is required. Skip this file?";
}

// spare is the space expected to remain after writing the file. Only the leading words and the
// advice differ from littleFreeSpace.
std::string lowFreeSpace(const std::string& drive, const std::string& target, std::int64_t spare)
{
    return "Not enough free space on drive " + drive + ":. After decrypting file " + target + " only about " +
           SizeText(spare) +
           " of free space will remain, which could disturb the operating system. Free space on this drive or "
           "decrypt to another drive. Skip this file?";
}

// Takes no arguments, so the text is the same for every drive and file.
std::string lowFreeSpaceConfirm()
{
    return "You chose to continue even though system reports low amount of free disk space. Skip this file?";
}

// The milder form of lowFreeSpace: "Little" instead of "Not enough", and a recommendation instead
// of an instruction.
std::string littleFreeSpace(const std::string& drive, const std::string& target, std::int64_t spare)
{
    return "Little free space on drive " + drive + ":. After decrypting file " + target + " only about " +
           SizeText(spare) +
           " of free space will remain, which could disturb the operating system. We recommend to free space on "
           "this drive or decrypt to another drive. Skip this file?";
}

std::string fileNotCreated(const std::string& target)
{
    return "No access in creating file " + target + ". Skip this file?";
}

// The two failures that happen before any output is trusted name the stored path. Write, MAC and
// inflate failures name the target on disk. For example, ReadError with stored path "docs/a.txt"
// and archive "b.zrv" gives "No access in reading file docs/a.txt from archive b.zrv. …".
std::string decryptionFailed(DecryptFileResult result, const std::string& storedPath, const std::string& target,
                             const std::string& archive)
{
    switch (result) {
    case DecryptFileResult::ReadError:
        return "No access in reading file " + storedPath + " from archive " + archive +
               ". The file could be partially decrypted. Ignore this problem?";
    case DecryptFileResult::LengthMacError:
        return "MAC: Error in decrypting header of compressed file " + storedPath +
               ". The file could be partially decrypted. Archive " + archive +
               " could be corrupted. Ignore this problem?";
    case DecryptFileResult::WriteError:
        return "No access in saving decrypted file " + target +
               " on disk. The file could be partially decrypted. Ignore this problem?";
    case DecryptFileResult::MacError:
        return "MAC: Error after decrypting file " + target +
               ". The whole file was decrypted but its content was corrupted. Archive " + archive +
               " could be corrupted. Ignore this problem?";
    // Handles DecompressionError and any other value, including Ok or Aborted if they are passed.
    default:
        return "Error in decompression of decrypted file " + target + ". The file could be partially decrypted. " +
               "Archive " + archive + " could be corrupted. Ignore this problem?";
    }
}

std::string fileTimeNotSet(const std::string& target)
{
    return "No access in setting time of file " + target + ". Set current time for this file?";
}

std::string fileAttributesNotSet(const std::string& target)
{
    return "No access in setting attributes of file " + target + ". Set standard attributes for this file?";
}

// writing adds that files finished earlier stay on disk; without it the text says only that this
// file may be partial.
std::string abortedOn(const std::string& target, bool writing)
{
    if (writing) {
        return "Decryption aborted on file " + target +
               ". This file could be partially decrypted. Files decrypted before it were saved on disk";
    }
    return "Decryption aborted on file " + target + ". This file could be partially decrypted";
}

} // namespace zorv::extraction_text
