#pragma once

#include <optional>

#include "archive/StubSource.h"
#include "archive/write/ArchiveWriteRequest.h"
#include "operations/OpenedArchive.h"

namespace zorv {

class ApplicationContext;
class Interaction;

// Where an Encrypt or Update stopped before or after writing.
enum class ArchiveWriteStop {
    Declined,      // the first questions were not answered to go on; nothing was written
    NoKeys,        // the key source gave none; nothing was written
    NoFreshVector, // the system's random source failed; nothing was encrypted
    Written,       // the writer ran; its outcome tells how it ended
};

struct ArchiveWriteResult {
    ArchiveWriteStop stop = ArchiveWriteStop::Declined;
    ArchiveWriteOutcome outcome;
};

// Encrypt: the selected entries of the program's entry list into a new archive. The first
// questions, then the keys from the key source, a fresh vector, the writing with its
// verification, and the wipe of what was encrypted when the request asks for it. A
// self-decrypting archive needs the stub.
ArchiveWriteResult CreateArchive(ApplicationContext& app, Interaction& port, const ArchiveWriteRequest& request,
                                 const std::optional<StubSource>& stub, const ArchiveKeySource& keys);

// Update: the open archive written anew with the changes planned on the entry list, under
// its own key and a fresh vector, verified, renamed into place, and the wipe after it.
ArchiveWriteResult UpdateArchive(ApplicationContext& app, Interaction& port, OpenedArchive& archive,
                                 const ArchiveWriteRequest& request, const std::optional<StubSource>& stub);

} // namespace zorv
