/*
 * Writes the units that follow the entry records into an archive slot, then closes it. Every write
 * goes through tell, writeWithRetry and cutBack: the slot position before a unit is taken first,
 * and after a failed write the user is asked Retry or Break. On Retry the slot is sought back to
 * that position and truncated, then the same bytes are written again. WriteComment and
 * WriteNameBlock store their unit's start in the shared volume state before writing. Each
 * name-block copy is the vector, then records encrypted and MAC'd piece by piece in buffer A, then
 * the MAC, after which the vector is advanced.
 */
#include "archive/write/ArchiveTrailerWriter.h"

#include <cstring>
#include <vector>

#include "archive/SmallUnits.h"
#include "cipher/ZorvCipher.h"

namespace zorv {

namespace {

// Ends every failure text here, so each Retry/Break question says the write stops on Break.
const std::string kCannotProceed = ". Encryption cannot proceed";

// Only the Retry button counts as true; any other value the box returns is treated as Break.
bool retryOrBreak(Interaction& interaction, const std::string& text)
{
    return interaction.ShowMessageBox(text, kButtonRetry | kButtonBreak, MessageKind::Error) == kButtonRetry;
}

} // namespace

ArchiveTrailerWriter::ArchiveTrailerWriter(VolumeSetWriter& volumes, ArchiveCrypto crypto, WorkBuffers& buffers,
                                           Interaction& interaction)
    : m_volumes(volumes), m_crypto(crypto), m_buffers(buffers), m_interaction(interaction)
{
}

bool ArchiveTrailerWriter::tell(int slot, const std::string& archiveName, std::int64_t& position)
{
    // A negative VolumeTell result is a failure; the loop repeats until a position of zero or more
    // is read or the user breaks.
    for (;;) {
        position = m_volumes.VolumeTell(slot);
        if (position >= 0)
            return true;
        if (!retryOrBreak(m_interaction,
                          "Error in determining current position in archive " + archiveName + kCannotProceed))
            return false;
    }
}

bool ArchiveTrailerWriter::cutBack(int slot, std::int64_t position, const std::string& archiveName)
{
    for (;;) {
        // The seek must succeed before the truncate is tried (short-circuit), and on Retry both
        // steps are repeated together.
        if (m_volumes.VolumeSeek(slot, true, position) == VolumeSeekResult::Ok &&
            m_volumes.VolumeTruncate(slot) == VolumeTruncateResult::Ok)
            return true;
        if (!retryOrBreak(m_interaction, "Error in seek operation and in setting end-of-file mark in archive " +
                                             archiveName + kCannotProceed))
            return false;
    }
}

bool ArchiveTrailerWriter::writeWithRetry(int slot, const std::uint8_t* data, std::size_t length, std::int64_t position,
                                          const std::string& failureText, const std::string& archiveName)
{
    // The user is asked first and the slot is cut back only after Retry, so the next pass writes
    // the same bytes from position; Break at the question or during the cut-back returns false.
    while (m_volumes.VolumeWrite(slot, data, length, true) != VolumeIoResult::Ok) {
        if (!retryOrBreak(m_interaction, failureText) || !cutBack(slot, position, archiveName))
            return false;
    }
    return true;
}

TrailerWriteResult ArchiveTrailerWriter::WriteComment(int slot, std::string_view comment,
                                                      const std::string& archiveName)
{
    WorkBufferWipe wipe(m_buffers);
    std::int64_t position = 0;
    if (!tell(slot, archiveName, position))
        return TrailerWriteResult::Break;
    // Stored even for an empty comment, which then has a position but no bytes.
    m_volumes.shared().commentPosition = position;
    if (comment.empty())
        return TrailerWriteResult::Done;
    // The unit is built in its own vector, apart from buffer A, and is zeroed below whether or not
    // the write succeeded.
    std::vector<std::uint8_t> unit = EncryptCommentUnit(m_crypto, comment);
    const bool written = writeWithRetry(
        slot, unit.data(), unit.size(), position,
        "No access in writing encrypted comment to archive " + archiveName + kCannotProceed, archiveName);
    SecureZero(unit.data(), unit.size());
    return written ? TrailerWriteResult::Done : TrailerWriteResult::Break;
}

bool ArchiveTrailerWriter::writeCopy(int slot, NameRecordSource& records, const std::string& archiveName)
{
    std::int64_t start = 0;
    if (!tell(slot, archiveName, start))
        return false;
    std::uint8_t* a = m_buffers.a();
    const std::string blockFailure =
        "No access in writing encrypted file-name-block to archive " + archiveName + kCannotProceed;

    // The vector goes into the archive unencrypted at the head of each copy, and the same bytes in
    // A are handed to begin before A is reused for records.
    std::memcpy(a, m_crypto.vector.data(), kVectorSize);
    if (!writeWithRetry(slot, a, kVectorSize, start,
                        "No access in writing Initialization Vector to archive " + archiveName + kCannotProceed,
                        archiveName))
        return false;
    m_crypto.begin(a);

    std::size_t fill = 0;
    // position always marks the first byte still held in A, which is where a retried piece write
    // cuts back to.
    std::int64_t position = start + static_cast<std::int64_t>(kVectorSize);
    records.rewind();
    NameRecordView record;
    while (records.next(record)) {
        // Over-long paths are dropped before sizing, so they are neither encrypted, counted toward
        // a piece nor folded into the MAC.
        if (record.path.size() > kMaxNamePathLength)
            continue;
        const std::size_t size = record.path.size() + kNameRecordOverhead;
        // A piece is flushed only when the next record would not fit, so a record is never split.
        // If kPieceSize were 1,000, a 200-byte record arriving at fill 900 flushes those 900 bytes
        // and then starts the new piece at offset 0.
        if (fill + size > kPieceSize) {
            if (!writeWithRetry(slot, a, fill, position, blockFailure, archiveName))
                return false;
            position += static_cast<std::int64_t>(fill);
            fill = 0;
        }
        EncodeNameRecordView(record, a + fill);
        // Records are encrypted in place and MAC'd in source order; rewind above restarts the
        // source, so the second copy covers the same records.
        m_crypto.cipher.ZorvEncryptMac(a + fill, size);
        fill += size;
    }
    m_crypto.cipher.ZorvMacFinal();
    std::memcpy(a + fill, m_crypto.cipher.MacValue(), kMacSize);
    // The last write carries the remaining records together with the MAC.
    if (!writeWithRetry(slot, a, fill + kMacSize, position, blockFailure, archiveName))
        return false;
    // Advancing after each copy puts the second copy under a different vector from the first.
    m_crypto.advanceVector();
    return true;
}

TrailerWriteResult ArchiveTrailerWriter::WriteNameBlock(int slot, NameRecordSource& records,
                                                        const std::string& archiveName)
{
    WorkBufferWipe wipe(m_buffers);
    m_interaction.ProgressDetail("Encryption of folder and file names");
    std::int64_t position = 0;
    if (!tell(slot, archiveName, position))
        return TrailerWriteResult::Break;
    m_volumes.shared().nameBlockPosition = position;
    // Both copies share the one stored position; the second starts wherever the first ended.
    for (int copy = 1; copy <= 2; ++copy) {
        m_interaction.ProgressDetail("Encryption of folder and file names - copy No " + std::to_string(copy));
        if (!writeCopy(slot, records, archiveName))
            return TrailerWriteResult::Break;
    }
    return TrailerWriteResult::Done;
}

HeaderWriteResult ArchiveTrailerWriter::WriteHeaderAndClose(int slot, const std::string& archiveName)
{
    for (;;) {
        // Only HeaderWriteFailed is retried, by calling VolumeFinalize again; CloseFailed ends the
        // loop with a notice because the header was already written.
        switch (m_volumes.VolumeFinalize(slot)) {
        case VolumeCloseResult::Ok:
            return HeaderWriteResult::Done;
        case VolumeCloseResult::CloseFailed:
            m_interaction.ShowMessageBox("Error in closing created archive " + archiveName +
                                             ". Encryption was finished. In case of problems with opening the "
                                             "archive, restart computer and try to open the archive again",
                                         kButtonOk, MessageKind::Error);
            return HeaderWriteResult::CloseError;
        case VolumeCloseResult::HeaderWriteFailed:
            if (!retryOrBreak(m_interaction, "No access in writing header to archive " + archiveName + kCannotProceed))
                return HeaderWriteResult::Break;
            break;
        }
    }
}

} // namespace zorv
