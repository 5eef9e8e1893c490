#include "archive/FileRecordDecryption.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "archive/CompressedBlock.h"
#include "archive/LittleEndian.h"
#include "archive/SmallUnits.h"

namespace zorv {

FileRecordReader::FileRecordReader(VolumeSet& volumes, ArchiveCrypto crypto, WorkBuffers& buffers,
                                   Interaction& interaction)
    : m_volumes(volumes), m_crypto(crypto), m_buffers(buffers), m_interaction(interaction)
{
}

bool FileRecordReader::breakRequested()
{
    return m_interaction.AbortRequested() && m_interaction.ConfirmBreak();
}

DecryptFileResult FileRecordReader::DecryptFileRecord(int slot, std::int64_t size, const DecryptedSink& sink,
                                                      DecryptedFileInfo& info)
{
    WorkBufferWipe wipe(m_buffers);
    info = DecryptedFileInfo{};
    if (m_volumes.shared().compressed)
        return decryptCompressed(slot, sink, info);
    if (size < 0)
        return DecryptFileResult::ReadError;
    return decryptPlain(slot, size, sink, info);
}

DecryptFileResult FileRecordReader::checkMac(int slot)
{
    m_crypto.cipher.ZorvMacFinal();
    std::array<std::uint8_t, kMacSize> stored{};
    if (m_volumes.VolumeRead(slot, stored.data(), stored.size()) != VolumeIoResult::Ok)
        return DecryptFileResult::ReadError;
    return MacMatches(m_crypto.cipher.MacValue(), stored.data(), kMacSize) ? DecryptFileResult::Ok
                                                                           : DecryptFileResult::MacError;
}

DecryptFileResult FileRecordReader::decryptPlain(int slot, std::int64_t size, const DecryptedSink& sink,
                                                 DecryptedFileInfo& info)
{
    std::uint8_t* a = m_buffers.a();
    if (m_volumes.VolumeRead(slot, a, kRecordHeadSize) != VolumeIoResult::Ok)
        return DecryptFileResult::ReadError;
    m_crypto.begin(a);
    m_crypto.cipher.ZorvDecryptMac(a + 16, 8);
    info.attributes = loadI32(a + 16);
    info.dosDateTime = loadI32(a + 20);

    for (std::int64_t remaining = size; remaining > 0;) {
        const std::size_t n =
            static_cast<std::size_t>(std::min<std::int64_t>(remaining, static_cast<std::int64_t>(kPieceSize)));
        if (m_volumes.VolumeRead(slot, a, n) != VolumeIoResult::Ok)
            return DecryptFileResult::ReadError;
        m_crypto.cipher.ZorvDecryptMac(a, n);
        if (sink && !sink(a, n))
            return DecryptFileResult::WriteError;
        info.contentLength += n;
        m_interaction.ProgressAdd(static_cast<std::int64_t>(n));
        remaining -= static_cast<std::int64_t>(n);
        if (breakRequested())
            return DecryptFileResult::Aborted;
    }
    return checkMac(slot);
}

DecryptFileResult FileRecordReader::decryptCompressed(int slot, const DecryptedSink& sink, DecryptedFileInfo& info)
{
    if (!m_buffers.allocateB())
        return DecryptFileResult::DecompressionError;
    std::uint8_t* a = m_buffers.a();
    std::uint8_t* b = m_buffers.b();
    if (m_volumes.VolumeRead(slot, a, kCompressedRecordHeadSize) != VolumeIoResult::Ok)
        return DecryptFileResult::ReadError;
    std::uint64_t bodyLength = 0;
    if (!DecryptLengthUnit(m_crypto, a, bodyLength))
        return DecryptFileResult::LengthMacError;
    m_crypto.begin(a + 32);
    m_crypto.cipher.ZorvDecryptMac(a + 48, 8);
    info.attributes = loadI32(a + 48);
    info.dosDateTime = loadI32(a + 52);

    std::uint64_t total = kFirstBlockOffset;
    for (;;) {
        std::array<std::uint8_t, 4> field{};
        if (m_volumes.VolumeRead(slot, field.data(), field.size()) != VolumeIoResult::Ok)
            return DecryptFileResult::ReadError;
        m_crypto.cipher.ZorvDecryptMac(field.data(), field.size());
        const std::uint32_t blockLength = loadU32(field.data());
        if (blockLength == 0)
            break;
        total += blockLength;
        if (!BlockLengthAcceptable(blockLength) || total > bodyLength)
            return DecryptFileResult::DecompressionError;
        const std::size_t bodyBytes = blockLength - 4;
        if (m_volumes.VolumeRead(slot, b, bodyBytes) != VolumeIoResult::Ok)
            return DecryptFileResult::ReadError;
        m_crypto.cipher.ZorvDecryptMac(b, bodyBytes);
        std::uint64_t produced = 0;
        const BlockInflate inflated = InflateBlockBody({b, bodyBytes}, a, WorkBuffers::kSize, sink, produced);
        info.contentLength += produced;
        if (inflated == BlockInflate::Damaged)
            return DecryptFileResult::DecompressionError;
        if (inflated == BlockInflate::SinkFailed)
            return DecryptFileResult::WriteError;
        m_interaction.ProgressAdd(static_cast<std::int64_t>(produced));
        if (breakRequested())
            return DecryptFileResult::Aborted;
    }
    return checkMac(slot);
}

} // namespace zorv
