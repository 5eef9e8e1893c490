/*
 * Reads and authenticates one copy of the encrypted file-name-block. readCopy seeks to the copy
 * and reads its vector to start the cipher, then pulls records through a RecordWindow in buffer A.
 * Each record's two length bytes are decrypted first, and they tell how many more bytes to decrypt
 * in place and hand to the visitor. Records go strictly in order, so every block byte enters the
 * MAC once. After the last one, the stored MAC that follows is read from the volume's current
 * position and compared.
 */
#include "archive/NameBlockReader.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "archive/LittleEndian.h"
#include "cipher/ZorvCipher.h"

namespace zorv {

namespace {

constexpr std::size_t kWindowSize = kPieceSize;
// Kind byte, size and data position after the path of a record.
constexpr std::size_t kRecordTail = kNameRecordOverhead - 2;
// The running count is shown every 5000 records, not on each one.
constexpr std::int64_t kCountStep = 5000;

std::string secondCopySuffix(int copyNumber)
{
    return copyNumber == 1 ? ". Second copy of file-name-block will be used" : "";
}

// The window over the copy's records: bytes [m_position, m_end) are read but not yet
// consumed. Refilling moves them to the front and reads what the block still has.
class RecordWindow {
public:
    RecordWindow(VolumeSet& volumes, int slot, std::uint8_t* window, std::int64_t recordBytes)
        : m_volumes(volumes), m_slot(slot), m_window(window), m_recordBytes(recordBytes)
    {
    }

    std::size_t available() const { return m_end - m_position; }
    std::uint8_t* current() { return m_window + m_position; }
    void consume(std::size_t length) { m_position += length; }

    // Makes at least wanted bytes available if the block still has them; false on a read failure.
    bool ensure(std::size_t wanted)
    {
        if (available() >= wanted)
            return true;
        // Kept bytes are fewer than wanted, and the read fills either all remaining room or the
        // rest of the block. So available() still below wanted after a true return means the block
        // is used up; a record of at most 2 + 65,535 + 17 bytes always fits the window.
        const std::size_t kept = available();
        std::memmove(m_window, m_window + m_position, kept);
        m_position = 0;
        m_end = kept;
        // m_read never passes recordBytes, so the volume is left exactly at the MAC that follows
        // the records.
        const std::int64_t unread = m_recordBytes - m_read;
        const std::size_t room = kWindowSize - m_end;
        const std::size_t length = unread < static_cast<std::int64_t>(room) ? static_cast<std::size_t>(unread) : room;
        if (length == 0)
            return true;
        if (m_volumes.VolumeRead(m_slot, m_window + m_end, length) != VolumeIoResult::Ok)
            return false;
        m_end += length;
        m_read += static_cast<std::int64_t>(length);
        return true;
    }

private:
    VolumeSet& m_volumes;
    int m_slot;
    std::uint8_t* m_window;
    std::int64_t m_recordBytes;
    std::int64_t m_read = 0;
    std::size_t m_position = kWindowSize; // an empty window counts as fully consumed
    std::size_t m_end = kWindowSize;
};

} // namespace

NameBlockReader::NameBlockReader(VolumeSet& volumes, ArchiveCrypto crypto, WorkBuffers& buffers,
                                 Interaction& interaction)
    : m_volumes(volumes), m_crypto(crypto), m_buffers(buffers), m_interaction(interaction)
{
}

void NameBlockReader::reportReadError(const CopyRequest& request, const std::string& archiveName)
{
    m_interaction.ShowMessageBox("Error in reading from archive " + archiveName + secondCopySuffix(request.copyNumber),
                                 kButtonOk, MessageKind::Error);
}

bool NameBlockReader::positionAndReadVector(int slot, const CopyRequest& request, const std::string& archiveName,
                                            std::uint8_t* vector)
{
    const std::string suffix = secondCopySuffix(request.copyNumber);
    for (;;) {
        // Retry goes back to the seek even after a failed read, so the vector is always read again
        // from request.start.
        if (m_volumes.VolumeSeek(slot, false, request.start) != VolumeSeekResult::Ok) {
            if (m_interaction.ShowMessageBox("Error in seek operation in archive " + archiveName + suffix,
                                             kButtonRetry | kButtonOk, MessageKind::Error) == kButtonRetry)
                continue;
            return false;
        }
        if (m_volumes.VolumeRead(slot, vector, kVectorSize) == VolumeIoResult::Ok)
            return true;
        if (m_interaction.ShowMessageBox("Error in reading from archive " + archiveName + suffix,
                                         kButtonRetry | kButtonOk, MessageKind::Error) != kButtonRetry)
            return false;
    }
}

NameBlockCopyOutcome NameBlockReader::readCopy(int slot, const CopyRequest& request, const std::string& archiveName,
                                               const NameRecordVisitor& visitor)
{
    NameBlockCopyOutcome outcome;
    std::array<std::uint8_t, kVectorSize> vector{};
    if (!positionAndReadVector(slot, request, archiveName, vector.data())) {
        outcome.status = NameBlockCopyStatus::ReadError;
        return outcome;
    }
    // The copy's vector starts the cipher and MAC, and it is wiped as soon as it has been used.
    m_crypto.begin(vector.data());
    SecureZero(vector.data(), vector.size());

    RecordWindow window(m_volumes, slot, m_buffers.a(), request.recordBytes);
    ZorvCipher& cipher = m_crypto.cipher;
    std::int64_t consumed = 0;
    bool malformed = false;
    while (consumed < request.recordBytes) {
        // An abort returns with status still Good and the MAC unchecked, so callers have to look
        // at aborted.
        if (request.interactive && m_interaction.AbortRequested()) {
            outcome.aborted = true;
            return outcome;
        }
        if (!window.ensure(2)) {
            outcome.status = NameBlockCopyStatus::ReadError;
            reportReadError(request, archiveName);
            return outcome;
        }
        // Records that do not fill the block exactly: the rest still goes through the MAC,
        // but the copy is damaged whatever the MAC says.
        if (window.available() < 2) {
            // After a successful ensure with bytes left in the block, one byte stands here; it is
            // still decrypted so that the MAC covers the whole block.
            cipher.ZorvDecryptMac(window.current(), window.available());
            consumed += static_cast<std::int64_t>(window.available());
            // Only the first fault is recorded in damage; later ones just keep malformed set.
            if (!malformed)
                outcome.damage = {true, -1};
            malformed = true;
            break;
        }
        cipher.ZorvDecryptMac(window.current(), 2);
        const std::size_t pathLength = loadU16(window.current());
        // Example: pathLength 10 gives recordSize 29, with the path at bytes 2 to 11 and the kind
        // byte at 12.
        const std::size_t recordSize = 2 + pathLength + kRecordTail;
        if (!window.ensure(recordSize)) {
            outcome.status = NameBlockCopyStatus::ReadError;
            reportReadError(request, archiveName);
            return outcome;
        }
        if (window.available() < recordSize) {
            cipher.ZorvDecryptMac(window.current() + 2, window.available() - 2);
            consumed += static_cast<std::int64_t>(window.available());
            if (!malformed)
                outcome.damage = {true, -1};
            malformed = true;
            break;
        }
        std::uint8_t* record = window.current();
        cipher.ZorvDecryptMac(record + 2, recordSize - 2);
        const std::uint8_t* tail = record + 2 + pathLength;
        const int kind = tail[0];
        // A bad kind does not stop the loop: the remaining records are still decrypted for the
        // MAC, but the visitor is no longer called.
        if (kind < 1 || kind > 4) {
            if (!malformed)
                outcome.damage = {false, kind};
            malformed = true;
        } else if (visitor && !malformed &&
                   !visitor(std::string_view(reinterpret_cast<const char*>(record + 2), pathLength), kind,
                            loadI64(tail + 1), loadI64(tail + 9))) {
            // The visitor ran out of memory: the copy ends at once, without reading the MAC.
            outcome.outOfMemory = true;
            return outcome;
        }
        window.consume(recordSize);
        consumed += static_cast<std::int64_t>(recordSize);
        // Records with an impossible kind are counted too.
        ++outcome.records;
        if (request.interactive && outcome.records % kCountStep == 0)
            m_interaction.ProgressDetail(std::to_string(outcome.records));
    }

    // The MAC now covers every byte of the block, and the stored value follows directly on the
    // volume.
    cipher.ZorvMacFinal();
    std::array<std::uint8_t, kMacSize> stored{};
    if (m_volumes.VolumeRead(slot, stored.data(), stored.size()) != VolumeIoResult::Ok) {
        outcome.status = NameBlockCopyStatus::ReadError;
        reportReadError(request, archiveName);
        return outcome;
    }
    // Records that make no sense under a MAC that holds: the key was right, the block is damaged.
    if (!MacMatches(cipher.MacValue(), stored.data(), kMacSize))
        outcome.status = NameBlockCopyStatus::MacError;
    else if (malformed)
        outcome.status = NameBlockCopyStatus::Damaged;
    // MacError outranks Damaged, so Good here means authenticated and well formed.
    return outcome;
}

} // namespace zorv
