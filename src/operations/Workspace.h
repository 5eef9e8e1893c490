#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "archive/ArchiveConstants.h"
#include "archive/OpenArchiveState.h"
#include "keys/KeySet.h"
#include "operations/OpenedArchive.h"

namespace zorv {

class ZorvCipher;

// Runs a key window for an archive being opened: the mode the keys were accepted for (they
// are then in the key set's accumulator), nothing when the person gave up.
using ArchiveKeyCollector = std::function<std::optional<ArchiveOpenMode>()>;

// The keys and the open archive of a program with windows, in one place: the key being
// typed or loaded, the keys accepted for the flow in hand, and what is kept of the archive
// the program shows (its own key among it). Windows ask this object for keys and hand
// them back; it is the only one that wipes them. Whatever a flow leaves behind is wiped
// when the flow ends, close() forgets the archive, and wipe() (shutdown, termination
// signals, the destructor) leaves no key anywhere.
class Workspace {
public:
    explicit Workspace(ZorvCipher& cipher);
    ~Workspace();
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;

    // The key set the key windows and the engine's key operations work on.
    KeySet& keys() { return m_keys; }
    const KeySet& keys() const { return m_keys; }

    // A key window opens and closes: see KeySet::beginKeyEntry and KeySet::endKeyEntry.
    void beginKeyEntry();
    void endKeyEntry(KeyWindow window);

    // The key being typed or loaded. A key window's field only mirrors it.
    std::string_view typedKey() const { return m_keys.KeyText(); }
    // Takes the field's bytes as the key and overwrites them where they came from; false
    // (and nothing changes) for a text longer than a key text may be.
    bool takeTypedKey(std::span<char> typed);
    bool setTypedKey(std::string_view text);
    void clearTypedKey();

    // Moves the accepted keys into key: the accumulator is zero afterwards.
    void takeAcceptedKeys(std::span<std::uint8_t, kArchiveKeySize> key);
    // Whether the keys accepted now are key (compared in constant time); they are wiped
    // either way, as they served only the comparison.
    bool acceptedKeysEqual(std::span<const std::uint8_t, kArchiveKeySize> key);
    // The accepted keys are not needed any more.
    void dropAcceptedKeys();
    // A flow that was given keys has ended: the accepted keys and the vector made with
    // them served it only.
    void endFlow();

    // Calls endFlow() when it goes away, however the flow leaves its scope.
    class [[nodiscard]] FlowKeys {
    public:
        explicit FlowKeys(Workspace& workspace) : m_workspace(workspace) {}
        ~FlowKeys() { m_workspace.endFlow(); }
        FlowKeys(const FlowKeys&) = delete;
        FlowKeys& operator=(const FlowKeys&) = delete;

    private:
        Workspace& m_workspace;
    };
    FlowKeys flowKeys() { return FlowKeys(*this); }

    // What is kept of the open archive; not open before open() succeeds and after close().
    OpenArchiveState& archive() { return m_archive; }
    const OpenArchiveState& archive() const { return m_archive; }
    bool archiveOpen() const { return m_archive.open; }
    ArchiveOpenMode archiveMode() const { return m_archive.mode; }

    // Opens name through reading for a person at a key window: any archive shown before is
    // closed, collect is run for the keys (again after a wrong key when the person chooses
    // Retry), and the archive keeps its own copy of them. Unless the archive opened, no key
    // is left behind.
    ArchiveOpenEnd open(OpenedArchive& reading, const std::string& name, const ArchiveKeyCollector& collect);
    // Forgets the open archive (its key, name and comment wiped) and the accepted keys.
    void close();

    // Every key store overwritten, the cipher's permutation reset and the archive forgotten.
    // Safe to call more than once; the destructor calls it too.
    void wipe();

private:
    KeySet m_keys;
    OpenArchiveState m_archive;
};

} // namespace zorv
