#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "archive/ArchiveCrypto.h"
#include "archive/ArchiveOpenFlow.h"
#include "archive/ArchiveReader.h"
#include "archive/OpenArchiveState.h"
#include "archive/VolumeSet.h"
#include "archive/WorkBuffers.h"
#include "cli/Command.h"
#include "keys/SecureBuffer.h"
#include "list/EntryList.h"

namespace zorv::cli {

// One archive opened by a command, with everything reading it needs; key material and
// vectors are wiped when the command ends.
class OpenedArchive {
public:
    explicit OpenedArchive(CommandContext& context);
    ~OpenedArchive();
    OpenedArchive(const OpenedArchive&) = delete;
    OpenedArchive& operator=(const OpenedArchive&) = delete;

    // 0 when the archive is open; otherwise the exit status, the reason already reported.
    // The keys come from the command's key options.
    int open(const std::string& name, ArchiveOpenMode mode);

    // Opened, but only thanks to a second copy or without its comment.
    bool damaged() const;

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
    CommandContext& m_context;
    SecureBytes m_key;
    std::array<std::uint8_t, kVectorSize> m_vector{};
    WorkBuffers m_buffers;
    VolumeSet m_volumes;
    EntryList m_list;
    ArchiveReader m_reader;
    OpenArchiveState m_state;
    ArchiveReadReport m_report;
};

} // namespace zorv::cli
