#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "archive/ArchiveConstants.h"
#include "keys/SecureBuffer.h"

namespace zorv {

class SelectionEntry;

// How the key input window accepted the keys of an archive: the main-window mode the
// archive is shown in afterwards.
enum class ArchiveOpenMode : int { Decryption = 2, Update = 3 };

// What is known about the open archive while the program shows it. The file itself is
// closed after opening; every later operation opens it again from these values.
struct OpenArchiveState {
    OpenArchiveState();
    ~OpenArchiveState();
    OpenArchiveState(const OpenArchiveState&) = delete;
    OpenArchiveState& operator=(const OpenArchiveState&) = delete;

    std::string name;            // full name of the main file
    bool selfDecrypting = false; // the name ends in ".exe": the archive follows the stub
    bool compressed = false;
    std::int64_t volumeSize = 0;   // maximum volume size from the header
    std::int32_t volumeCount = 0;  // number of volume files from the header
    std::int64_t totalLength = -1; // over all volumes, as measured when opening; -1 when not measured
    std::string comment;
    ArchiveOpenMode mode = ArchiveOpenMode::Decryption;
    bool open = false;
    // The top-level entries (kinds 1 and 2) in archive order; they point into the entry list.
    std::vector<SelectionEntry*> topLevel;

    // The archive's key, kept while the archive is open for extraction and update.
    std::span<std::uint8_t, kArchiveKeySize> key()
    {
        return std::span<std::uint8_t, kArchiveKeySize>(m_key.data(), kArchiveKeySize);
    }
    std::span<const std::uint8_t, kArchiveKeySize> key() const
    {
        return std::span<const std::uint8_t, kArchiveKeySize>(m_key.data(), kArchiveKeySize);
    }

    // Forgets the archive: key and comment wiped, every value back to its start.
    void clear();

private:
    SecureBytes m_key;
};

} // namespace zorv
