/*
 * Ties references into the shared application state to this object's own working key, vector,
 * volume set and reader. Both open overloads confirm the archive exists, wrap the caller's key
 * source into an ArchiveKeyRequest and pass it to OpenArchive; finishOpening then wipes the
 * working key and classifies the result, and a successful open also looks for the first missing
 * volume. restoreWorkingKey refills the key from the open-archive state when records must be read.
 */
#include "operations/OpenedArchive.h"

#include <algorithm>
#include <optional>

#include "archive/VolumeNames.h"
#include "cipher/ZorvCipher.h"
#include "list/EntryList.h"
#include "operations/ApplicationContext.h"
#include "platform/FileSystem.h"

namespace zorv {

OpenedArchive::OpenedArchive(ApplicationContext& app, Interaction& port)
    : m_cipher(app.cipher()), m_carriedArchive(app.carriedArchive()), m_port(port), m_list(app.list()),
      m_state(app.openArchive()), m_buffers(app.buffers()), m_key(kArchiveKeySize), m_volumes(crypto(), m_buffers),
      m_reader(m_volumes, crypto(), m_buffers, port, m_list)
{
}

OpenedArchive::~OpenedArchive()
{
    SecureZero(m_vector.data(), m_vector.size());
    wipeWorkingKey();
}

ArchiveOpenEnd OpenedArchive::open(const std::string& name, ArchiveOpenMode mode, const ArchiveKeySource& keys)
{
    if (!ConfirmArchiveExists(m_port, name, mode == ArchiveOpenMode::Update))
        return ArchiveOpenEnd::Declined;
    bool asked = false;
    bool keysGiven = false;
    const ArchiveKeyRequest request = [&]() -> std::optional<ArchiveOpenMode> {
        // The request may be called more than once; this flag makes later calls give nothing
        // instead of asking the key source again.
        if (asked)
            return std::nullopt;
        asked = true;
        // keysGiven lets finishOpening tell NoKeys from a failed read.
        keysGiven = keys(key());
        if (!keysGiven)
            return std::nullopt;
        return mode;
    };
    const ArchiveReadResult result =
        OpenArchive(m_reader, m_list, m_port, name, key(), request, m_state, &m_report, selfDecryptingByFile(name));
    return finishOpening(result, keysGiven);
}

ArchiveOpenEnd OpenedArchive::open(const std::string& name, const ArchiveKeyAndModeSource& keys)
{
    // The desktop's Open serves decryption and update alike.
    if (!ConfirmArchiveExists(m_port, name, true))
        return ArchiveOpenEnd::Declined;
    bool keysGiven = false;
    const ArchiveKeyRequest request = [&]() -> std::optional<ArchiveOpenMode> {
        // Here each call asks the source again, which is how Retry after a wrong key gets fresh
        // keys; keysGiven follows the latest answer.
        const std::optional<ArchiveOpenMode> mode = keys(key());
        keysGiven = mode.has_value();
        return mode;
    };
    const ArchiveReadResult result =
        OpenArchive(m_reader, m_list, m_port, name, key(), request, m_state, &m_report, selfDecryptingByFile(name));
    return finishOpening(result, keysGiven);
}

std::optional<bool> OpenedArchive::selfDecryptingByFile(const std::string& name) const
{
    // Only the archive carried by this program is declared self-decrypting; for any other file
    // nullopt leaves the question open.
    if (!m_carriedArchive.empty() && name == m_carriedArchive)
        return true;
    return std::nullopt;
}

ArchiveOpenEnd OpenedArchive::finishOpening(ArchiveReadResult result, bool keysGiven)
{
    // Wiped on every path, success included; restoreWorkingKey brings the key back from m_state
    // when records are needed.
    wipeWorkingKey();
    if (!keysGiven)
        return ArchiveOpenEnd::NoKeys;
    if (result != ArchiveReadResult::Opened)
        return ArchiveOpenEnd::Failed;
    findMissingVolume();
    return ArchiveOpenEnd::Opened;
}

void OpenedArchive::findMissingVolume()
{
    // The first gap is enough: a header may claim any number of volumes.
    m_missingVolume.clear();
    // Checks volume names for indexes 1 to volumeCount - 1 and stops at the first absent one; for
    // volumeCount 3 that is indexes 1 and 2.
    for (std::int32_t index = 1; index < m_state.volumeCount; ++index) {
        std::string volume = VolumeName(m_state.name, index);
        if (!pathExists(volume)) {
            m_missingVolume = std::move(volume);
            return;
        }
    }
}

bool OpenedArchive::damaged() const
{
    // Any one of a missing volume, a header read that was not Ok, a comment that is not good, or
    // either name-block copy not Good counts as damaged.
    return !m_missingVolume.empty() || m_report.header != VolumeOpenResult::Ok ||
           m_report.commentStatus != kCommentGood || m_report.copy1 != NameBlockCopyStatus::Good ||
           m_report.copy2 != NameBlockCopyStatus::Good;
}

void OpenedArchive::restoreWorkingKey()
{
    const auto stored = m_state.key();
    std::copy(stored.begin(), stored.end(), m_key.data());
}

void OpenedArchive::wipeWorkingKey()
{
    SecureZero(m_key.data(), m_key.size());
}

ArchiveCrypto OpenedArchive::crypto()
{
    return ArchiveCrypto{m_cipher, key(), m_vector};
}

std::span<std::uint8_t, kArchiveKeySize> OpenedArchive::key()
{
    return std::span<std::uint8_t, kArchiveKeySize>(m_key.data(), kArchiveKeySize);
}

} // namespace zorv
