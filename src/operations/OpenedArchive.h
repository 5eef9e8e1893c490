#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "archive/ArchiveCrypto.h"
#include "archive/ArchiveOpenFlow.h"
#include "archive/ArchiveReader.h"
#include "archive/OpenArchiveState.h"
#include "archive/VolumeSet.h"
#include "keys/SecureBuffer.h"

namespace zorv {

class ApplicationContext;
class EntryList;
class WorkBuffers;

// Fills the working key with the archive's keys; false when there are none (the reason
// already reported), which ends the opening.
using ArchiveKeySource = std::function<bool(std::span<std::uint8_t, kArchiveKeySize> key)>;

// Fills the working key and says how the archive is to be opened, as a key window does;
// nothing when the person gave up. Asked again after a wrong key if the person chooses Retry.
using ArchiveKeyAndModeSource =
    std::function<std::optional<ArchiveOpenMode>(std::span<std::uint8_t, kArchiveKeySize> key)>;

enum class ArchiveOpenEnd {
    Opened,
    Declined, // the archive does not exist and the person did not insist
    NoKeys,   // the key source gave none
    Failed,   // the archive could not be read under the keys (reported)
};

// One archive opened from the program's shared state (entry list, open-archive state,
// work buffers, cipher), with the volume set and reader that work on it. The working key
// and the vector are wiped when this goes away; the shared state stays.
class OpenedArchive {
public:
    OpenedArchive(ApplicationContext& app, Interaction& port);
    ~OpenedArchive();
    OpenedArchive(const OpenedArchive&) = delete;
    OpenedArchive& operator=(const OpenedArchive&) = delete;

    // Opens the archive: the existence question, then the keys (asked once: asking again
    // would give the same keys), then the reading of header and name block.
    ArchiveOpenEnd open(const std::string& name, ArchiveOpenMode mode, const ArchiveKeySource& keys);
    // The same for a person at a key window: the mode comes with the keys, and after a wrong
    // key (both header copies fail) Retry asks for them again.
    ArchiveOpenEnd open(const std::string& name, const ArchiveKeyAndModeSource& keys);

    // Opened, but only thanks to a second copy, without its comment or with a volume missing.
    bool damaged() const;
    // The first volume of the opened archive that is not there; empty when none is missing.
    // Opening reads only the first and the last volumes, so a gap between them shows here.
    const std::string& missingVolume() const { return m_missingVolume; }

    // Puts the open archive's key back as the working key, as the window's buttons do
    // before they read records; wipeWorkingKey() takes it away again.
    void restoreWorkingKey();
    void wipeWorkingKey();

    EntryList& list() { return m_list; }
    OpenArchiveState& state() { return m_state; }
    VolumeSet& volumes() { return m_volumes; }
    WorkBuffers& buffers() { return m_buffers; }
    ArchiveCrypto crypto();
    // The working key the archive's records are read with.
    std::span<std::uint8_t, kArchiveKeySize> key();

private:
    ArchiveOpenEnd finishOpening(ArchiveReadResult result, bool keysGiven);
    std::optional<bool> selfDecryptingByFile(const std::string& name) const;
    void findMissingVolume();

    ZorvCipher& m_cipher;
    const std::string& m_carriedArchive;
    Interaction& m_port;
    EntryList& m_list;
    OpenArchiveState& m_state;
    WorkBuffers& m_buffers;
    SecureBytes m_key;
    std::array<std::uint8_t, kVectorSize> m_vector{};
    VolumeSet m_volumes;
    ArchiveReader m_reader;
    ArchiveReadReport m_report;
    std::string m_missingVolume;
};

} // namespace zorv
