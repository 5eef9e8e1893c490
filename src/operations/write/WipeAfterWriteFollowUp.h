#pragma once

#include <cstdint>

#include "archive/write/ArchiveWriteFollowUp.h"
#include "wipe/WipeAfterWriting.h"

namespace zorv {

class EntryList;
class KeySet;

// The wipe of what an archive write encrypted correctly, run by the writer once the new
// archive is verified, with its closing message in the writer's clean-up.
class WipeAfterWriteFollowUp : public ArchiveWriteFollowUp {
public:
    WipeAfterWriteFollowUp(EntryList& list, Interaction& port, KeySet& keys);

    ArchiveWipeEnd afterVerifiedWrite(std::uint16_t rounds, bool update, bool writeErrors) override;
    void reportAfterCleanUp(Interaction& port) override;

private:
    EntryList& m_list;
    Interaction& m_port;
    KeySet& m_keys;
    WipeAfterWritingResult m_result;
};

} // namespace zorv
