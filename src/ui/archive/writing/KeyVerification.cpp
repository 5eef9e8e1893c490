/*
 * Shows the key input window a second time in verification mode and compares the keys it accepts
 * with the key already taken. An error message is shown only when they differ.
 */
#include "ui/archive/writing/KeyVerification.h"

#include <string>

#include <QCoreApplication>

#include "interaction/Interaction.h"
#include "operations/Workspace.h"
#include "ui/keys/KeyInputWindow.h"

namespace zorv {

KeyVerification VerifyKeys(KeyInputWindow& window, Workspace& workspace, Interaction& port,
                           std::span<const std::uint8_t, 64> key)
{
    window.setVerification(true);
    const bool accepted = window.collectKeys();
    // Verification mode is switched off whether or not the person accepted, so the window's next
    // ordinary use shows its usual texts.
    window.setVerification(false);
    if (!accepted)
        return KeyVerification::Aborted;
    if (workspace.acceptedKeysEqual(key))
        return KeyVerification::Verified;
    port.ShowMessageBox(QCoreApplication::translate(
                            "KeyVerification", "Keys are different. Please re-input them. Encryption will not proceed")
                            .toStdString(),
                        kButtonOk, MessageKind::Error);
    return KeyVerification::Different;
}

} // namespace zorv
