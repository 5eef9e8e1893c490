/*
 * Runs Update: takes the options from the main window, opens the current archive's state, and
 * fills the save-archive window with its name, volume size, comment and self-decrypting choice
 * before calling UpdateArchive.
 */
#include "ui/archive/writing/UpdateFlow.h"

#include "operations/ApplicationContext.h"
#include "operations/OpenedArchive.h"
#include "platform/SecureWipe.h"
#include "ui/archive/SaveArchiveWindow.h"

namespace zorv {

void UpdateFlow::run()
{
    ArchiveWriteRequest request = requestFromOptions();
    OpenedArchive archive(m_context, m_context.port());
    const OpenArchiveState& state = archive.state();
    // The set-up captures state by reference; it stays valid because archive lives until run
    // returns, after the writing has ended.
    const ArchiveWriteWindows windows = writingWindows([&state](SaveArchiveWindow& window) {
        window.setPurpose(SaveArchiveWindow::Purpose::Update);
        window.setKeyStatus(SaveArchiveWindow::KeyStatus::Hidden);
        window.setArchiveName(state.name);
        window.setVolumeSize(state.volumeSize);
        window.setComment(state.comment);
        window.setSelfDecrypting(state.selfDecrypting);
    });
    const ArchiveWriteResult result = UpdateArchive(m_context, m_context.port(), archive, request, stub(), windows);
    WipeString(request.comment);
    finish(result);
}

} // namespace zorv
