/*
 * Decrypts one file record and checks its MAC. DecryptRecord resets the info and runs a
 * RecordDecoder in its plain or compressed mode. Both modes read a head that starts the cipher and
 * holds the attributes and DOS date-time, then stream content to the sink in pieces or blocks.
 * Both end by comparing the computed MAC with the stored one that follows the content.
 * FileRecordReader connects this to one volume slot and to the interaction's progress and abort,
 * with buffers wiped on return.
 */
#include "archive/FileRecordDecryption.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "archive/CompressedBlock.h"
#include "archive/LittleEndian.h"
#include "archive/SmallUnits.h"

namespace zorv {
namespace {

// Holds references to the caller's input, buffers, sink and info for the length of one
// DecryptRecord call, so it must not outlive them.
class RecordDecoder {
public:
    RecordDecoder(RecordInput& input, ArchiveCrypto crypto, WorkBuffers& buffers, const DecryptedSink& sink,
                  DecryptedFileInfo& info, RecordProgress* progress)
        : m_input(input), m_crypto(crypto), m_buffers(buffers), m_sink(sink), m_info(info), m_progress(progress)
    {
    }

    DecryptFileResult plain(std::int64_t size);
    DecryptFileResult compressed(std::optional<std::uint64_t> knownBodyLength);

private:
    // Every byte passed through ZorvDecryptMac is covered. The stored MAC follows the content
    // directly, and failing to read it counts as ReadError, not MacError.
    DecryptFileResult checkMac();
    void reportProgress(std::uint64_t bytes)
    {
        if (m_progress != nullptr)
            m_progress->add(static_cast<std::int64_t>(bytes));
    }
    bool breakRequested() { return m_progress != nullptr && m_progress->breakRequested(); }

    RecordInput& m_input;
    ArchiveCrypto m_crypto;
    WorkBuffers& m_buffers;
    const DecryptedSink& m_sink;
    DecryptedFileInfo& m_info;
    RecordProgress* m_progress;
};

DecryptFileResult RecordDecoder::checkMac()
{
    m_crypto.cipher.ZorvMacFinal();
    std::array<std::uint8_t, kMacSize> stored{};
    if (!m_input.read(stored.data(), stored.size()))
        return DecryptFileResult::ReadError;
    return MacMatches(m_crypto.cipher.MacValue(), stored.data(), kMacSize) ? DecryptFileResult::Ok
                                                                           : DecryptFileResult::MacError;
}

// The head starts the cipher, and only its 8 bytes from offset 16 are decrypted: attributes at 16,
// DOS date-time at 20. With size 0 the loop is skipped and only the MAC is checked.
DecryptFileResult RecordDecoder::plain(std::int64_t size)
{
    std::uint8_t* a = m_buffers.a();
    if (!m_input.read(a, kRecordHeadSize))
        return DecryptFileResult::ReadError;
    m_crypto.begin(a);
    m_crypto.cipher.ZorvDecryptMac(a + 16, 8);
    m_info.attributes = loadI32(a + 16);
    m_info.dosDateTime = loadI32(a + 20);

    // For example, a size of 2.5 times kPieceSize is read as two full pieces and one half piece.
    for (std::int64_t remaining = size; remaining > 0;) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::int64_t>(remaining, static_cast<std::int64_t>(kPieceSize)));
        if (!m_input.read(a, n))
            return DecryptFileResult::ReadError;
        m_crypto.cipher.ZorvDecryptMac(a, n);
        // An empty sink only verifies, but contentLength still counts the bytes.
        if (m_sink && !m_sink(a, n))
            return DecryptFileResult::WriteError;
        m_info.contentLength += n;
        reportProgress(n);
        remaining -= static_cast<std::int64_t>(n);
        // The break is checked after a piece has been written, so an aborted file keeps everything
        // up to that piece.
        if (breakRequested())
            return DecryptFileResult::Aborted;
    }
    return checkMac();
}

// Failing to reserve buffer B is reported as DecompressionError. The head holds the length unit
// first; the cipher starts at offset 32, with attributes at 48 and the DOS date-time at 52.
DecryptFileResult RecordDecoder::compressed(std::optional<std::uint64_t> knownBodyLength)
{
    if (!m_buffers.allocateB())
        return DecryptFileResult::DecompressionError;
    std::uint8_t* a = m_buffers.a();
    std::uint8_t* b = m_buffers.b();
    if (!m_input.read(a, kCompressedRecordHeadSize))
        return DecryptFileResult::ReadError;
    // The 0 is only a placeholder: without a known length, DecryptLengthUnit supplies the value or
    // the call fails.
    std::uint64_t bodyLength = knownBodyLength.value_or(0);
    if (!knownBodyLength && !DecryptLengthUnit(m_crypto, a, bodyLength))
        return DecryptFileResult::LengthMacError;
    m_crypto.begin(a + 32);
    m_crypto.cipher.ZorvDecryptMac(a + 48, 8);
    m_info.attributes = loadI32(a + 48);
    m_info.dosDateTime = loadI32(a + 52);

    std::uint64_t total = kFirstBlockOffset;
    // Each block starts with an encrypted 4-byte length that includes itself, and a length of 0
    // ends the list. total is checked against the body length before the block body is read, so a
    // false length cannot read past it.
    for (;;) {
        std::array<std::uint8_t, 4> field{};
        if (!m_input.read(field.data(), field.size()))
            return DecryptFileResult::ReadError;
        m_crypto.cipher.ZorvDecryptMac(field.data(), field.size());
        const std::uint32_t blockLength = loadU32(field.data());
        if (blockLength == 0)
            break;
        total += blockLength;
        if (!BlockLengthAcceptable(blockLength) || total > bodyLength)
            return DecryptFileResult::DecompressionError;
        // The 4 subtracted are the length field already read.
        const std::size_t bodyBytes = blockLength - 4;
        if (!m_input.read(b, bodyBytes))
            return DecryptFileResult::ReadError;
        m_crypto.cipher.ZorvDecryptMac(b, bodyBytes);
        std::uint64_t produced = 0;
        // The output goes into A, up to WorkBuffers::kSize bytes at a time. produced is added even
        // when inflating fails, so contentLength covers partial output.
        const BlockInflate inflated = InflateBlockBody({b, bodyBytes}, a, WorkBuffers::kSize, m_sink, produced);
        m_info.contentLength += produced;
        if (inflated == BlockInflate::Damaged)
            return DecryptFileResult::DecompressionError;
        if (inflated == BlockInflate::SinkFailed)
            return DecryptFileResult::WriteError;
        reportProgress(produced);
        if (breakRequested())
            return DecryptFileResult::Aborted;
    }
    return checkMac();
}

class VolumeRecordInput : public RecordInput {
public:
    VolumeRecordInput(VolumeSet& volumes, int slot) : m_volumes(volumes), m_slot(slot) {}
    bool read(std::uint8_t* data, std::size_t length) override
    {
        // Any VolumeIoResult other than Ok counts as a failed read.
        return m_volumes.VolumeRead(m_slot, data, length) == VolumeIoResult::Ok;
    }

private:
    VolumeSet& m_volumes;
    int m_slot;
};

class InteractionProgress : public RecordProgress {
public:
    explicit InteractionProgress(Interaction& interaction) : m_interaction(interaction) {}
    void add(std::int64_t bytes) override { m_interaction.ProgressAdd(bytes); }
    // ConfirmBreak is asked only once an abort is pending, and a break needs the user's
    // confirmation.
    bool breakRequested() override { return m_interaction.AbortRequested() && m_interaction.ConfirmBreak(); }

private:
    Interaction& m_interaction;
};

} // namespace

DecryptFileResult DecryptRecord(RecordInput& input, bool compressed, std::int64_t size, ArchiveCrypto crypto,
                                WorkBuffers& buffers, const DecryptedSink& sink, DecryptedFileInfo& info,
                                RecordProgress* progress, std::optional<std::uint64_t> knownBodyLength)
{
    // Resetting info first means a failure before the head leaves attributes and time at -1.
    info = DecryptedFileInfo{};
    RecordDecoder decoder(input, crypto, buffers, sink, info, progress);
    if (compressed)
        return decoder.compressed(knownBodyLength);
    // Only the plain mode uses size, so a negative size is refused there and ignored for
    // compressed records.
    if (size < 0)
        return DecryptFileResult::ReadError;
    return decoder.plain(size);
}

FileRecordReader::FileRecordReader(VolumeSet& volumes, ArchiveCrypto crypto, WorkBuffers& buffers,
                                   Interaction& interaction)
    : m_volumes(volumes), m_crypto(crypto), m_buffers(buffers), m_interaction(interaction)
{
}

DecryptFileResult FileRecordReader::DecryptFileRecord(int slot, std::int64_t size, const DecryptedSink& sink,
                                                      DecryptedFileInfo& info)
{
    // Declared first, so it is destroyed last, after input and progress. The compressed flag comes
    // from the volume set, and no known body length is passed.
    WorkBufferWipe wipe(m_buffers);
    VolumeRecordInput input(m_volumes, slot);
    InteractionProgress progress(m_interaction);
    return DecryptRecord(input, m_volumes.shared().compressed, size, m_crypto, m_buffers, sink, info, &progress);
}

} // namespace zorv
