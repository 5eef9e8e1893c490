#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace zorv {

class EntryList;
class Interaction;
class WorkBuffers;

// What an update is going to change, from the states on the list.
struct PlannedChanges {
    bool removal = false;
    bool overwriting = false;
    bool adding = false;
};
PlannedChanges PlannedChangesOf(const EntryList& list);

// "You chose to ... Continue?" for an update.
std::string UpdateQuestion(const PlannedChanges& changes);
// The confirmation of the wipe after writing; nothing for an update that neither
// overwrites nor adds (it encrypts no disk file).
std::optional<std::string> WipeQuestion(bool update, const PlannedChanges& changes, std::uint16_t rounds);

// The last word of an Encrypt or Update that a question stopped before anything was written.
std::string NothingWrittenText(bool update);

// The first questions of Encrypt and Update, asked before the keys are settled: what an
// update will do, whether the files are to be wiped afterwards. A compressed archive
// needs buffer B, which is reserved here. False when the operation ends (buffer B is
// released again then); a question that ends it is followed by NothingWrittenText.
bool PrepareArchiveWrite(Interaction& interaction, const EntryList& list, WorkBuffers& buffers, bool update,
                         bool compressed, bool wipe, std::uint16_t rounds);

} // namespace zorv
