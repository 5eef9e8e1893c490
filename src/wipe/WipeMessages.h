#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zorv {

// Every text the wiping shows, word for word. Paths of items are full paths; a folder's
// path ends with '/'. "Current name" texts take the folder with its trailing '/' joined
// with the name the item has now.

inline constexpr const char* kWipeMemoryTestFailed = "Memory allocation error. Operation aborted";
inline constexpr const char* kWipeOutOfMemory = "Memory allocation error. Wiping cannot proceed";
inline constexpr const char* kWipeAnalysingHeadline = "Analysig folder structure";
inline constexpr const char* kWipeAnalysingAborted = "Analysing folder structure aborted. No files were wiped";
inline constexpr const char* kWipeFoldersDetail = "Wiping folders, if selected";
inline constexpr const char* kWipeAbortQuestion = "Abort operation?";
inline constexpr const char* kWipeFinishedWithErrors = "Wiping files proceeded with errors but was finished";

// The Wipe button's confirmation.
std::string WipeConfirmQuestion(std::uint16_t rounds);
// "Wiping files with N round" or "... N rounds": the progress headline.
std::string WipingHeadline(std::uint16_t rounds);
// The Wipe button's summary of a clean run.
std::string WipeFinishedText(std::uint16_t rounds);
// The Wipe button's summary of an aborted run; path is the file being wiped.
std::string WipeAbortedText(std::string_view path, bool errorsBefore);

// Failures of one file.
std::string FileAttributesFailureText(std::string_view path);
std::string FileOpenFailureText(std::string_view path);
std::string FileWriteFailureText(std::string_view path);
std::string FileNameFailureText(std::string_view path, std::string_view currentPath);
std::string FileEraseFailureText(std::string_view path, std::string_view currentPath);

// Failures of one empty folder.
std::string FolderAttributesFailureText(std::string_view path);
std::string FolderNameFailureText(std::string_view path, std::string_view currentPath);
std::string FolderRemoveFailureText(std::string_view path, std::string_view currentPath);
// A chosen folder whose content could not be listed: it was left where it is.
std::string FolderUnlistedText(std::string_view path);

// The wipe after an archive was written.
std::string WipeAfterWritingQuestion(bool update, bool writeErrors);
std::string WipeAfterWritingSuccessText(std::uint16_t rounds);
inline constexpr const char* kWipeAfterWritingAborted = "Wiping files aborted";
std::string WipeAfterWritingAbortedText(std::string_view path, bool errorsBefore);

} // namespace zorv
