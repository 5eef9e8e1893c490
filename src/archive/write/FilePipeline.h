#pragma once

#include <cstdint>

#include "archive/ArchiveCrypto.h"
#include "archive/WorkBuffers.h"
#include "archive/write/ParallelCompression.h"
#include "archive/write/SourceAhead.h"
#include "archive/write/VolumeSetWriter.h"
#include "interaction/Interaction.h"
#include "platform/File.h"

namespace zorv {

enum class EncryptFileResult {
    Done = 0,                  // the record is written (or the user confirmed a break: see breakConfirmed)
    SourceReadError = 1,       // the disk file could not be read
    ContentWriteError = 2,     // writing the content, the MAC or the length unit failed
    RecordStartWriteError = 3, // the record's first bytes could not be written
    CompressionError = 4,      // zlib failed (or buffer B could not be had)
};

enum class FolderRecordResult { Done = 0, WriteError = 1 };

enum class CopyFileResult {
    Done = 0,            // copied (or a break was confirmed: see breakConfirmed)
    SourceReadError = 1, // the old archive could not be read
    LengthMacError = 2,  // the old record's length unit fails authentication
    WriteError = 3,      // the new archive could not be written
};

// Note the order: a write failure is 1 here, a read failure 3.
enum class CopyFolderResult { Done = 0, WriteError = 1, SourceReadError = 3 };

// What the caller knows of a file it has opened for encryption.
struct FileEntryInput {
    std::int64_t size = 0;         // the length the entry's name record will carry
    std::int32_t attributes = -1;  // -1 when they could not be read
    std::int32_t dosDateTime = -1; // packed DOS date-time, -1 when unknown
};

// Turns one entry into its record in the archive being written: encrypts a disk file
// (compressed when the shared compression flag is set), writes a folder record, or
// copies an old record unchanged during an update. Each call writes at the target
// slot's current position. After a failure the slot may hold a partial record; the
// caller seeks back to where the record began and truncates.
//
// Progress is reported through the interaction port; after each piece the abort flag is
// checked and, when raised, the break question asked. A confirmed break ends the call at
// once with Done and breakConfirmed() true; the record is left unfinished and the caller
// discards the archive. No other message is shown. Buffers A and B are wiped when a call
// returns.
class FilePipeline {
public:
    FilePipeline(VolumeSetWriter& volumes, ArchiveCrypto crypto, WorkBuffers& buffers, Interaction& interaction);

    // Encrypts entry.size bytes of source (open for reading, at its start) into a file
    // record. The current vector is advanced on every exit. A compressed record is
    // written with a placeholder for its length unit, which is written back over it at
    // the end, across volume boundaries if need be. A plain record takes its first piece
    // from firstPiece when it was read ahead (source then stands after it).
    EncryptFileResult EncryptFileEntry(File& source, int slot, const FileEntryInput& entry,
                                       const FirstPiece& firstPiece = {});

    // Writes a 32-byte folder record under the current vector and advances it.
    FolderRecordResult WriteFolderRecord(int slot, std::int32_t attributes, std::int32_t dosDateTime);

    // Copies the file record at the source slot's position to the target slot, byte for
    // byte. size is the file length from the entry's name record. A compressed record's
    // length unit is authenticated first (it says how long the record is); the body is
    // not. The vector is not advanced.
    CopyFileResult CopyFileRecord(int sourceSlot, int targetSlot, std::int64_t size);

    // Copies a 32-byte folder record without authenticating it.
    CopyFolderResult CopyFolderRecord(int sourceSlot, int targetSlot);

    // True when the last call ended because the user confirmed a break.
    bool breakConfirmed() const { return m_breakConfirmed; }

    // The workers that compress ahead of the cipher (one per core unless set otherwise);
    // the bytes written do not depend on their number.
    ParallelCompression& compression() { return m_compression; }

private:
    void makeRecordHead(std::uint8_t* head, const FileEntryInput& entry);
    EncryptFileResult encryptPlain(File& source, int slot, const FileEntryInput& entry, const FirstPiece& firstPiece,
                                   UsedWorkBufferWipe& used);
    EncryptFileResult encryptCompressed(File& source, int slot, const FileEntryInput& entry, UsedWorkBufferWipe& used);
    bool copyBytes(int sourceSlot, int targetSlot, std::int64_t length, std::int64_t size, CopyFileResult& failure);
    // Asks the break question when the abort flag is up; true when the user confirmed.
    bool breakRequested();

    VolumeSetWriter& m_volumes;
    ArchiveCrypto m_crypto;
    WorkBuffers& m_buffers;
    Interaction& m_interaction;
    ParallelCompression m_compression;
    bool m_breakConfirmed = false;
};

} // namespace zorv
