/*
 * Reads an archive's header, size, comment and both file-name-block copies through the volume set,
 * and turns each failure into the message the user sees. ReadArchive sets the order: readHeader
 * opens the archive slot, the total length fixes where the name-block copies lie, readComment
 * decrypts the comment, and the name-block reader reads copy 1 then copy 2, optionally appending
 * entries to the list. An interactive read is an opening and needs one good name-block copy. A
 * non-interactive read checks a written archive and needs both copies and the comment good. The
 * slot is closed before any result is reported.
 */
#include "archive/ArchiveReader.h"

#include <array>
#include <new>

#include "archive/DamageMessages.h"
#include "archive/NameRecord.h"
#include "archive/SmallUnits.h"
#include "archive/VolumeNames.h"
#include "cipher/ZorvCipher.h"
#include "list/EntryList.h"
#include "platform/FileSystem.h"

namespace zorv {

namespace {

// Appended where the archive opened from only one copy of a duplicated structure, asking the user
// to rewrite the archive.
const std::string kRecommendUpdate =
    ". We RECOMMEND TO UPDATE THE ARCHIVE - OPEN THE ARCHIVE FOR UPDATE AND PRESS \"UPDATE\"";

// Ok has no message and yields an empty string; the Damaged text is built from the impossible
// value the header copy gave.
std::string headerMessage(VolumeOpenResult result, const std::string& name, const HeaderDamage& damage)
{
    switch (result) {
    case VolumeOpenResult::Damaged:
        return HeaderDamageText(name, damage, ". Archive cannot be open");
    case VolumeOpenResult::BothReadErrors:
        return "Error in reading both copies of header of archive " + name + ". Archive cannot be open";
    case VolumeOpenResult::BothMacErrors:
        return "MAC: Error in decrypting both copies of header of archive " + name +
               ". Incorrect key used or archive corrupted";
    case VolumeOpenResult::ReadAndMacError:
        return "Disk read errors and MAC errors in decrypting both copies of header of archive " + name +
               ". Archive cannot be open";
    case VolumeOpenResult::OneCopyGood:
        return "Disk read errors or MAC errors in decrypting one of the two copies of header of archive " + name +
               ". Archive could be open only thanks to the second copy of the header" + kRecommendUpdate;
    case VolumeOpenResult::OpenFailed:
        return "Error in opening archive " + name;
    case VolumeOpenResult::Ok:
        break;
    }
    return {};
}

// The archive's size is the sum of its volumes, the last one measured: when that file is
// not there, the message names it, so that the user knows which file to bring back.
std::string sizeFailureMessage(const std::string& name, const VolumeSet& volumes)
{
    // Only the last volume is checked for presence: with 4 volumes it is VolumeName(base, 3). A
    // single-volume archive gets no volume hint.
    std::string text = "Error in determining size of archive " + name;
    const std::int32_t count = volumes.volumeCount(kArchiveSlot);
    if (count > 1) {
        const std::string last = VolumeName(volumes.baseName(kArchiveSlot), count - 1);
        if (!pathExists(last))
            text += ". Volume " + last + " of the archive is missing";
    }
    return text + ". Archive cannot be open";
}

} // namespace

// The name-block reader is built over the same volume set, crypto, buffers and interaction as this
// reader.
ArchiveReader::ArchiveReader(VolumeSet& volumes, ArchiveCrypto crypto, WorkBuffers& buffers, Interaction& interaction,
                             EntryList& list)
    : m_volumes(volumes), m_crypto(crypto), m_buffers(buffers), m_interaction(interaction), m_list(list),
      m_nameBlock(volumes, crypto, buffers, interaction)
{
}

bool ArchiveReader::readHeader(const std::string& name, bool interactive, ArchiveReadResult& failure,
                               ArchiveReadReport& report)
{
    // Loops only while the user answers Retry to a hard failure. Each pass opens the slot again
    // and records the latest result in the report.
    for (;;) {
        const VolumeOpenResult result = m_volumes.VolumeOpen(kArchiveSlot, name);
        report.header = result;
        if (result == VolumeOpenResult::Ok)
            return true;
        // With one failed copy the user is told either way; an opening goes on with the good copy.
        if (result == VolumeOpenResult::OneCopyGood) {
            m_interaction.ShowMessageBox(headerMessage(result, name, m_volumes.shared().headerDamage), kButtonOk,
                                         MessageKind::Error);
            if (interactive)
                return true;
            // The verification after writing accepts nothing less than both copies.
            (void)m_volumes.VolumeClose(kArchiveSlot);
            failure = ArchiveReadResult::Failed;
            return false;
        }
        // Any other failure offers Retry or Break, and any answer other than Retry fails the read.
        // A Retry outside an opening reopens under the same key.
        const int answer = m_interaction.ShowMessageBox(headerMessage(result, name, m_volumes.shared().headerDamage),
                                                        kButtonRetry | kButtonBreak, MessageKind::Error);
        if (answer != kButtonRetry) {
            failure = ArchiveReadResult::Failed;
            return false;
        }
        // With the wrong key a second try cannot help: the keys are asked again.
        if (interactive && result == VolumeOpenResult::BothMacErrors) {
            failure = ArchiveReadResult::RetryKeys;
            return false;
        }
    }
}

int ArchiveReader::readComment(OpenArchiveState& state, bool& outOfMemory)
{
    const SharedArchiveState& shared = m_volumes.shared();
    // When CommentLength gives 0 or less the archive has no comment, which counts as good.
    const std::int64_t length = CommentLength(shared.commentPosition, shared.nameBlockPosition);
    if (length <= 0)
        return kCommentGood;
    std::string text;
    try {
        // A length too large to allocate marks the read out of memory, which makes ReadArchive
        // skip the name block and fail.
        text.resize(static_cast<std::size_t>(length));
    } catch (const std::exception&) {
        outOfMemory = true;
        return kCommentDamaged;
    }
    std::array<std::uint8_t, kVectorSize> vector{};
    std::array<std::uint8_t, kMacSize> stored{};
    // Seek and the three reads are repeated together on Retry, so each try starts again at the
    // comment's position.
    for (;;) {
        // A position before the start of the archive is damage like any failed seek.
        if (shared.commentPosition < 0 ||
            m_volumes.VolumeSeek(kArchiveSlot, false, shared.commentPosition) != VolumeSeekResult::Ok) {
            if (m_interaction.ShowMessageBox("Error in seek operation in archive " + state.name +
                                                 ". Archive comment cannot be decrypted",
                                             kButtonRetry | kButtonContinue, MessageKind::Error) == kButtonRetry)
                continue;
            return kCommentDamaged;
        }
        // The unit is laid out as vector, encrypted text of the known length, then MAC; the loop
        // ends only when all three reads succeed.
        if (m_volumes.VolumeRead(kArchiveSlot, vector.data(), vector.size()) == VolumeIoResult::Ok &&
            m_volumes.VolumeRead(kArchiveSlot, text.data(), text.size()) == VolumeIoResult::Ok &&
            m_volumes.VolumeRead(kArchiveSlot, stored.data(), stored.size()) == VolumeIoResult::Ok)
            break;
        // Continue gives up only on the comment; the read itself goes on with kCommentDamaged.
        if (m_interaction.ShowMessageBox("Error in reading encrypted comment from archive " + state.name,
                                         kButtonRetry | kButtonContinue, MessageKind::Error) != kButtonRetry) {
            SecureZero(text.data(), text.size());
            return kCommentDamaged;
        }
    }
    // The comment is decrypted in place, with the stream started from its own stored vector.
    m_crypto.begin(vector.data());
    m_crypto.cipher.ZorvDecryptMac(reinterpret_cast<std::uint8_t*>(text.data()), text.size());
    m_crypto.cipher.ZorvMacFinal();
    if (!MacMatches(m_crypto.cipher.MacValue(), stored.data(), kMacSize)) {
        // Text that fails authentication is not shown as the archive's comment.
        SecureZero(text.data(), text.size());
        m_interaction.ShowMessageBox("MAC: Error in decrypting archive comment - archive " + state.name +
                                         " could be corrupted. Attempt to open archive will continue",
                                     kButtonOk, MessageKind::Error);
        return kCommentDamaged;
    }
    // The swap moves the plaintext into the state without copying; text then holds the state's
    // former comment, which is wiped.
    state.comment.swap(text);
    SecureZero(text.data(), text.size());
    return kCommentGood;
}

void ArchiveReader::reportCopies(const std::string& name, const NameBlockCopyOutcome& copy1,
                                 const NameBlockCopyOutcome& copy2)
{
    using S = NameBlockCopyStatus;
    const S first = copy1.status;
    const S second = copy2.status;
    // pair matches the two statuses in either order, so (ReadError, Good) and (Good, ReadError)
    // share one message.
    const auto pair = [&](S a, S b) { return (first == a && second == b) || (first == b && second == a); };
    std::string text;
    // Damage takes precedence over every other status; when both copies are damaged, copy 1's
    // damage is described. If the other copy is Good, the archive opened anyway and an update is
    // advised.
    if (first == S::Damaged || second == S::Damaged) {
        const NameBlockDamage& damage = first == S::Damaged ? copy1.damage : copy2.damage;
        text = first == S::Good || second == S::Good ? NameBlockOneCopyDamageText(name, damage) + kRecommendUpdate
                                                     : NameBlockDamageText(name, damage);
    } else if (pair(S::MacError, S::MacError)) {
        text = "MAC: Error in decrypting both copies of file-name-block of archive " + name +
               ". Archive could be corrupted. Archive cannot be open";
    } else if (pair(S::ReadError, S::ReadError)) {
        text = "Error in reading both copies of file-name-block of archive " + name +
               ". Archive cannot be open. Reset computer or copy archive to another disk and try again";
    } else if (pair(S::ReadError, S::MacError)) {
        text = "MAC decryption errors and read errors in both copies of file-name-block of archive " + name +
               ". Archive could be corrupted. Archive cannot be open. Reset computer or copy archive to another "
               "disk and try again";
    } else if (pair(S::ReadError, S::Good)) {
        text = "Read error in one of the two copies of file-name-block of archive " + name +
               ". Archive could be open only thanks to the second copy of the block" + kRecommendUpdate;
    } else if (pair(S::MacError, S::Good)) {
        text = "MAC: Error in decrypting one of the two copies of file-name-block of archive " + name +
               ". Archive could be corrupted. Archive could be open only thanks to the second copy of the block" +
               kRecommendUpdate;
    }
    // Two Good copies build no text, so no box is shown.
    if (!text.empty())
        m_interaction.ShowMessageBox(text, kButtonOk, MessageKind::Error);
}

ArchiveReadResult ArchiveReader::ReadArchive(OpenArchiveState& state, bool interactive, ArchiveReadReport* report)
{
    // The guard lives for the whole call, so its destructor runs on every return path below.
    WorkBufferWipe wipe(m_buffers);
    ArchiveReadReport local;
    // A caller that passes no report still gets the fields filled, into a local that is then
    // discarded.
    ArchiveReadReport& found = report != nullptr ? *report : local;
    found = ArchiveReadReport{};
    const std::string& name = state.name;
    // The previous comment is wiped first, so a failed read cannot leave it in the state.
    SecureZero(state.comment.data(), state.comment.size());
    state.comment.clear();
    // Set before the header is read, so the volume set opens this archive as self-decrypting or
    // standard accordingly.
    m_volumes.shared().openingSelfDecrypting = state.selfDecrypting;

    ArchiveReadResult failure = ArchiveReadResult::Failed;
    if (!readHeader(name, interactive, failure, found))
        return failure;

    NameBlockGeometry geometry;
    // The total length of all volumes decides where the two name-block copies lie. While no valid
    // geometry results, Retry measures again and Break closes the slot and fails.
    for (;;) {
        state.totalLength = m_volumes.VolumeTotalLength(kArchiveSlot);
        geometry = ComputeNameBlockGeometry(state.totalLength, m_volumes.shared().nameBlockPosition);
        if (geometry.valid)
            break;
        if (m_interaction.ShowMessageBox(sizeFailureMessage(name, m_volumes), kButtonRetry | kButtonBreak,
                                         MessageKind::Error) != kButtonRetry) {
            (void)m_volumes.VolumeClose(kArchiveSlot);
            return ArchiveReadResult::Failed;
        }
    }
    // These come from what the volume set decoded from the header.
    state.compressed = m_volumes.shared().compressed;
    state.volumeSize = m_volumes.volumeSize(kArchiveSlot);
    state.volumeCount = m_volumes.volumeCount(kArchiveSlot);

    if (interactive) {
        m_interaction.ProgressStart("Opening archive - decrypting file-name-block into RAM", 100);
        // The bar starts half full before the name block is read.
        m_interaction.ProgressAdd(50);
    }

    // Its out-of-memory flag skips both name-block reads below.
    found.commentStatus = readComment(state, found.outOfMemory);

    if (interactive) {
        // Only an opening builds the list; a check after writing leaves it untouched.
        m_list.ChainClear();
        m_list.setMemoryFlag(true);
    }
    // Appends each decoded record to the list as it is; a null from ChainAppend makes the visitor
    // return false.
    const NameRecordVisitor listing = [this](std::string_view path, int kind, std::int64_t size,
                                             std::int64_t dataPosition) {
        return m_list.ChainAppend(kind, path, kAppendAsIs, size, dataPosition, kScanSettled) != nullptr;
    };
    // An empty visitor: the copy is checked without adding entries.
    const NameRecordVisitor none;
    NameBlockCopyOutcome first;
    NameBlockCopyOutcome second;
    if (!found.outOfMemory) {
        first = m_nameBlock.readCopy(kArchiveSlot, {1, geometry.copy1, geometry.recordBytes, interactive}, name,
                                     interactive ? listing : none);
        found.copy1 = first.status;
        found.aborted = first.aborted;
        found.outOfMemory = first.outOfMemory;
    }
    if (!found.outOfMemory && !found.aborted) {
        // Copy 2 is read even after copy 1 succeeded, to check it. It is listed only when copy 1
        // was not Good, and then the list is first emptied of whatever copy 1 appended.
        const bool listSecond = interactive && first.status != NameBlockCopyStatus::Good;
        if (listSecond)
            m_list.ChainClear();
        second = m_nameBlock.readCopy(kArchiveSlot, {2, geometry.copy2, geometry.recordBytes, interactive}, name,
                                      listSecond ? listing : none);
        found.copy2 = second.status;
        // The second read's flags replace the first's, which had to be false to get here.
        found.aborted = second.aborted;
        found.outOfMemory = second.outOfMemory;
    }

    bool failed = false;
    if (interactive) {
        m_interaction.ProgressFinish();
        // An opening needs one Good copy and no abort or out-of-memory; a damaged comment is
        // allowed.
        failed = found.aborted || found.outOfMemory ||
                 (found.copy1 != NameBlockCopyStatus::Good && found.copy2 != NameBlockCopyStatus::Good);
    } else {
        // A check after writing accepts nothing short of a good comment and two Good copies; one
        // ReadError copy already fails it.
        failed = found.outOfMemory || found.commentStatus != kCommentGood || found.copy1 != NameBlockCopyStatus::Good ||
                 found.copy2 != NameBlockCopyStatus::Good;
    }
    (void)m_volumes.VolumeClose(kArchiveSlot);
    // The slot is already closed when these boxes show. Out of memory replaces the per-copy
    // report; otherwise the copies are reported even on success, so one ReadError copy beside a
    // Good one still warns.
    if (found.outOfMemory)
        m_interaction.ShowMessageBox("Memory allocation error. Archive cannot be open", kButtonOk, MessageKind::Error);
    else
        reportCopies(name, first, second);

    // A failure leaves no entries and no comment behind.
    if (failed) {
        if (interactive)
            m_list.ChainClear();
        SecureZero(state.comment.data(), state.comment.size());
        state.comment.clear();
        return ArchiveReadResult::Failed;
    }
    return ArchiveReadResult::Opened;
}

} // namespace zorv
