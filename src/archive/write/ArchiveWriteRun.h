#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace zorv {

// The kinds of per-item failure that "Yes to All" silences for the rest of a write.
enum class SkipKind : std::size_t {
    OpenFile,
    FileSize,
    ReadFile,
    ReadOldEntry,
    OldEntryMac,
    ReadOldFolder,
};
inline constexpr std::size_t kSkipKindCount = 6;

// What the phases of one archive write share.
struct ArchiveWriteRun {
    bool update = false;
    std::string archiveName;  // the name being written (the temporary name of an update under the same name)
    std::string oldName;      // update: the archive copied from
    bool errors = false;      // the write goes on but ends "proceeded with errors"
    bool breakButton = false; // the write was ended by a Break answer (not only by the break question)
    std::array<bool, kSkipKindCount> skipAll{};

    bool skipsSilently(SkipKind kind) const { return skipAll[static_cast<std::size_t>(kind)]; }
    void skipAllOf(SkipKind kind) { skipAll[static_cast<std::size_t>(kind)] = true; }
    // " Encryption cannot proceed" or, where an update's own step failed, " Archive update cannot proceed".
    static const char* cannotProceed(bool updateWording)
    {
        return updateWording ? ". Archive update cannot proceed" : ". Encryption cannot proceed";
    }
};

} // namespace zorv
