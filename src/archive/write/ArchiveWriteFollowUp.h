#pragma once

#include <cstdint>

namespace zorv {

class Interaction;

enum class ArchiveWipeEnd { NotChosen, Done, Aborted, WithErrors };

// What runs after an archive was written and verified, when the person asked for the
// encrypted files to be wiped. The writer knows nothing of wiping: its caller supplies
// this, and the writer calls it at the two moments that belong to it.
class ArchiveWriteFollowUp {
public:
    virtual ~ArchiveWriteFollowUp() = default;

    // After the report and the offer to delete the archive from before an update, inside
    // the writer's progress window. update: the archive was updated; writeErrors: some
    // files were skipped while it was written; rounds: the wipe rounds the person chose.
    virtual ArchiveWipeEnd afterVerifiedWrite(std::uint16_t rounds, bool update, bool writeErrors) = 0;

    // During the clean-up, once the cipher, the vector and the buffers are wiped and before
    // the progress window closes: the follow-up's closing message, if it has one.
    virtual void reportAfterCleanUp(Interaction& port) = 0;
};

} // namespace zorv
