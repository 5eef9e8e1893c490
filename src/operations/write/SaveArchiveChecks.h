#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

class Interaction;

// The smallest and largest maximum volume size a person may choose: 0.01 MB and
// 9,000,000,000,000 MB ("No Limit").
inline constexpr std::int64_t kSmallestVolumeSize = 10'000;
inline constexpr std::int64_t kSmallestSelfDecryptingVolumeSize = 800'000;

// Where an archive is to be written, as the save-archive window or the command line
// collected it.
struct SaveArchiveChoice {
    std::string name;            // the main file of the archive
    std::int64_t volumeSize = 0; // maximum size of one volume in bytes
    bool selfDecrypting = false; // the self-decrypting box, or the command's choice
    std::string openArchiveName; // the archive open for update ("" when none)
};

// The checks, in the order they run.
enum class SaveArchiveCheck { NameGiven, VolumeSizeInRange, ExtensionMatches, RoomForStub, NotAFolder };

// The control a failed check sends the person back to.
enum class SaveArchiveField { Name, VolumeSize };

struct SaveArchiveProblem {
    SaveArchiveCheck check;
    std::string message; // shown with OK as a caution

    SaveArchiveField field() const
    {
        return check == SaveArchiveCheck::VolumeSizeInRange || check == SaveArchiveCheck::RoomForStub
                   ? SaveArchiveField::VolumeSize
                   : SaveArchiveField::Name;
    }
};

// The checks of a choice that need no question, in their order: a name, a volume size
// within its limits, an extension that matches the self-decrypting choice, room for the
// stub in a self-decrypting archive's volumes, and no folder of the archive's name.
std::optional<SaveArchiveProblem> CheckSaveArchiveChoice(const SaveArchiveChoice& choice);

// The questions after the checks: an existing file of that name (other than the archive
// open for update) is replaced only after Yes. True to go on.
bool ConfirmReplacingArchive(Interaction& port, const SaveArchiveChoice& choice);

// A folder for the archive that does not exist yet is created, with all its parents,
// after Yes; "No access in creating folder ..." when that fails. True to go on.
bool ConfirmArchiveFolder(Interaction& port, const std::string& archiveName);

} // namespace zorv
