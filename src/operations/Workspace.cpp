/*
 * Forwards key-window steps to the key set and decides when its key material is zeroed. Taking or
 * comparing accepted keys clears the accumulator, and endFlow also clears the vector. close
 * forgets the archive, and wipe clears everything.
 */
#include "operations/Workspace.h"

#include <algorithm>

#include "cipher/ZorvCipher.h"
#include "platform/SecureWipe.h"

namespace zorv {

Workspace::Workspace(ZorvCipher& cipher) : m_keys(cipher) {}

Workspace::~Workspace()
{
    wipe();
}

void Workspace::beginKeyEntry()
{
    m_keys.beginKeyEntry();
}

void Workspace::endKeyEntry(KeyWindow window)
{
    m_keys.endKeyEntry(window);
}

bool Workspace::takeTypedKey(std::span<char> typed)
{
    const bool taken = m_keys.setKeyText(std::string_view(typed.data(), typed.size()));
    // The caller's buffer is zeroed whether or not the text was taken.
    SecureZero(typed.data(), typed.size());
    return taken;
}

bool Workspace::setTypedKey(std::string_view text)
{
    return m_keys.setKeyText(text);
}

void Workspace::clearTypedKey()
{
    m_keys.wipeKeyText();
}

void Workspace::takeAcceptedKeys(std::span<std::uint8_t, kArchiveKeySize> key)
{
    std::ranges::copy(m_keys.KeyAccumulator(), key.begin());
    m_keys.zeroAccumulator();
}

bool Workspace::acceptedKeysEqual(std::span<const std::uint8_t, kArchiveKeySize> key)
{
    const bool equal = ConstantTimeEqual(m_keys.KeyAccumulator().data(), key.data(), kArchiveKeySize);
    m_keys.zeroAccumulator();
    return equal;
}

void Workspace::dropAcceptedKeys()
{
    m_keys.zeroAccumulator();
}

void Workspace::endFlow()
{
    m_keys.zeroAccumulator();
    m_keys.zeroVector();
}

ArchiveOpenEnd Workspace::open(OpenedArchive& reading, const std::string& name, const ArchiveKeyCollector& collect)
{
    // The collector is adapted to the reader's key source. Giving up drops the accepted keys, and
    // accepting moves them into the reader's key buffer.
    close();
    const ArchiveKeyAndModeSource keys =
        [&](std::span<std::uint8_t, kArchiveKeySize> key) -> std::optional<ArchiveOpenMode> {
        const std::optional<ArchiveOpenMode> mode = collect();
        if (!mode) {
            dropAcceptedKeys();
            return std::nullopt;
        }
        takeAcceptedKeys(key);
        return mode;
    };
    const ArchiveOpenEnd end = reading.open(name, keys);
    // Any end other than Opened closes again, so no accepted key or partial archive state stays
    // behind.
    if (end != ArchiveOpenEnd::Opened)
        close();
    return end;
}

void Workspace::close()
{
    m_archive.clear();
    m_keys.zeroAccumulator();
}

void Workspace::wipe()
{
    m_archive.clear();
    m_keys.wipeAll();
}

} // namespace zorv
