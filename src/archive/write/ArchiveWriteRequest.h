#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "archive/ArchiveConstants.h"
#include "archive/ArchiveInformation.h"
#include "archive/ExtractionDiskChecks.h"
#include "archive/write/ArchiveWriteFollowUp.h"

namespace zorv {

class EntryList;
class Interaction;
class VolumeSetWriter;
class WorkBuffers;
class ZorvCipher;
struct OpenArchiveState;

// What the windows collect before an archive is written: the main window's options and
// the save window's values. The key and the vector are not here: they live where the
// volume set's crypto refers to (see ArchiveWriteServices).
struct ArchiveWriteRequest {
    std::string archiveName;                  // the main file of the archive to write
    std::int64_t volumeSize = kNoVolumeLimit; // maximum size of one volume
    std::string comment;
    bool selfDecrypting = false;
    bool compress = false; // creation only: an update keeps the open archive's setting
    bool wipe = false;     // wipe what was encrypted correctly once the archive is verified
    std::uint16_t wipeRounds = 1;
};

// What the writer works with. The volume set must have been made with the same cipher,
// key and vector as given here, and a self-decrypting archive needs its stub source set.
// The key is the working key: the writer replaces it by the open archive's key for an
// update and zeroes it when it ends.
struct ArchiveWriteServices {
    ZorvCipher& cipher;
    std::span<std::uint8_t, kArchiveKeySize> key;
    std::span<std::uint8_t, kVectorSize> vector;
    VolumeSetWriter& volumes;
    WorkBuffers& buffers;
    Interaction& interaction;
    EntryList& list;
    DriveQueries drives = SystemDriveQueries();
    // Shows the archive information window after writing; may be empty.
    std::function<void(const ArchiveInformation&)> showInformation;
    // Called once the folder walk has given the folders their sizes, so a window can show
    // them; may be empty.
    std::function<void()> foldersWalked;
};

// How the operation ended, before the optional wipe.
enum class ArchiveWriteEnd {
    Declined,        // nothing was written (or what was prepared was closed again)
    AnalysisAborted, // the folder walk was broken off
    Aborted,         // Break or a confirmed break while writing: the new archive is deleted
    TestOpenFailed,  // written, but the verification failed
    Finished,
    FinishedWithErrors,
};

struct ArchiveWriteOutcome {
    ArchiveWriteEnd end = ArchiveWriteEnd::Declined;
    ArchiveWipeEnd wipe = ArchiveWipeEnd::NotChosen;
    std::string archiveName;        // the name the new archive has at the end ("" when it is gone)
    bool oldArchiveDeleted = false; // update: the archive from before the update is gone
    std::string oldArchiveName;     // update: where the archive from before the update is (when kept)
    bool archiveStillOpen = false;  // update declined: the old archive stays open for update
};

} // namespace zorv
