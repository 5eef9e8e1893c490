#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "archive/ArchiveCrypto.h"
#include "archive/WorkBuffers.h"
#include "archive/write/NameRecordSource.h"
#include "archive/write/VolumeSetWriter.h"
#include "interaction/Interaction.h"

namespace zorv {

enum class TrailerWriteResult {
    Done = 0,
    Break = 1, // the user answered Break to a write failure: the archive is unfinished
};

enum class HeaderWriteResult {
    Done = 0,
    CloseError = 1, // the header is written but closing failed; the user was told (errors flag)
    Break = 2,      // the header could not be written and the user answered Break
};

// Writes what follows the entry records: the comment unit, both copies of the
// file-name-block and, when the archive is closed, both header copies. Each unit is
// encrypted under the current vector, which is advanced after it, so the units chain
// their vectors exactly as the records before them do.
//
// A write that fails is reported ("... Encryption cannot proceed", Retry / Break); on
// Retry the archive is cut back to where the failed write began and the same bytes are
// written again. Buffer A is wiped when a call returns.
class ArchiveTrailerWriter {
public:
    ArchiveTrailerWriter(VolumeSetWriter& volumes, ArchiveCrypto crypto, WorkBuffers& buffers,
                         Interaction& interaction);

    // Sets the comment position to the slot's current position and writes the comment
    // unit there (nothing for an empty comment).
    TrailerWriteResult WriteComment(int slot, std::string_view comment, const std::string& archiveName);

    // Sets the name-block position to the slot's current position and writes both copies
    // of the records the source hands out. A path longer than 65,535 bytes cannot be
    // stored; such a record is left out of both copies.
    TrailerWriteResult WriteNameBlock(int slot, NameRecordSource& records, const std::string& archiveName);

    // Writes both header copies and closes the slot (VolumeClose with finalize).
    HeaderWriteResult WriteHeaderAndClose(int slot, const std::string& archiveName);

private:
    bool tell(int slot, const std::string& archiveName, std::int64_t& position);
    // Writes at the current position; after a failure asks, cuts back to position and
    // writes again. False on Break.
    bool writeWithRetry(int slot, const std::uint8_t* data, std::size_t length, std::int64_t position,
                        const std::string& failureText, const std::string& archiveName);
    bool cutBack(int slot, std::int64_t position, const std::string& archiveName);
    bool writeCopy(int slot, NameRecordSource& records, const std::string& archiveName);

    VolumeSetWriter& m_volumes;
    ArchiveCrypto m_crypto;
    WorkBuffers& m_buffers;
    Interaction& m_interaction;
};

} // namespace zorv
