#pragma once

#include <string>
#include <vector>

namespace zorv {

class EntryList;

// How a person writes the name of an entry: byte for byte as it is stored, or as the
// listing prints stored names (interaction/PrintableText.h), each \xHH standing for the
// byte HH.
enum class EntryNameForm { Stored, Escaped };

// The stored names on the list that one name given by a person stands for: the entry
// stored under that name, and the folder stored under it with a separator after it (a
// backslash too in paths from archives made on Windows). Each stored name comes once.
// Nothing means the name names no entry; more than one means it is ambiguous (an archive
// may hold a file "a" and a folder "a/"), and the name ending in its separator names the
// folder alone.
std::vector<std::string> StoredNamesFor(const EntryList& list, const std::string& name, EntryNameForm form);

// Marks the entries that stored names name (everything when there are none): the entry
// stored under each name, and everything inside a folder one names. Folders on the way to
// a marked entry get state 9, so that they are recreated too.
void MarkEntriesByName(EntryList& list, const std::vector<std::string>& storedNames);

} // namespace zorv
