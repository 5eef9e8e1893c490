/*
 * Builds the open-archive record with a key buffer of the full key size, and wipes it on clear and
 * on destruction.
 */
#include "archive/OpenArchiveState.h"

#include "cipher/ZorvCipher.h"

namespace zorv {

OpenArchiveState::OpenArchiveState() : m_key(kArchiveKeySize) {}

OpenArchiveState::~OpenArchiveState()
{
    clear();
}

void OpenArchiveState::clear()
{
    m_key.zero();
    // Wiping comes before clear() because clear() keeps the string's storage.
    SecureZero(comment.data(), comment.size());
    comment.clear();
    SecureZero(name.data(), name.size());
    name.clear();
    selfDecrypting = false;
    compressed = false;
    volumeSize = 0;
    volumeCount = 0;
    totalLength = -1;
    mode = ArchiveOpenMode::Decryption;
    open = false;
    topLevel.clear();
}

} // namespace zorv
