#include "operations/EntryMarking.h"

#include <unordered_set>

#include "list/EntryList.h"
#include "list/PathRelation.h"

namespace zorv {

std::vector<std::string> MarkEntriesByName(EntryList& list, const std::vector<std::string>& names)
{
    // Each name as itself and as the folder paths it can stand for.
    std::vector<std::vector<std::string>> forms;
    for (const std::string& name : names) {
        if (EndsWithSeparator(name))
            forms.push_back({name});
        else if (IsForeignPath(name))
            forms.push_back({name, name + kPathSeparator, name + kForeignPathSeparator});
        else
            forms.push_back({name, name + kPathSeparator});
    }
    std::vector<bool> used(names.size(), false);
    std::unordered_set<std::string> onTheWay;
    for (SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        if (!isListedKind(entry->kind()))
            continue;
        const std::string& path = entry->path();
        bool marked = names.empty();
        for (std::size_t i = 0; i < names.size(); ++i) {
            bool named = path == forms[i][0];
            for (std::size_t k = 0; k < forms[i].size() && !named; ++k)
                named = EndsWithSeparator(forms[i][k]) && path.starts_with(forms[i][k]);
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
