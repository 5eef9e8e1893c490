#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "archive/StubSource.h"
#include "operations/write/ArchiveWriting.h"
#include "ui/view/WindowBusy.h"

namespace zorv {

class ApplicationContext;
class ArchiveWritingCommands;
class KeyWindows;
class MainView;
class SaveArchiveWindow;

// What the main window's Encrypt and Update share: the options under the list, the
// save-archive window that says where the archive goes, the archive information window
// after writing, the main window kept out of reach while the writing runs, and the main
// window's state afterwards.
class ArchiveWriteFlow {
public:
    ArchiveWriteFlow(const ArchiveWriteFlow&) = delete;
    ArchiveWriteFlow& operator=(const ArchiveWriteFlow&) = delete;

protected:
    // Sets up the save-archive window for this operation just before it is shown.
    using SaveWindowSetUp = std::function<void(SaveArchiveWindow& window)>;

    explicit ArchiveWriteFlow(ArchiveWritingCommands& family);
    ~ArchiveWriteFlow();

    // Compress, Wipe and the wipe rounds, as the main window shows them now.
    ArchiveWriteRequest requestFromOptions();
    // The windows as the operation asks for them.
    ArchiveWriteWindows writingWindows(SaveWindowSetUp setUp);
    // The stub of a self-decrypting archive, read and checked once the save-archive window
    // chose one (nothing before, and nothing for a standard archive).
    const std::optional<StubSource>& stub() const { return m_checkedStub; }
    // After the operation: the main window back in reach with the Wipe option cleared; in
    // files mode with an empty list once the writing began, otherwise as it was.
    void finish(const ArchiveWriteResult& result);

    ArchiveWritingCommands& m_family;
    MainView& m_view;
    ApplicationContext& m_context;
    // The key windows the main window's families share.
    KeyWindows& m_keys;

private:
    bool chooseArchive(const SaveWindowSetUp& setUp, ArchiveWriteRequest& request);
    bool checkStub();
    void showInformation(const ArchiveInformation& information);

    std::optional<StubSource> m_stub; // where the program found it
    std::vector<std::uint8_t> m_stubBytes;
    std::optional<StubSource> m_checkedStub;
    std::optional<WindowBusy> m_busy;
};

} // namespace zorv
