/*
 * Deletes the open archive's volume files after two confirmations, with the caller's information
 * window shown between them. Once deletion has been attempted, whatever the result, the working
 * key is zeroed and the archive state cleared.
 */
#include "archive/ArchiveDeletion.h"

#include "archive/OpenArchiveState.h"
#include "cipher/ZorvCipher.h"

namespace zorv {

ArchiveDeletionOutcome DeleteOpenArchive(VolumeSet& volumes, Interaction& interaction, OpenArchiveState& archive,
                                         std::span<std::uint8_t, kArchiveKeySize> workingKey,
                                         const std::function<void()>& showInformationWithWarning)
{
    const std::string name = archive.name;
    // Only Yes goes on; any other answer returns Declined with the key and the state left as they
    // were.
    if (interaction.ShowMessageBox("Are you sure to delete archive " + name +
                                       "? Press Yes to see information about the archive and confirm deletion",
                                   kButtonYes | kButtonNo | kButtonCancel, MessageKind::Caution) != kButtonYes)
        return ArchiveDeletionOutcome::Declined;
    if (showInformationWithWarning)
        showInformationWithWarning();
    // This box also offers OK, but only Yes deletes; OK declines like No or Cancel.
    if (interaction.ShowMessageBox("Do you want to delete archive " + name +
                                       "? All files encrypted in it will be lost. Press Yes to delete the archive",
                                   kButtonOk | kButtonYes | kButtonNo | kButtonCancel,
                                   MessageKind::Caution) != kButtonYes)
        return ArchiveDeletionOutcome::Declined;

    // The volume set's archive slot is pointed at this archive's name, volume count and volume
    // size, so that the deletion works on its volumes.
    volumes.assignSlot(kArchiveSlot, name, archive.volumeCount, archive.volumeSize);
    const bool deleted = volumes.VolumeDeleteAll(kArchiveSlot) == VolumeDeleteResult::Ok;
    if (deleted) {
        interaction.ShowMessageBox("Archive was deleted", kButtonOk, MessageKind::Information);
    } else {
        // The plural text is used for a split archive, where some volume files may be gone and
        // others left.
        interaction.ShowMessageBox(
            (archive.volumeCount > 1 ? "Errors in deleting files of archive " : "Error in deleting archive ") + name,
            kButtonOk, MessageKind::Error);
    }
    // Reached after both Deleted and Failed; only Declined returns earlier, keeping the key and
    // the state.
    SecureZero(workingKey.data(), workingKey.size());
    archive.clear();
    return deleted ? ArchiveDeletionOutcome::Deleted : ArchiveDeletionOutcome::Failed;
}

} // namespace zorv
