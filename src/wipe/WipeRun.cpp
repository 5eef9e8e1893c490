/*
 * Sets up a wipe run, clamping the requested rounds to 1..99 and sizing the work buffer to
 * kWipeBlockSize bytes. When the run is destroyed, that buffer is zeroed and the current path is
 * wiped. The run also turns each failure into Retry, GoOn or Break according to the user's answer.
 */
#include "wipe/WipeRun.h"

#include <algorithm>

#include "cipher/ZorvCipher.h"
#include "interaction/Interaction.h"
#include "list/EntryList.h"
#include "wipe/WipeContent.h"
#include "wipe/WipeRounds.h"

namespace zorv {

// Never fewer than one round: a file is not deleted without having been overwritten.
WipeRun::WipeRun(EntryList& list, Interaction& port, ZorvCipher& cipher, std::uint16_t rounds)
    : m_list(list), m_port(port), m_cipher(cipher), m_rounds(std::clamp(rounds, kMinWipeRounds, kMaxWipeRounds)),
      m_buffer(kWipeBlockSize)
{
}

WipeRun::~WipeRun()
{
    SecureZero(m_buffer.data(), m_buffer.size());
    WipeString(m_currentPath);
}

WipeRun::Step WipeRun::askAboutFailure(const std::string& text, bool& silenced)
{
    // A silenced message returns before m_flags is touched; the error flag was already set by the
    // Yes to All answer that silenced it.
    if (silenced) {
        return Step::GoOn;
    }
    const int answer =
        m_port.ShowMessageBox(text, kButtonYes | kButtonRetry | kButtonYesToAll | kButtonBreak, MessageKind::Error);
    if (answer == kButtonRetry) {
        return Step::Retry;
    }
    // Only answers other than Retry get this far, so Yes, Yes to All and Break each mark the run
    // as having errors.
    m_flags |= kWipeErrors;
    if (answer == kButtonBreak) {
        m_endedByBreak = true;
        return Step::Break;
    }
    if (answer == kButtonYesToAll) {
        silenced = true;
    }
    return Step::GoOn;
}

} // namespace zorv
