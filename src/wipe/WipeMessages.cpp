/*
 * Builds every text the wiping shows to the user from fixed wording plus a path, a current path or
 * a round count. Two helpers in the unnamed namespace do the assembly: roundsPhrase picks the
 * singular or plural wording for a count, and joined concatenates up to five pieces into one
 * string. Each public function only returns a new std::string and keeps no state, so the texts can
 * be asked for in any order and as often as needed.
 */
#include "wipe/WipeMessages.h"

namespace zorv {

namespace {

// Only a count of exactly 1 takes the singular: 1 gives "1 round", while 2 gives "2 rounds" and 0
// gives "0 rounds".
std::string roundsPhrase(std::uint16_t rounds)
{
    return std::to_string(rounds) + (rounds == 1 ? " round" : " rounds");
}

// The last three pieces default to empty views, which append nothing, so callers can pass three or
// four pieces with the same helper.
std::string joined(std::string_view a, std::string_view b, std::string_view c = {}, std::string_view d = {},
                   std::string_view e = {})
{
    std::string text;
    // Reserving the summed length first lets the five appends fill the string without growing it
    // again.
    text.reserve(a.size() + b.size() + c.size() + d.size() + e.size());
    text.append(a).append(b).append(c).append(d).append(e);
    return text;
}

} // namespace

std::string WipeConfirmQuestion(std::uint16_t rounds)
{
    // The count is put in bare, without roundsPhrase, because it stands after a colon and needs no
    // "round" or "rounds" after it.
    return "Are you sure to wipe selected files unrecoverably? Number of wipe rounds: " + std::to_string(rounds);
}

std::string WipingHeadline(std::uint16_t rounds)
{
    return "Wiping files with " + roundsPhrase(rounds);
}

std::string WipeFinishedText(std::uint16_t rounds)
{
    return "Wiping files with " + roundsPhrase(rounds) + " finished successfully";
}

std::string WipeAbortedText(std::string_view path, bool errorsBefore)
{
    // errorsBefore only picks the opening wording; the path and the closing sentence are the same
    // in both cases.
    return joined(errorsBefore ? "Wiping files proceeded with errors and was aborted on file "
                               : "Wiping files aborted on file ",
                  path, ". The file could be partially wiped and can still exist");
}

std::string FileAttributesFailureText(std::string_view path)
{
    return joined("No access in setting attributes of file ", path, ". Ignore this problem?");
}

std::string FileOpenFailureText(std::string_view path)
{
    return joined("No access in opening file ", path,
                  ". The file was not wiped and not erased. Abort wiping this file?");
}

std::string FileWriteFailureText(std::string_view path)
{
    return joined("No access in writing to file ", path,
                  ". The file could be partially wiped but still exists. Abort further wiping this file?");
}

std::string FileNameFailureText(std::string_view path, std::string_view currentPath)
{
    // path is the name the file had when wiping began, and currentPath is the name it has now,
    // which can differ after some rename rounds went through.
    return joined("No access in wiping the name of file ", path,
                  ". File name could change. Current name of the file is ", currentPath,
                  ". File content was wiped. Try to wipe other files in this folder and retry to wipe this file. "
                  "Abort further wiping of the name of the file?");
}

std::string FileEraseFailureText(std::string_view path, std::string_view currentPath)
{
    return joined("No access in logical erasing of file ", path,
                  ". File content was successfully wiped. File name could change. Current name of the file is ",
                  currentPath, ". File still exists. Abort further attempts to logically erase the file?");
}

std::string FolderAttributesFailureText(std::string_view path)
{
    // Called only after the folder was found empty, which is why the text can state that the
    // folder is empty.
    return joined("No access in setting attributes of folder ", path,
                  " when erasing the folder. Folder is empty. Ignore this problem?");
}

std::string FolderNameFailureText(std::string_view path, std::string_view currentPath)
{
    return joined("No access in wiping the name of folder ", path,
                  ". Folder name could change. Current name of the folder is ", currentPath,
                  ". Folder is empty. Try to erase other files/folders in this folder and retry to wipe this folder. "
                  "Abort further wiping of the name of the folder?");
}

std::string FolderRemoveFailureText(std::string_view path, std::string_view currentPath)
{
    return joined("No access in logical erasing of folder ", path,
                  ". Folder is empty. Folder name could change. Current name of the folder is ", currentPath,
                  ". The folder still exists. Abort further attempts to logically erase the folder?");
}

std::string WipeAfterWritingQuestion(bool update, bool writeErrors)
{
    // Two flags pick one of four fixed texts: writeErrors selects the wording that limits the wipe
    // to correctly processed files, and update chooses between archive update and encryption
    // wording.
    if (writeErrors) {
        return update ? "Files which were CORRECTLY updated in archive will be WIPED. Continue?"
                      : "Files which were CORRECTLY encrypted will be WIPED. Continue?";
    }
    return update ? "Files updated in archive will be WIPED. Continue?" : "Encrypted files will be WIPED. Continue?";
}

std::string WipeAfterWritingSuccessText(std::uint16_t rounds)
{
    // Uses the same round phrase as WipingHeadline, so the progress headline and this summary name
    // the count in the same way.
    return "Wiping files with " + roundsPhrase(rounds) + " successful";
}

std::string WipeAfterWritingAbortedText(std::string_view path, bool errorsBefore)
{
    // Differs from WipeAbortedText only in the closing sentence, which says "This file" where the
    // other says "The file".
    return joined(errorsBefore ? "Wiping files proceeded with errors and was aborted on file "
                               : "Wiping files aborted on file ",
                  path, ". This file could be partially wiped and can still exist");
}

std::string FolderUnlistedText(std::string_view path)
{
    // Builds the text with operator+ on a std::string copy of the path, which gives the same
    // result as joined for these three pieces.
    return "No access in listing folder " + std::string(path) +
           ". Files in this folder were not wiped. The folder still exists";
}

} // namespace zorv
