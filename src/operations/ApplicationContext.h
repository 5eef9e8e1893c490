#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "archive/OpenArchiveState.h"
#include "archive/StubSource.h"
#include "archive/WorkBuffers.h"
#include "cipher/ZorvCipher.h"
#include "keys/KeySet.h"
#include "list/EntryList.h"
#include "operations/Workspace.h"

namespace zorv {

class Interaction;

// The state one running program shares between its windows or commands: the single
// cipher context, the workspace (the key set and what is known about the open archive),
// the entry list, the default folder, the work buffers and the port through which
// everything talks to the person. Each program's main creates exactly one and hands it down; everything
// secret in it is wiped when it goes away, whichever way the program ends.
class ApplicationContext {
public:
    explicit ApplicationContext(Interaction& port);
    ~ApplicationContext();
    ApplicationContext(const ApplicationContext&) = delete;
    ApplicationContext& operator=(const ApplicationContext&) = delete;

    Interaction& port() { return m_port; }
    ZorvCipher& cipher() { return m_cipher; }
    Workspace& workspace() { return m_workspace; }
    KeySet& keys() { return m_workspace.keys(); }
    EntryList& list() { return m_list; }
    OpenArchiveState& openArchive() { return m_workspace.archive(); }
    WorkBuffers& buffers() { return m_buffers; }

    // The folder every dialog starts in (ends without '/' unless it is "/").
    const std::string& defaultFolder() const { return m_defaultFolder; }
    void setDefaultFolder(std::string folder) { m_defaultFolder = std::move(folder); }

    // The name last proposed or chosen for an archive; wiped at shutdown like a path.
    std::string& defaultArchiveName() { return m_defaultArchiveName; }

    // The key files named in saved-keys.txt are on the list, waiting for the Wipe button.
    bool savedKeysListed() const { return m_savedKeysListed; }
    void setSavedKeysListed(bool listed) { m_savedKeysListed = listed; }
    // The wipe rounds the main window offers (start-up presets more for saved key files).
    std::uint16_t wipeRounds() const { return m_wipeRounds; }
    void setWipeRounds(std::uint16_t rounds) { m_wipeRounds = rounds; }

    // Where the decrypting stub of self-decrypting archives is read from; none until the
    // program has found one.
    const std::optional<StubSource>& stub() const { return m_stub; }
    void setStub(std::optional<StubSource> stub) { m_stub = std::move(stub); }

    // The file whose archive follows the program in the file itself: the decrypting stub's
    // own file. It opens as a self-decrypting archive whatever it is called. Empty elsewhere.
    const std::string& carriedArchive() const { return m_carriedArchive; }
    void setCarriedArchive(std::string path) { m_carriedArchive = std::move(path); }

    // The wipes of shutdown: the workspace's keys and open archive, cipher context, list,
    // default archive name and work buffers. Safe to call more than once; the destructor calls it too.
    void wipeAll();

private:
    Interaction& m_port;
    ZorvCipher m_cipher;
    Workspace m_workspace; // after the cipher, which its key set uses until it is wiped
    EntryList m_list;
    WorkBuffers m_buffers;
    std::string m_defaultFolder;
    std::string m_defaultArchiveName;
    std::optional<StubSource> m_stub;
    std::string m_carriedArchive;
    bool m_savedKeysListed = false;
    std::uint16_t m_wipeRounds = 1;
};

} // namespace zorv
