#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "archive/ArchiveConstants.h"
#include "archive/VolumeSet.h"
#include "interaction/Interaction.h"

namespace zorv {

struct OpenArchiveState;

enum class ArchiveDeletionOutcome {
    Declined = 0, // the user answered other than Yes to either question; nothing changed
    Deleted = 1,  // every volume is gone
    Failed = 2,   // some volume could not be deleted (the user was told)
};

// Deletes every volume of the open archive after two questions, with the information
// window (showing the deletion warning) between them. The volumes are deleted, not
// wiped: their content is encrypted. After an attempt, whatever its outcome, the
// archive is closed: the state, the working key and the open archive key are wiped and
// the caller returns the main window to files mode.
ArchiveDeletionOutcome DeleteOpenArchive(VolumeSet& volumes, Interaction& interaction, OpenArchiveState& archive,
                                         std::span<std::uint8_t, kArchiveKeySize> workingKey,
                                         const std::function<void()>& showInformationWithWarning);

} // namespace zorv
