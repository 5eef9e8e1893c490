#pragma once

#include <string>
#include <vector>

namespace zorv {

class EntryList;

// Marks the entries that stored paths name (everything when there are none): an entry whose
// stored path is one of the names, and everything inside a folder a name stands for (with
// or without its trailing separator). Folders on the way to a marked entry get state 9, so
// that they are recreated too. Returns the names that named nothing. A backslash
// separates names only in paths from archives made on Windows. A name may also be given
// as EscapeStoredName printed it (interaction/PrintableText.h).
std::vector<std::string> MarkEntriesByName(EntryList& list, const std::vector<std::string>& names);

} // namespace zorv
