#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace zorv {

class ApplicationContext;
class EntryList;
class KeySet;

// Key files listed in saved-keys.txt are offered for wiping with this many rounds, and the
// list file itself is wiped with as many.
inline constexpr std::uint16_t kSavedKeysWipeRounds = 10;

// The question asked when key files saved on a hard disk were put on the list.
extern const char* const kSavedKeysQuestion;
std::string SavedKeysOutOfMemoryText(const std::string& listPath);
std::string SavedKeysReadErrorText(const std::string& listPath);

enum class SavedKeysListing {
    NothingListed, // no list file, an empty one, or none of its files exists any more
    Listed,        // at least one key file is on the list
    OutOfMemory,   // the list ran out of memory part way
    ReadError,     // a line of the list file could not be read
};

struct SavedKeysListingResult {
    SavedKeysListing outcome = SavedKeysListing::NothingListed;
    std::size_t count = 0; // key files put on the list
};

// Puts every file named in the list file that can still be opened for reading on the entry
// list, as a selected top-level file with its present size. Lines naming a missing file or
// a folder are skipped; a file named twice is listed once.
SavedKeysListingResult ListSavedKeyFiles(EntryList& list, const std::string& listPath);

// What the start-up step ended with.
enum class SavedKeysStartUp {
    NothingListed, // nothing to offer; no question asked
    KeptForWiping, // OK: the files stay on the list, the rounds are preset
    ListWiped,     // Break: the list file was wiped and is empty now; the key files are untouched
    ListCleared,   // Cancel or Esc: the list was emptied, nothing wiped
    Failed,        // out of memory or a read error, reported; the list was emptied
};

// The start-up step for saved-keys.txt: lists the key files it names, shows them (showList
// redraws the main window) and asks what to do with them. OK sets the saved-keys flag and
// presets the wipe rounds in the context; Break wipes the list file and leaves it empty;
// Cancel only clears the list.
SavedKeysStartUp ProcessSavedKeysAtStartUp(ApplicationContext& context, const std::string& listPath,
                                           const std::function<void()>& showList);

// Overwrites the list file in kSavedKeysWipeRounds rounds with data seeded by a fresh
// vector, wipes its name, deletes it and creates it again empty. The cipher and the vector
// are wiped afterwards. false when the empty file could not be created.
bool WipeSavedKeysListFile(KeySet& keys, const std::string& listPath);

// After a wipe command: when none of the files the list names exists any more (and every
// line could be read), the list file is wiped and recreated empty; otherwise it stays.
// Returns true when it was wiped.
bool CheckSavedKeysAfterWipe(KeySet& keys, const std::string& listPath);

// The full name of saved-keys.txt in the configuration folder.
std::string SavedKeysFilePath();

} // namespace zorv
