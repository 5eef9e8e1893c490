/*
 * Resolves a name a person gives into the stored entry paths it can stand for, and marks entries
 * on the list for decryption. StoredNamesFor probes the list with the name as given and with
 * separators appended, keeping only listed kinds. MarkEntriesByName walks the list twice: first to
 * set every listed entry's state and collect each folder prefix of a marked path, then to give
 * those prefix folders kStatePartly unless they are marked themselves.
 */
#include "operations/EntryMarking.h"

#include <algorithm>
#include <unordered_set>

#include "interaction/PrintableText.h"
#include "list/EntryList.h"
#include "list/PathRelation.h"

namespace zorv {

std::vector<std::string> StoredNamesFor(const EntryList& list, const std::string& name, EntryNameForm form)
{
    const std::string stored = form == EntryNameForm::Escaped ? UnescapeStoredName(name) : name;
    std::vector<std::string> forms{stored};
    // A name already ending in a separator names only the folder, so no other form is tried;
    // otherwise the folder form with kPathSeparator is probed too, and for foreign paths also the
    // one with kForeignPathSeparator.
    if (!EndsWithSeparator(stored)) {
        forms.push_back(stored + kPathSeparator);
        if (IsForeignPath(stored))
            forms.push_back(stored + kForeignPathSeparator);
    }
    std::vector<std::string> found;
    for (const std::string& path : forms) {
        const SelectionEntry* entry = list.findFirst(path);
        if (entry != nullptr && isListedKind(entry->kind()) &&
            std::find(found.begin(), found.end(), path) == found.end())
            found.push_back(path);
    }
    return found;
}

void MarkEntriesByName(EntryList& list, const std::vector<std::string>& storedNames)
{
    std::unordered_set<std::string> onTheWay;
    for (SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        if (!isListedKind(entry->kind()))
            continue;
        const std::string& path = entry->path();
        const bool marked =
            storedNames.empty() || std::any_of(storedNames.begin(), storedNames.end(), [&](const std::string& name) {
                // A name ending in a separator also matches every path that starts with it, so
                // naming a folder marks everything inside it.
                return path == name || (EndsWithSeparator(name) && path.starts_with(name));
            });
        entry->setState(marked ? kStateDecrypt : kStateNone);
        if (!marked)
            continue;
        // Each separator before the last character ends the path of a containing folder: for
        // "a/b/c" the prefixes "a/" and "a/b/" are collected. Stopping before the last character
        // keeps a folder's own trailing separator from making it count as on its own way.
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            if (IsSeparatorIn(path, path[i]))
                onTheWay.insert(path.substr(0, i + 1));
        }
    }
    // This second pass runs only once all marks are known, so a folder listed before its marked
    // contents still gets kStatePartly; folders that are marked themselves keep kStateDecrypt.
    for (SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        if (isFolderKind(entry->kind()) && entry->state() != kStateDecrypt && onTheWay.count(entry->path()) != 0)
            entry->setState(kStatePartly);
    }
}

} // namespace zorv
