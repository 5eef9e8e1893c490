#include "operations/EntryMarking.h"

#include <unordered_set>

#include "interaction/PrintableText.h"
#include "list/EntryList.h"
#include "list/PathRelation.h"

namespace zorv {

std::vector<std::string> MarkEntriesByName(EntryList& list, const std::vector<std::string>& names)
{
    // Each name as itself and as the folder paths it can stand for; a name as the listing
    // prints it (control characters escaped) stands for the stored name too.
    std::vector<std::vector<std::string>> forms(names.size());
    const auto addForms = [](std::vector<std::string>& to, const std::string& name) {
        to.push_back(name);
        if (EndsWithSeparator(name))
            return;
        to.push_back(name + kPathSeparator);
        if (IsForeignPath(name))
            to.push_back(name + kForeignPathSeparator);
    };
    for (std::size_t i = 0; i < names.size(); ++i) {
        addForms(forms[i], names[i]);
        if (const std::string stored = UnescapeStoredName(names[i]); stored != names[i])
            addForms(forms[i], stored);
    }
    std::vector<bool> used(names.size(), false);
    std::unordered_set<std::string> onTheWay;
    for (SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        if (!isListedKind(entry->kind()))
            continue;
        const std::string& path = entry->path();
        bool marked = names.empty();
        for (std::size_t i = 0; i < names.size(); ++i) {
            bool named = false;
            for (std::size_t k = 0; k < forms[i].size() && !named; ++k)
                named = path == forms[i][k] || (EndsWithSeparator(forms[i][k]) && path.starts_with(forms[i][k]));
            used[i] = used[i] || named;
            marked = marked || named;
        }
        entry->setState(marked ? kStateDecrypt : kStateNone);
        if (!marked)
            continue;
        for (std::size_t i = 0; i + 1 < path.size(); ++i) {
            if (IsSeparatorIn(path, path[i]))
                onTheWay.insert(path.substr(0, i + 1));
        }
    }
    for (SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        if (isFolderKind(entry->kind()) && entry->state() != kStateDecrypt && onTheWay.count(entry->path()) != 0)
            entry->setState(kStatePartly);
    }
    std::vector<std::string> unmatched;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (!used[i])
            unmatched.push_back(names[i]);
    }
    return unmatched;
}

} // namespace zorv
