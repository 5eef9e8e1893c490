#pragma once

#include <cstdint>
#include <string>

#include "archive/ArchiveCrypto.h"
#include "archive/NameBlockReader.h"
#include "archive/OpenArchiveState.h"
#include "archive/VolumeSet.h"
#include "archive/WorkBuffers.h"
#include "interaction/Interaction.h"

namespace zorv {

class EntryList;

enum class ArchiveReadResult : int {
    Opened = 0,
    Failed = 1,
    RetryKeys = 9, // both header copies failed authentication and the user chose Retry
};

// Comment status after reading: 0 good (or no comment), 3 unreadable or not authentic.
inline constexpr int kCommentGood = 0;
inline constexpr int kCommentDamaged = 3;

// What reading found, beyond the result (for tests, tools and the verification after writing).
struct ArchiveReadReport {
    VolumeOpenResult header = VolumeOpenResult::OpenFailed;
    int commentStatus = kCommentGood;
    NameBlockCopyStatus copy1 = NameBlockCopyStatus::Good;
    NameBlockCopyStatus copy2 = NameBlockCopyStatus::Good;
    bool aborted = false;
    bool outOfMemory = false;
};

// Reads an archive under the working key: authenticates a header copy, the comment and
// a file-name-block copy, falling back to the second copy of each where the first
// fails, and tells the user which copy failed and how. Interactive reading lists the
// entries on the entry list (from copy 1, or from copy 2 when copy 1 is damaged) and
// shows progress; silent reading (the verification of an archive just written) lists
// nothing and fails on any damage at all.
//
// The archive's name and self-decrypting flag are taken from the state; on success the
// header values, the total length and the comment are put into it. The key copy and
// the top-level list are the opening flow's business. The archive slot is closed and
// buffer A wiped on every exit.
class ArchiveReader {
public:
    ArchiveReader(VolumeSet& volumes, ArchiveCrypto crypto, WorkBuffers& buffers, Interaction& interaction,
                  EntryList& list);

    ArchiveReadResult ReadArchive(OpenArchiveState& state, bool interactive, ArchiveReadReport* report = nullptr);

private:
    bool readHeader(const std::string& name, bool interactive, ArchiveReadResult& failure, ArchiveReadReport& report);
    int readComment(OpenArchiveState& state, bool& outOfMemory);
    // One message for how the two copies of the file-name-block were read.
    void reportCopies(const std::string& name, const NameBlockCopyOutcome& copy1, const NameBlockCopyOutcome& copy2);

    VolumeSet& m_volumes;
    ArchiveCrypto m_crypto;
    WorkBuffers& m_buffers;
    Interaction& m_interaction;
    EntryList& m_list;
    NameBlockReader m_nameBlock;
};

} // namespace zorv
