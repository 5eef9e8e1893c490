/*
 * Detects and repairs what an archive update leaves behind when it stops between its renames.
 * FindInterruptedUpdate reports the two leftover names only when the archive's main file is
 * missing and both leftovers exist. ReportInterruptedUpdate then either states what was found or
 * asks the user, and on Yes has putBack move every volume of the updated archive to the archive's
 * names.
 */
#include "archive/InterruptedUpdate.h"

#include <cstdint>

#include "archive/VolumeNames.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"

namespace zorv {

namespace {

// The updated archive's volumes still under their "~~" names go to the archive's names,
// the highest first and the main file last, so that the name appears only over a whole set.
bool putBack(const InterruptedUpdate& found)
{
    // Volume 0 counts as present; last ends at the highest number in the unbroken run of the
    // updated archive's volumes from 1 upward.
    std::int64_t last = 0;
    while (pathExists(VolumeName(found.updated, last + 1)))
        ++last;
    // Stopping at the first failed rename keeps that run unbroken. With volumes 0 to 3, if 3 moves
    // and 2 fails, a later call counts last = 2 and carries on from there, and because the main
    // file was not moved the archive is still found as interrupted.
    for (std::int64_t n = last; n >= 0; --n) {
        const std::string target = VolumeName(found.name, n);
        if (replacePath(VolumeName(found.updated, n), target))
            return false;
        (void)setReadOnlyArchive(target);
    }
    return true;
}

} // namespace

std::optional<InterruptedUpdate> FindInterruptedUpdate(const std::string& name)
{
    // An existing main file means there is nothing to repair, and an empty name has no leftovers
    // to look for.
    if (name.empty() || pathExists(name))
        return std::nullopt;
    const std::string saved = TemporaryVolumeName(name);
    InterruptedUpdate found{name, saved, TemporaryVolumeName(saved)};
    if (!pathExists(found.saved) || !pathExists(found.updated))
        return std::nullopt;
    return found;
}

std::string DescribeInterruptedUpdate(const InterruptedUpdate& found)
{
    return "Archive " + found.name + " does not exist, but its update was interrupted: " + found.updated +
           " is the updated archive and " + found.saved + " the archive from BEFORE update. Use " + found.updated +
           ", or open " + found.name + " for update to give it its name back";
}

bool ReportInterruptedUpdate(Interaction& interaction, const InterruptedUpdate& found, bool offerPutBack)
{
    if (!offerPutBack) {
        interaction.ShowMessageBox(DescribeInterruptedUpdate(found), kButtonOk, MessageKind::Error);
        return false;
    }
    if (interaction.ShowMessageBox(
            "Archive " + found.name + " does not exist, but its update was interrupted: " + found.updated +
                " is the updated archive and " + found.saved + " the archive from BEFORE update. Rename " +
                found.updated + " to " + found.name + " and use it?",
            kButtonYes | kButtonNo, MessageKind::Question) != kButtonYes)
        return false;
    if (putBack(found))
        return true;
    interaction.ShowMessageBox("No access in renaming archive " + found.updated + " into " + found.name, kButtonOk,
                               MessageKind::Error);
    return false;
}

} // namespace zorv
