#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "archive/ArchiveCrypto.h"
#include "archive/VolumeSet.h"
#include "archive/WorkBuffers.h"
#include "interaction/Interaction.h"

namespace zorv {

enum class DecryptFileResult {
    Ok = 0,
    ReadError = 1,          // the archive could not be read (a truncated or missing volume)
    LengthMacError = 2,     // the length unit of a compressed record fails authentication
    WriteError = 3,         // the sink refused the decrypted content
    MacError = 4,           // the whole record was decrypted but fails authentication
    DecompressionError = 5, // a block or sub-chunk is damaged
    Aborted = 6,            // the user confirmed a break; the content may be partial
};

// Receives decrypted content in order; false stops the decryption with WriteError.
using DecryptedSink = std::function<bool(const std::uint8_t* data, std::size_t length)>;

// What a record says besides its content.
struct DecryptedFileInfo {
    std::int32_t attributes = -1;
    std::int32_t dosDateTime = -1;
    std::uint64_t contentLength = 0; // bytes handed to the sink (or that would have been)
};

// Where the bytes of one record come from, in order. read fills exactly length bytes
// or fails.
class RecordInput {
public:
    virtual ~RecordInput() = default;
    virtual bool read(std::uint8_t* data, std::size_t length) = 0;
};

// Told of the content as it is decrypted; asked after each piece or block whether the
// user confirmed a break.
class RecordProgress {
public:
    virtual ~RecordProgress() = default;
    virtual void add(std::int64_t bytes) = 0;
    virtual bool breakRequested() = 0;
};

// Decrypts, authenticates and, when compressed, inflates one file record read from
// input, with the given cipher context and work buffers (B is reserved when needed and
// kept). Progress may be null: nothing is reported and no break can be asked for. The
// work buffers are left holding content: the caller wipes them. A caller that has
// authenticated a compressed record's length unit itself passes the body length it gave,
// and the unit is not decrypted a second time.
DecryptFileResult DecryptRecord(RecordInput& input, bool compressed, std::int64_t size, ArchiveCrypto crypto,
                                WorkBuffers& buffers, const DecryptedSink& sink, DecryptedFileInfo& info,
                                RecordProgress* progress, std::optional<std::uint64_t> knownBodyLength = {});

// Decrypts, authenticates and, for a compressed archive, inflates one file record at
// the slot's current position (the caller seeks to the entry's archive offset). Content
// goes to the sink as it is decrypted, so a damaged record can leave partial output
// behind: the result says whether it may be trusted. An empty sink only verifies.
//
// Damaged input never leads outside the buffers: block lengths outside 6..257,000, a
// running total beyond the authenticated body length, sub-chunks that run past their
// block or inflate to more than 32,768 bytes all give DecompressionError. Progress goes
// up by the content bytes; the abort flag is checked after each piece or block. Buffers
// A and B are wiped on return.
class FileRecordReader {
public:
    FileRecordReader(VolumeSet& volumes, ArchiveCrypto crypto, WorkBuffers& buffers, Interaction& interaction);

    // size is the file length from the entry's name record (used for uncompressed records).
    DecryptFileResult DecryptFileRecord(int slot, std::int64_t size, const DecryptedSink& sink,
                                        DecryptedFileInfo& info);

private:
    VolumeSet& m_volumes;
    ArchiveCrypto m_crypto;
    WorkBuffers& m_buffers;
    Interaction& m_interaction;
};

} // namespace zorv
