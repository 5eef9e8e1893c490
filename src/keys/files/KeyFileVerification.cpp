/*
 * Reads each saved key file copy back and compares it with the key block in memory. It updates the
 * statuses in place and reports progress and problems through the Interaction port. checkCopy does
 * one open, full read, close and compare, and returns the first failure as text. verifyKeyCopies
 * walks the names and statuses side by side, skips copies that are not Saved, and lets the user
 * stop between copies or at any failure.
 */
#include "keys/files/KeyFileVerification.h"

#include "cipher/ZorvCipher.h"
#include "interaction/Interaction.h"
#include "platform/File.h"

namespace zorv {

namespace {

constexpr const char* kVerificationHeadline = "Verification of saved keys";

// Reads one copy back; the message to show when it is not a good copy, empty when it is.
std::string checkCopy(const std::string& name, const KeyBlock& block)
{
    KeyBlock read{};
    File file;
    std::string problem;
    // Each File call returns an error code that is true on failure, so each else-if runs only
    // after every step before it succeeded, and the first step that fails names the problem.
    if (file.open(name, OpenMode::Read))
        problem = "No access in opening key file " + name;
    else if (file.readFully(read.data(), read.size()))
        problem = "No access in readig first 156 bytes from key file " + name;
    else if (file.close())
        problem = "No access in closing key file " + name;
    else if (read != block)
        problem = "Key read from file " + name + " is incorrect!";
    // The bytes read back are zeroed on every path, good copy or not.
    SecureZero(read.data(), read.size());
    return problem;
}

} // namespace

KeyVerificationRun verifyKeyCopies(const std::vector<std::string>& copyNames, std::vector<KeyCopyStatus>& statuses,
                                   const KeyBlock& block, int saved, Interaction& port)
{
    port.ProgressStart(kVerificationHeadline, saved);
    for (std::size_t i = 0; i < copyNames.size(); ++i) {
        // statuses must hold one entry per name. With Saved, Error, Saved the middle copy is
        // skipped, and the third copy is still shown as "No 3".
        if (statuses[i] != KeyCopyStatus::Saved)
            continue;
        if (port.AbortRequested()) {
            port.ClearAbort();
            return KeyVerificationRun::Aborted;
        }
        port.ProgressDetail("Key copy No " + std::to_string(i + 1) + "  ---  " + copyNames[i]);
        const std::string problem = checkCopy(copyNames[i], block);
        if (problem.empty()) {
            statuses[i] = KeyCopyStatus::Verified;
        } else {
            statuses[i] = KeyCopyStatus::Error;
            if (port.ShowMessageBox(problem, kButtonBreak | kButtonContinue, MessageKind::Error) != kButtonContinue)
                return KeyVerificationRun::Aborted;
        }
        port.ProgressAdd(1);
    }
    return KeyVerificationRun::Complete;
}

} // namespace zorv
