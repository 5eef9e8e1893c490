#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "archive/ArchiveConstants.h"
#include "archive/ArchiveReader.h"
#include "archive/OpenArchiveState.h"
#include "interaction/Interaction.h"

namespace zorv {

class EntryList;

// Which kind of name a person chose to open: all archives, standard, self-decrypting, or
// any file. The dialog that offers them lives with the windows.
enum class ArchiveFileFilter : int { AllArchives = 1, Standard = 2, SelfDecrypting = 3, AllFiles = 4 };

// The extension of the name's last component, dot included ("" when it has none).
std::string FileExtension(const std::string& name);
// The name as the chosen filter completes it: ".dat" appended under the standard filter
// unless the extension is already ".DAT" in any letter case, ".exe" likewise under the
// self-decrypting filter; unchanged under the others.
std::string ApplyOpenFilter(const std::string& name, ArchiveFileFilter filter);
// A self-decrypting archive is recognised by its name: the extension is ".EXE" in any case.
bool IsSelfDecryptingName(const std::string& name);

// Before another archive is opened: the open archive is closed and the files list
// cleared, each only after a Yes. False when the user declined either.
bool ConfirmOpenReplaces(Interaction& interaction, const std::string& openArchiveName, bool filesListHasItems);

// A name that does not exist is opened only when the user answers Ignore. True to go on.
// Where an interrupted update left its two archives instead, that is said instead, and
// with offerPutBack the updated one is offered its name back (InterruptedUpdate.h).
bool ConfirmArchiveExists(Interaction& interaction, const std::string& name, bool offerPutBack = false);

// Asks for the keys of the archive: fills the working key and returns how the archive is
// to be opened, or nothing when the user gave up (the key input window was cancelled).
using ArchiveKeyRequest = std::function<std::optional<ArchiveOpenMode>()>;

// The opening after the archive was chosen: asks for the keys, reads the archive under
// them, and asks again for as long as both header copies fail authentication and the
// user chooses Retry. On success the state holds the archive (with a copy of the key,
// the chosen mode and the top-level entries) and the entry list its entries. On failure
// or when the keys are not given, the list is empty and the working key, the state and
// buffer A are wiped. Whether the archive follows a stub is decided by its name unless
// selfDecrypting says so (the decrypting program's own file, whatever it is called).
ArchiveReadResult OpenArchive(ArchiveReader& reader, EntryList& list, Interaction& interaction, const std::string& name,
                              std::span<std::uint8_t, kArchiveKeySize> workingKey, const ArchiveKeyRequest& requestKeys,
                              OpenArchiveState& state, ArchiveReadReport* report = nullptr,
                              std::optional<bool> selfDecrypting = std::nullopt);

} // namespace zorv
