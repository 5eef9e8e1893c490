#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "list/PathRelation.h"

namespace zorv {

class PathIndex;

// Entry kinds.
inline constexpr int kKindTopFolder = 1; // a folder the user put on the list, or a top-level folder of an archive
inline constexpr int kKindTopFile = 2;   // a file the user put on the list, or a top-level file of an archive
inline constexpr int kKindFolder = 3;    // a folder found below a top-level folder
inline constexpr int kKindFile = 4;      // a file found below a top-level folder
inline constexpr int kKindRemoved = 255; // taken off the list (or wiped); its path is empty
// While a folder is being added: new material inside it is lowered by this (kinds -9..-6, ignored
// from then on), top-level archive entries inside it are raised by kKindArchiveShift (kinds 23, 24).
inline constexpr int kKindNewShift = -10;
inline constexpr int kKindArchiveShift = 22;

// Selection states.
inline constexpr std::uint8_t kStateNone = 0;       // present, nothing planned
inline constexpr std::uint8_t kStateRemove = 1;     // archive entry to be removed
inline constexpr std::uint8_t kStateOverwrite = 3;  // archive entry to be overwritten from disk
inline constexpr std::uint8_t kStateSelected = 4;   // new entry to be encrypted, wiped or added
inline constexpr std::uint8_t kStateIgnored = 5;    // new entry to be ignored
inline constexpr std::uint8_t kStateDecrypt = 6;    // archive entry to be decrypted
inline constexpr std::uint8_t kStateNewFolder = 8;  // folder holding only new material, not all of it selected
inline constexpr std::uint8_t kStatePartly = 9;     // folder on the path to a changed or marked entry
inline constexpr std::uint8_t kDuplicateMark = 100; // added to a state while an add resolves a duplicate
inline constexpr std::uint8_t kStateRemoved = 255;

// Pending-scan flag values.
inline constexpr std::int16_t kScanSettled = 0;
inline constexpr std::int16_t kScanPendingTopLevel = 1; // a top-level folder whose content is not walked yet
inline constexpr std::int16_t kScanRunningWalk = -2;    // created by a walk that is still running
inline constexpr std::int16_t kScanEncrypted = 5;       // a file the archive writer encrypted correctly

// Kinds the list, its actions and its counters work on; every other kind is ignored.
inline bool isListedKind(int kind)
{
    return kind >= kKindTopFolder && kind <= kKindFile;
}
inline bool isFolderKind(int kind)
{
    return kind == kKindTopFolder || kind == kKindFolder;
}
inline bool isFileKind(int kind)
{
    return kind == kKindTopFile || kind == kKindFile;
}

// One folder or file on the entry list. Kind and path are keys of the list's indexes, so
// only EntryList changes them; state, pending-scan flag, size and data position are free
// for every user of the list.
class SelectionEntry {
public:
    SelectionEntry* next() const { return m_next; }
    int kind() const { return m_kind; }
    // The path is kept once, in the list's path store, and put together on each call.
    std::string path() const;
    void copyPath(std::string& out) const;
    bool isFolder() const;

    std::uint8_t state() const { return m_state; }
    void setState(std::uint8_t state) { m_state = state; }
    std::int16_t pendingScan() const { return m_pendingScan; }
    void setPendingScan(std::int16_t flag) { m_pendingScan = flag; }
    // Files: bytes; folders: the bytes of all files below; -1 while a top-level folder is not walked.
    std::int64_t size() const { return m_size; }
    void setSize(std::int64_t size) { m_size = size; }
    // 0 for an entry made from disk; archive entries keep their record's archive offset here.
    std::int64_t dataPosition() const { return m_dataPosition; }
    void setDataPosition(std::int64_t position) { m_dataPosition = position; }
    // Folders: the last walk could not list it, so nothing below it is on the list.
    bool contentUnlisted() const { return m_contentUnlisted; }
    void setContentUnlisted(bool unlisted) { m_contentUnlisted = unlisted; }

    // Position in the chain: later entries have larger numbers.
    std::uint64_t sequence() const { return m_sequence; }

private:
    friend class EntryList;
    friend class PathIndex;

    // Entries live in blocks of this many bytes, aligned to it, that begin with the list's
    // path store: an entry finds it from its own address instead of carrying it.
    static constexpr std::size_t kBlockBytes = 65536;
    const PathIndex& paths() const;

    // Packed into 40 bytes: a million entries are on the list at once.
    SelectionEntry* m_next = nullptr;
    std::int64_t m_size = 0;
    std::int64_t m_dataPosition = 0;
    std::uint32_t m_sequence = 0;
    // The path's node in the path store; 0 for an empty path.
    std::uint32_t m_node = 0;
    std::int16_t m_kind = 0;
    std::int16_t m_pendingScan = 0;
    std::uint8_t m_state = 0;
    bool m_contentUnlisted = false;
    // Filed in the index under its path (see EntryList::isIndexed).
    bool m_filed = false;
};

} // namespace zorv
