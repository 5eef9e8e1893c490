/*
 * Decides whether a chosen archive name and volume size may be written, before anything is
 * written. CheckSaveArchiveChoice runs the checks that need no question and returns only the first
 * that fails, so their order decides which message a choice with several faults gets. The two
 * Confirm functions then ask about an existing file and a missing folder; each returns false to
 * stop the operation.
 */
#include "operations/write/SaveArchiveChecks.h"

#include "archive/ArchiveConstants.h"
#include "archive/ArchiveInformation.h"
#include "archive/ArchiveOpenFlow.h"
#include "interaction/Interaction.h"
#include "list/PathRelation.h"
#include "platform/FileSystem.h"

namespace zorv {

namespace {

// Names are compared as the file system does: it tells letter case apart.
bool sameArchiveName(const std::string& a, const std::string& b)
{
    // Only full equality counts as the same archive; any other relation the two paths have counts
    // as different.
    return PathRelation(a, b) == kPathsEqual;
}

} // namespace

std::optional<SaveArchiveProblem> CheckSaveArchiveChoice(const SaveArchiveChoice& choice)
{
    if (choice.name.empty())
        return SaveArchiveProblem{SaveArchiveCheck::NameGiven, "Please specify file name for created archive"};
    // Both limits are inclusive: 10,000 bytes passes, 9,999 fails.
    if (choice.volumeSize < kSmallestVolumeSize || choice.volumeSize > kNoVolumeLimit)
        return SaveArchiveProblem{SaveArchiveCheck::VolumeSizeInRange,
                                  "Maximum size of single file of archive is incorrect"};
    // Fails both ways: an .EXE name with the box unchecked, or the box checked with another
    // extension.
    if (IsSelfDecryptingName(choice.name) != choice.selfDecrypting)
        return SaveArchiveProblem{SaveArchiveCheck::ExtensionMatches,
                                  "Self-decrypting archive must have .EXE extension (e.g. arch1.exe). Standard "
                                  "archive must have extension different than .EXE (e.g. arch1.dat)"};
    // Runs after the range check, so a self-decrypting choice of 500,000 bytes passes that check
    // and stops here.
    if (choice.selfDecrypting && choice.volumeSize < kSmallestSelfDecryptingVolumeSize)
        return SaveArchiveProblem{SaveArchiveCheck::RoomForStub,
                                  "Single file of self-decrypting archive must have size of at least 0.8 MB"};
    if (isFolder(choice.name))
        return SaveArchiveProblem{SaveArchiveCheck::NotAFolder, "There exists folder " + choice.name +
                                                                    " with the same name as name of archive. Change "
                                                                    "archive name"};
    return std::nullopt;
}

bool ConfirmReplacingArchive(Interaction& port, const SaveArchiveChoice& choice)
{
    // Writing over the archive open for update needs no question, and a name that does not exist
    // yet needs none either.
    if (sameArchiveName(choice.name, choice.openArchiveName) || !pathExists(choice.name))
        return true;
    // No and Cancel both end the operation; only Yes goes on.
    return port.ShowMessageBox("Archive " + choice.name + " already exists. Replace it with new archive?",
                               kButtonYes | kButtonNo | kButtonCancel, MessageKind::Caution) == kButtonYes;
}

bool ConfirmArchiveFolder(Interaction& port, const std::string& archiveName)
{
    // An empty folder means the name has no enclosing folder, so there is nothing to create.
    const std::string folder(WithoutTrailingSeparator(EnclosingFolderOf(archiveName)));
    if (folder.empty() || isFolder(folder))
        return true;
    if (port.ShowMessageBox("Folder " + folder + " does not exist. Create it?", kButtonYes | kButtonNo | kButtonCancel,
                            MessageKind::Caution) != kButtonYes)
        return false;
    (void)createFolders(folder);
    if (isFolder(folder))
        return true;
    port.ShowMessageBox("No access in creating folder " + folder, kButtonOk, MessageKind::Error);
    return false;
}

} // namespace zorv
