#include "ui/archive/writing/EncryptFlow.h"

#include "operations/ApplicationContext.h"
#include "operations/Workspace.h"
#include "platform/SecureWipe.h"
#include "ui/archive/writing/KeyVerification.h"
#include "ui/keys/KeyWindows.h"

namespace zorv {

void EncryptFlow::run()
{
    ArchiveWriteRequest request = requestFromOptions();
    const ArchiveKeySource keys = [this](std::span<std::uint8_t, kArchiveKeySize> key) { return settleKeys(key); };
    const ArchiveWriteWindows windows = writingWindows([this](SaveArchiveWindow& window) {
        window.setPurpose(SaveArchiveWindow::Purpose::Encrypt);
        // A free name is proposed beside the archive chosen last (an update may have left another name).
        window.setArchiveName(m_context.defaultArchiveName());
        window.setKeyStatus(m_keyStatus);
        window.setComment({});
    });
    ArchiveWriteResult result;
    {
        // The key module's keys serve this archive only.
        const Workspace::FlowKeys flowKeys = m_context.workspace().flowKeys();
        result = CreateArchive(m_context, m_context.port(), request, stub(), keys, windows);
    }
    WipeString(request.comment);
    finish(result);
}

bool EncryptFlow::settleKeys(std::span<std::uint8_t, 64> key)
{
    const KeyGenerationOutcome generated = m_keys.generateKeys(KeyPurpose::Files);
    if (!generated.accepted)
        return false;
    Workspace& workspace = m_context.workspace();
    workspace.takeAcceptedKeys(key);
    // The constant key was chosen knowingly: there is nothing to type again.
    if (generated.purpose == KeyPurpose::FilesWithoutKey) {
        m_keyStatus = SaveArchiveWindow::KeyStatus::Hidden;
        return true;
    }
    switch (VerifyKeys(m_keys.keyInput(), workspace, m_context.port(), key)) {
    case KeyVerification::Verified:
        m_keyStatus = SaveArchiveWindow::KeyStatus::Verified;
        return true;
    case KeyVerification::Aborted:
        m_keyStatus = SaveArchiveWindow::KeyStatus::VerificationAborted;
        return true;
    case KeyVerification::Different:
        break;
    }
    // No keys: the writing wipes its working key on its way out.
    return false;
}

} // namespace zorv
