#include "archive/write/FilePipeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "archive/CompressedBlock.h"
#include "archive/LittleEndian.h"
#include "archive/SmallUnits.h"
#include "archive/WorkBuffers.h"

namespace zorv {
namespace {

// Draws the next vector on every way out of a record that this program encrypts.
class [[nodiscard]] VectorAdvance {
public:
    explicit VectorAdvance(const ArchiveCrypto& crypto) : m_crypto(crypto) {}
    ~VectorAdvance() { m_crypto.advanceVector(); }
    VectorAdvance(const VectorAdvance&) = delete;
    VectorAdvance& operator=(const VectorAdvance&) = delete;

private:
    const ArchiveCrypto& m_crypto;
};

std::size_t pieceLength(std::int64_t remaining)
{
    return static_cast<std::size_t>(std::min<std::int64_t>(remaining, static_cast<std::int64_t>(kPieceSize)));
}

} // namespace

FilePipeline::FilePipeline(VolumeSetWriter& volumes, ArchiveCrypto crypto, WorkBuffers& buffers,
                           Interaction& interaction)
    : m_volumes(volumes), m_crypto(crypto), m_buffers(buffers), m_interaction(interaction)
{
}

bool FilePipeline::breakRequested()
{
    if (m_interaction.AbortRequested() && m_interaction.ConfirmBreak())
        m_breakConfirmed = true;
    return m_breakConfirmed;
}

EncryptFileResult FilePipeline::EncryptFileEntry(File& source, int slot, const FileEntryInput& entry,
                                                 const FirstPiece& firstPiece)
{
    m_breakConfirmed = false;
    // Most files are small: only the part of the buffers a record used is wiped.
    UsedWorkBufferWipe used(m_buffers);
    VectorAdvance advance(m_crypto);
    if (entry.size < 0)
        return EncryptFileResult::SourceReadError;
    return m_volumes.shared().compressed ? encryptCompressed(source, slot, entry, used)
                                         : encryptPlain(source, slot, entry, firstPiece, used);
}

EncryptFileResult FilePipeline::encryptPlain(File& source, int slot, const FileEntryInput& entry,
                                             const FirstPiece& firstPiece, UsedWorkBufferWipe& used)
{
    if (firstPiece.readFailed)
        return EncryptFileResult::SourceReadError;
    std::uint8_t* a = m_buffers.a();
    const std::size_t firstLength = pieceLength(entry.size);
    const bool firstAhead = firstLength > 0 && firstPiece.bytes.size() == firstLength;
    // A failed write that carried the head fails the record's start unless the head is
    // known to have reached the archive whole.
    std::size_t reached = 0;
    const auto headWriteFailure = [&] {
        return reached >= kRecordHeadSize ? EncryptFileResult::ContentWriteError
                                          : EncryptFileResult::RecordStartWriteError;
    };

    // One write per piece: the head goes out with the first piece (an empty file's with
    // its MAC), the MAC with the last piece.
    static_assert(kRecordHeadSize + kPieceSize + kMacSize <= WorkBuffers::kSize);
    for (std::int64_t remaining = entry.size;;) {
        const std::size_t n = pieceLength(remaining);
        const bool first = remaining == entry.size;
        const bool last = remaining == static_cast<std::int64_t>(n);
        const std::size_t length = (first ? kRecordHeadSize : 0) + n + (last ? kMacSize : 0);
        // The write is made straight among the archive's gathered bytes when it is
        // gathered; otherwise in front of and over its piece, which a first piece read
        // ahead has room for and A always has.
        std::uint8_t* gathered = m_volumes.VolumeGatherRoom(slot, length);
        const std::uint8_t* piece = nullptr;
        std::uint8_t* out = nullptr;
        if (first && firstAhead) {
            piece = firstPiece.bytes.data();
            out = firstPiece.bytes.data() - kRecordHeadSize;
        } else {
            std::uint8_t* into = a + (first ? kRecordHeadSize : 0);
            used.usesA(static_cast<std::size_t>(into - a) + n + kMacSize);
            if (n > 0 && source.readFully(into, n))
                return EncryptFileResult::SourceReadError;
            piece = into;
            out = a;
        }
        if (gathered != nullptr)
            out = gathered;
        if (first)
            makeRecordHead(out, entry);
        std::uint8_t* cipherText = out + (first ? kRecordHeadSize : 0);
        if (cipherText == piece)
            m_crypto.cipher.ZorvEncryptMac(cipherText, n);
        else
            m_crypto.cipher.ZorvEncryptMac(piece, cipherText, n);
        if (last) {
            m_crypto.cipher.ZorvMacFinal();
            std::memcpy(cipherText + n, m_crypto.cipher.MacValue(), kMacSize);
        }
        if (gathered != nullptr)
            m_volumes.VolumeGatherCommit(slot, length);
        else if (m_volumes.VolumeWrite(slot, out, length, true, reached) != VolumeIoResult::Ok)
            return first ? headWriteFailure() : EncryptFileResult::ContentWriteError;
        if (n == 0)
            return EncryptFileResult::Done;
        m_interaction.ProgressAdd(static_cast<std::int64_t>(n));
        remaining -= static_cast<std::int64_t>(n);
        if (breakRequested() || last)
            return EncryptFileResult::Done;
    }
}

// A plain record's head: its vector, then its attributes and time encrypted under the
// stream the vector starts.
void FilePipeline::makeRecordHead(std::uint8_t* head, const FileEntryInput& entry)
{
    m_crypto.begin(m_crypto.vector.data());
    std::memcpy(head, m_crypto.vector.data(), kVectorSize);
    storeI32(head + 16, entry.attributes);
    storeI32(head + 20, entry.dosDateTime);
    m_crypto.cipher.ZorvEncryptMac(head + 16, 8);
}

EncryptFileResult FilePipeline::encryptCompressed(File& source, int slot, const FileEntryInput& entry,
                                                  UsedWorkBufferWipe& used)
{
    if (!m_buffers.allocateB())
        return EncryptFileResult::CompressionError;
    // The sub-chunks are compressed ahead on the workers; blocks are cut and encrypted
    // here, in order, exactly as if each were compressed at the moment it is needed.
    CompressionRunEnd runEnd(m_compression);
    if (!m_compression.begin(source, entry.size))
        return EncryptFileResult::CompressionError;
    std::uint8_t* a = m_buffers.a();
    std::uint8_t* b = m_buffers.b();

    // A holds the record's head, its MAC at 32 and its length unit at 0, all in the head's
    // bytes; B holds one block at a time.
    used.usesA(kCompressedRecordHeadSize);
    // Bytes 0..31 only hold the place of the length unit, which needs the body length.
    m_crypto.begin(m_crypto.vector.data());
    std::memset(a, 0, kLengthUnitSize);
    std::memcpy(a + 32, m_crypto.vector.data(), kVectorSize);
    storeI32(a + 48, entry.attributes);
    storeI32(a + 52, entry.dosDateTime);
    m_crypto.cipher.ZorvEncryptMac(a + 48, 8);
    const std::int64_t recordStart = m_volumes.VolumeTell(slot);
    if (recordStart < 0 || m_volumes.VolumeWrite(slot, a, kCompressedRecordHeadSize, true) != VolumeIoResult::Ok)
        return EncryptFileResult::RecordStartWriteError;
    std::uint64_t bodyLength = kCompressedBodyHeadSize;

    std::size_t fill = 4;
    const auto flushBlock = [&]() {
        used.usesB(fill + 2);
        storeU16(b + fill, 0);
        fill += 2;
        storeU32(b, static_cast<std::uint32_t>(fill));
        m_crypto.cipher.ZorvEncryptMac(b, fill);
        const bool written = m_volumes.VolumeWrite(slot, b, fill, true) == VolumeIoResult::Ok;
        bodyLength += fill;
        fill = 4;
        return written;
    };

    for (std::int64_t remaining = entry.size; remaining > 0;) {
        if (!m_compression.nextPiece())
            return EncryptFileResult::SourceReadError;
        const std::size_t n = m_compression.pieceLength();
        for (std::size_t k = 0; k < m_compression.subChunkCount(); ++k) {
            const std::span<const std::uint8_t> compressed = m_compression.subChunk(k);
            if (compressed.empty())
                return EncryptFileResult::CompressionError;
            const std::size_t c = compressed.size();
            if (SubChunkOverflowsBlock(fill, c) && !flushBlock())
                return EncryptFileResult::ContentWriteError;
            used.usesB(fill + 2 + c);
            storeU16(b + fill, static_cast<std::uint16_t>(c));
            std::memcpy(b + fill + 2, compressed.data(), c);
            fill += c + 2;
        }
        if (!flushBlock())
            return EncryptFileResult::ContentWriteError;
        m_interaction.ProgressAdd(2 * static_cast<std::int64_t>(n));
        remaining -= static_cast<std::int64_t>(n);
        if (breakRequested())
            return EncryptFileResult::Done;
    }

    std::array<std::uint8_t, 4> endMarker{};
    m_crypto.cipher.ZorvEncryptMac(endMarker.data(), endMarker.size());
    if (m_volumes.VolumeWrite(slot, endMarker.data(), endMarker.size(), true) != VolumeIoResult::Ok)
        return EncryptFileResult::ContentWriteError;
    bodyLength += endMarker.size();
    m_crypto.cipher.ZorvMacFinal();
    std::memcpy(a + kLengthUnitSize, m_crypto.cipher.MacValue(), kMacSize);
    if (m_volumes.VolumeWrite(slot, a + kLengthUnitSize, kMacSize, true) != VolumeIoResult::Ok)
        return EncryptFileResult::ContentWriteError;
    bodyLength += kMacSize;

    // The length unit, under IV2 drawn from the body's state, over the reserved bytes.
    m_crypto.cipher.ZorvKeystream(a, kVectorSize);
    EncryptLengthUnit(m_crypto, a, bodyLength, a);
    const std::int64_t recordEnd = m_volumes.VolumeTell(slot);
    if (recordEnd < 0 || m_volumes.VolumeSeek(slot, true, recordStart) != VolumeSeekResult::Ok ||
        m_volumes.VolumeWrite(slot, a, kLengthUnitSize, false) != VolumeIoResult::Ok ||
        m_volumes.VolumeSeek(slot, true, recordEnd) != VolumeSeekResult::Ok)
        return EncryptFileResult::ContentWriteError;
    return EncryptFileResult::Done;
}

FolderRecordResult FilePipeline::WriteFolderRecord(int slot, std::int32_t attributes, std::int32_t dosDateTime)
{
    m_breakConfirmed = false;
    UsedWorkBufferWipe used(m_buffers);
    used.usesA(kFolderRecordSize);
    EncryptFolderRecord(m_crypto, attributes, dosDateTime, m_buffers.a());
    return m_volumes.VolumeWrite(slot, m_buffers.a(), kFolderRecordSize, true) == VolumeIoResult::Ok
               ? FolderRecordResult::Done
               : FolderRecordResult::WriteError;
}

CopyFileResult FilePipeline::CopyFileRecord(int sourceSlot, int targetSlot, std::int64_t size)
{
    m_breakConfirmed = false;
    WorkBufferWipe wipe(m_buffers);
    if (size < 0)
        return CopyFileResult::SourceReadError;
    CopyFileResult failure = CopyFileResult::Done;
    if (!m_volumes.shared().compressed) {
        const std::int64_t length = size + static_cast<std::int64_t>(kUncompressedRecordOverhead);
        copyBytes(sourceSlot, targetSlot, length, size, failure);
        return failure;
    }

    std::uint8_t* a = m_buffers.a();
    if (m_volumes.VolumeRead(sourceSlot, a, kLengthUnitSize) != VolumeIoResult::Ok)
        return CopyFileResult::SourceReadError;
    std::uint64_t bodyLength = 0;
    if (!DecryptLengthUnit(m_crypto, a, bodyLength))
        return CopyFileResult::LengthMacError;
    if (bodyLength > static_cast<std::uint64_t>(INT64_MAX))
        return CopyFileResult::SourceReadError;
    if (m_volumes.VolumeWrite(targetSlot, a, kLengthUnitSize, true) != VolumeIoResult::Ok)
        return CopyFileResult::WriteError;
    copyBytes(sourceSlot, targetSlot, static_cast<std::int64_t>(bodyLength), size, failure);
    return failure;
}

bool FilePipeline::copyBytes(int sourceSlot, int targetSlot, std::int64_t length, std::int64_t size,
                             CopyFileResult& failure)
{
    // The progress total counts file sizes, so the record's bytes are scaled to the size
    // and the position is set exactly at the end.
    const std::int64_t before = m_interaction.Progress().done();
    const double scale = length > 0 ? static_cast<double>(size) / static_cast<double>(length) : 1.0;
    std::uint8_t* a = m_buffers.a();
    for (std::int64_t remaining = length; remaining > 0;) {
        const std::size_t n = pieceLength(remaining);
        if (m_volumes.VolumeRead(sourceSlot, a, n) != VolumeIoResult::Ok) {
            failure = CopyFileResult::SourceReadError;
            return false;
        }
        if (m_volumes.VolumeWrite(targetSlot, a, n, true) != VolumeIoResult::Ok) {
            failure = CopyFileResult::WriteError;
            return false;
        }
        m_interaction.ProgressAdd(std::llround(static_cast<double>(n) * scale));
        remaining -= static_cast<std::int64_t>(n);
        if (breakRequested())
            return true;
    }
    m_interaction.ProgressSet(before + size);
    return true;
}

CopyFolderResult FilePipeline::CopyFolderRecord(int sourceSlot, int targetSlot)
{
    m_breakConfirmed = false;
    WorkBufferWipe wipe(m_buffers);
    if (m_volumes.VolumeRead(sourceSlot, m_buffers.a(), kFolderRecordSize) != VolumeIoResult::Ok)
        return CopyFolderResult::SourceReadError;
    if (m_volumes.VolumeWrite(targetSlot, m_buffers.a(), kFolderRecordSize, true) != VolumeIoResult::Ok)
        return CopyFolderResult::WriteError;
    return CopyFolderResult::Done;
}

} // namespace zorv
