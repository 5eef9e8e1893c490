#pragma once

#include "ui/archive/writing/ArchiveWriteFlow.h"

namespace zorv {

// Update in update mode: the open archive written anew with the changes planned on the
// list (entries removed, files overwritten from disk, folders and files added through the
// selection window). The save-archive window offers the archive's own name, size and
// comment; under the same name the new archive is written under a temporary name and
// renamed once verified, and the archive from before the update is offered for deletion.
// Afterwards the main window is back in files mode, unless the update was declined.
class UpdateFlow : public ArchiveWriteFlow {
public:
    explicit UpdateFlow(ArchiveWritingCommands& family) : ArchiveWriteFlow(family) {}

    void run();
};

} // namespace zorv
