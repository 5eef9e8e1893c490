/*
 * Helpers for the list tests. ScratchFolder makes folders and sized files below a temporary
 * folder. ChainOf copies an EntryList's chain, in order, into comparable EntryView values. EntryAt
 * finds an entry by path, and PrintTo lets gtest print views in failure messages.
 */
#include "ListTestSupport.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <stdexcept>

namespace zorv::test {

std::string ScratchFolder::folder(const std::string& relative) const
{
    const std::string path = at(relative);
    std::filesystem::create_directories(path);
    return path;
}

std::string ScratchFolder::file(const std::string& relative, std::int64_t size) const
{
    const std::string path = at(relative);
    // The parent folders are made first, so a nested relative path such as "top/s/b" can be
    // created in one call.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // O_TRUNC empties an existing file, and ftruncate then grows it to the requested size without
    // writing any data.
    const int descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0 || ::ftruncate(descriptor, size) != 0) {
        throw std::runtime_error("cannot create " + path);
    }
    ::close(descriptor);
    return path;
}

void PrintTo(const EntryView& entry, std::ostream* out)
{
    *out << "{kind " << entry.kind << ", state " << entry.state << ", flag " << entry.flag << ", size " << entry.size
         << ", \"" << entry.path << "\"}";
}

std::vector<EntryView> ChainOf(const EntryList& list)
{
    std::vector<EntryView> chain;
    for (const SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        // The view's flag field takes pendingScan().
        chain.push_back({entry->kind(), entry->state(), entry->pendingScan(), entry->size(), entry->path()});
    }
    return chain;
}

const SelectionEntry& EntryAt(const EntryList& list, const std::string& path)
{
    for (const SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        if (entry->path() == path) {
            return *entry;
        }
    }
    // ADD_FAILURE records the failure without stopping the test, so a static default entry is
    // returned to keep the reference usable.
    ADD_FAILURE() << "no entry " << path;
    static const SelectionEntry none;
    return none;
}

} // namespace zorv::test
