#pragma once

#include <functional>
#include <optional>

#include "archive/ArchiveInformation.h"
#include "archive/StubSource.h"
#include "archive/write/ArchiveWriteRequest.h"
#include "operations/OpenedArchive.h"

namespace zorv {

class ApplicationContext;
class Interaction;

// Where an Encrypt or Update stopped before or after writing.
enum class ArchiveWriteStop {
    Declined,      // the first questions or the archive choice were not answered to go on; nothing was written
    NoKeys,        // the key source gave none; nothing was written
    NoFreshVector, // the system's random source failed; nothing was encrypted
    Written,       // the writer ran; its outcome tells how it ended
};

struct ArchiveWriteResult {
    ArchiveWriteStop stop = ArchiveWriteStop::Declined;
    ArchiveWriteOutcome outcome;
};

// What a program with windows adds to the operation: where the archive goes is asked once
// the first questions (and, for Encrypt, the keys) are settled, and the new archive's
// information is shown after the report. Either may be empty: the request is then taken
// as it came, and nothing is shown.
struct ArchiveWriteWindows {
    // Fills the request's name, volume size, comment and self-decrypting choice; false ends
    // the operation before anything is written.
    std::function<bool(ArchiveWriteRequest& request)> chooseArchive;
    std::function<void(const ArchiveInformation& information)> showInformation;
    // The folder sizes are known (the list may show them).
    std::function<void()> foldersWalked;
};

// Encrypt: the selected entries of the program's entry list into a new archive. The first
// questions, then the keys from the key source, the archive choice, a fresh vector, the
// writing with its verification, and the wipe of what was encrypted when the request asks
// for it. A self-decrypting archive needs the stub.
ArchiveWriteResult CreateArchive(ApplicationContext& app, Interaction& port, ArchiveWriteRequest& request,
                                 const std::optional<StubSource>& stub, const ArchiveKeySource& keys,
                                 const ArchiveWriteWindows& windows = {});

// Update: the open archive written anew with the changes planned on the entry list, under
// its own key and a fresh vector, verified, renamed into place, and the wipe after it.
ArchiveWriteResult UpdateArchive(ApplicationContext& app, Interaction& port, OpenedArchive& archive,
                                 ArchiveWriteRequest& request, const std::optional<StubSource>& stub,
                                 const ArchiveWriteWindows& windows = {});

} // namespace zorv
