#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "archive/ArchiveCrypto.h"
#include "archive/VolumeSet.h"
#include "archive/WorkBuffers.h"
#include "interaction/Interaction.h"

namespace zorv {

// How one copy of the file-name-block was read.
enum class NameBlockCopyStatus : int {
    Good = 0,
    ReadError = 1, // a seek or read failed (the user was told)
    MacError = 2,  // the copy was read but fails authentication
    Damaged = 3,   // the copy authenticates, but a record has an impossible kind or the records do not fit it
};

// What a copy with status Damaged holds that no archive writer writes.
struct NameBlockDamage {
    bool recordsOverrun = false; // the last record runs past the end of the block
    int impossibleKind = -1;     // else: the first kind byte that is no entry kind (1 to 4)
};

// Receives each record of a copy as it is decrypted; false when it cannot take it
// (memory ran out), which stops the copy.
using NameRecordVisitor =
    std::function<bool(std::string_view path, int kind, std::int64_t size, std::int64_t dataPosition)>;

struct NameBlockCopyOutcome {
    NameBlockCopyStatus status = NameBlockCopyStatus::Good;
    bool aborted = false;     // the user raised the abort flag; the copy was not finished
    bool outOfMemory = false; // the visitor refused a record; the copy was not finished
    std::int64_t records = 0; // records decrypted
    NameBlockDamage damage;   // status Damaged: why
};

// Reads one copy of the file-name-block through a fixed window of 256,000 bytes in
// buffer A: however many records the block holds, no more memory than the window is
// used and every byte is read once. The records are handed to the visitor before the
// MAC at the end of the copy is known; a caller keeps them only when the status is Good.
//
// Seek and read failures are reported through the port, naming the archive; for copy 1
// they add that the second copy will be used.
class NameBlockReader {
public:
    NameBlockReader(VolumeSet& volumes, ArchiveCrypto crypto, WorkBuffers& buffers, Interaction& interaction);

    struct CopyRequest {
        int copyNumber = 1;           // 1 or 2, for the messages
        std::int64_t start = 0;       // archive offset of the copy's vector
        std::int64_t recordBytes = 0; // N: the bytes of name records between vector and MAC
        bool interactive = false;     // poll the abort flag and show the running count
    };

    // visitor may be empty: the copy is then only authenticated.
    NameBlockCopyOutcome readCopy(int slot, const CopyRequest& request, const std::string& archiveName,
                                  const NameRecordVisitor& visitor);

private:
    bool positionAndReadVector(int slot, const CopyRequest& request, const std::string& archiveName,
                               std::uint8_t* vector);
    void reportReadError(const CopyRequest& request, const std::string& archiveName);

    VolumeSet& m_volumes;
    ArchiveCrypto m_crypto;
    WorkBuffers& m_buffers;
    Interaction& m_interaction;
};

} // namespace zorv
