#pragma once

#include <string>
#include <string_view>
#include <system_error>

#include "platform/File.h"

namespace zorv {

inline constexpr std::string_view kSavedKeysFileName = "saved-keys.txt";

// The file in the configuration folder that names every key file copy saved to a hard
// drive, one full name per line ended by CR LF, so that the next start can offer to wipe
// them. Saving only ever appends to it.
class SavedKeysList {
public:
    SavedKeysList();
    ~SavedKeysList();
    SavedKeysList(const SavedKeysList&) = delete;
    SavedKeysList& operator=(const SavedKeysList&) = delete;

    // The full name of the list; just its file name when there is no configuration folder.
    const std::string& path() const { return m_path; }

    // Opens the list for appending, creating it when missing; a read-only list is made
    // writable first.
    std::error_code open();
    bool isOpen() const { return m_file.isOpen(); }
    // Appends one name as a line.
    std::error_code append(std::string_view fileName);
    void close();

private:
    std::string m_path;
    bool m_hasFolder = false;
    File m_file;
};

} // namespace zorv
