#pragma once

#include <cstdint>
#include <span>

#include "ui/archive/SaveArchiveWindow.h"
#include "ui/archive/writing/ArchiveWriteFlow.h"

namespace zorv {

// Encrypt in files mode: the selected folders and files into a new archive. New keys from
// the key generation module, the same keys once more in the key input window to verify
// them, the save-archive window, then the writing under the progress window, the
// archive information window and the wipe of the encrypted files when "Wipe" is checked.
class EncryptFlow : public ArchiveWriteFlow {
public:
    explicit EncryptFlow(ArchiveWritingCommands& family) : ArchiveWriteFlow(family) {}

    void run();

private:
    // The key source of the operation: the generated keys into key, verified.
    bool settleKeys(std::span<std::uint8_t, 64> key);

    SaveArchiveWindow::KeyStatus m_keyStatus = SaveArchiveWindow::KeyStatus::Hidden;
};

} // namespace zorv
