/*
 * Holds everything one command needs to read an archive. The working key, the vector, the buffers,
 * the volumes, the reader, the list and the open state are wired together at construction. open()
 * passes OpenArchive a callback that reads the key options at most once. Afterwards it wipes the
 * working key, which restoreWorkingKey later copies back from the open state.
 */
#include "cli/OpenedArchive.h"

#include <algorithm>
#include <optional>

#include "cipher/ZorvCipher.h"
#include "cli/ExitStatus.h"
#include "cli/KeyOptions.h"

namespace zorv::cli {

// Members are built in declaration order. m_key and m_vector therefore exist before crypto() hands
// them to m_volumes, and m_list exists before m_reader takes it.
OpenedArchive::OpenedArchive(CommandContext& context)
    : m_context(context), m_key(kArchiveKeySize), m_volumes(crypto(), m_buffers),
      m_reader(m_volumes, crypto(), m_buffers, context.interaction, m_list)
{
}

OpenedArchive::~OpenedArchive()
{
    SecureZero(m_vector.data(), m_vector.size());
}

int OpenedArchive::open(const std::string& name, ArchiveOpenMode mode)
{
    if (!ConfirmArchiveExists(m_context.interaction, name))
        return kExitFailed;
    int keyStatus = kExitSuccess;
    bool asked = false;
    // The keys come from the options once; asking again would give the same keys.
    const ArchiveKeyRequest keys = [&]() -> std::optional<ArchiveOpenMode> {
        if (asked)
            return std::nullopt;
        asked = true;
        keyStatus = readCommandKey(m_context, KeyRequest::forDecryption(), key());
        if (keyStatus != kExitSuccess)
            return std::nullopt;
        return mode;
    };
    const ArchiveReadResult result =
        OpenArchive(m_reader, m_list, m_context.interaction, name, key(), keys, m_state, &m_report);
    // The working key is wiped whatever the outcome; a failed key read has already left it zeroed.
    wipeWorkingKey();
    // A key-reading failure has already been reported, so its status takes precedence over the
    // open result.
    if (keyStatus != kExitSuccess)
        return keyStatus;
    return result == ArchiveReadResult::Opened ? kExitSuccess : kExitFailed;
}

bool OpenedArchive::damaged() const
{
    return m_report.header != VolumeOpenResult::Ok || m_report.commentStatus != kCommentGood ||
           m_report.copy1 != NameBlockCopyStatus::Good || m_report.copy2 != NameBlockCopyStatus::Good;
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
    return ArchiveCrypto{m_context.cipher, key(), m_vector};
}

std::span<std::uint8_t, kArchiveKeySize> OpenedArchive::key()
{
    return std::span<std::uint8_t, kArchiveKeySize>(m_key.data(), kArchiveKeySize);
}

} // namespace zorv::cli
