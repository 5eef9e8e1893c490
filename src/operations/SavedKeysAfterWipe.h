#pragma once

#include <cstdint>
#include <string>
#include <system_error>

namespace zorv {

class KeySet;

// How many times saved-keys.txt is overwritten when it is wiped.
inline constexpr unsigned kSavedKeysListWipeRounds = 10;

enum class SavedKeysCheck {
    NoList,      // saved-keys.txt could not be opened: nothing to do
    FilesRemain, // a key file it names can still be opened: the list is left as it is
    ReadError,   // the list could not be read to its end: it is left as it is
    Wiped,       // every key file it named is gone: the list was wiped and created anew, empty
    WipeFailed,  // every key file is gone, but the list could not be wiped or created anew
};

// After a wipe of the key files that saved-keys.txt names: once none of them can be
// opened any more, the list itself is wiped (it names where keys were) and left as an
// empty file. The key set's cipher is stirred with a fresh vector for the wipe and wiped
// again afterwards.
SavedKeysCheck CheckSavedKeysAfterWipe(KeySet& keys);

// Wipes the file at path in kSavedKeysListWipeRounds rounds of fresh keystream (its
// read-only, hidden or system attributes cleared first) and creates it anew, empty.
std::error_code WipeAndRecreateSavedKeysList(KeySet& keys, const std::string& path);

} // namespace zorv
