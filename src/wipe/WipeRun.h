#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"

namespace zorv {

class EntryList;
class Interaction;
class SelectionEntry;
class ZorvCipher;

// Run result flags.
inline constexpr int kWipeErrors = 1;  // at least one item failed or was skipped
inline constexpr int kWipeAborted = 2; // the user aborted through the progress window

// What the folder pass removes besides the items on the list. A folder walk registers
// neither symbolic links to folders nor pipes, sockets and devices, and cannot see into a
// folder it may not read.
enum class FolderContent {
    Listed,     // only what is on the list (after an archive was written: what was archived)
    Everything, // also the links and special files found in a chosen folder (removed, never
                // followed); anything else left in a chosen folder counts as an error of the run
};

// Which files a run takes from the list.
enum class WipeSelection {
    WipeButton,      // files selected in files mode (state 4)
    AfterEncryption, // files the archive writer encrypted correctly (state 3 or 4, pending-scan flag 5)
};

// One wiping run over the entry list: the files it selects, then the chosen folders that
// are left empty, with the answers that last for the run ("Yes to All" per message) and
// its result. The caller stirs the cipher with a fresh vector before and wipes it after;
// the run's work buffer is zeroed when the run ends.
//
// Every failure is put to the user through the port as Yes / Retry / Yes to All / Break:
// Retry tries the step again, Yes goes on (a file that could not be overwritten is left
// alone, not renamed or deleted), Yes to All does the same and silences that message for
// the run, Break ends the run. Any answer but Retry counts as an error of the run.
class WipeRun {
public:
    WipeRun(EntryList& list, Interaction& port, ZorvCipher& cipher, std::uint16_t rounds);
    ~WipeRun();
    WipeRun(const WipeRun&) = delete;
    WipeRun& operator=(const WipeRun&) = delete;

    // Wipes the selected files in list order: protective attributes cleared, content
    // overwritten in every round, the name replaced by a random name of the same length in
    // every round, then deleted. A symbolic link is only renamed and deleted. A wiped file's
    // entry gets kind and state 255. Returns the run result flags.
    int WipeSelectedFiles(WipeSelection selection);

    // Removes every chosen folder (kind 1 or 3, state 3 or 4) that is empty, after its name
    // went through the rounds, pass after pass while a pass removed something, so nested
    // folders go bottom-up. A folder that still holds anything stays where it is. Ends at
    // once on Break. Failures count as errors of the run, and so does a chosen folder whose
    // content could not be listed: it is named and stays.
    void WipeEmptyFolders(FolderContent content = FolderContent::Listed);

    int flags() const { return m_flags; }
    // A failure was answered with Break.
    bool endedByBreak() const { return m_endedByBreak; }
    // The file being wiped when the run stopped (the last one started otherwise).
    const std::string& currentPath() const { return m_currentPath; }

private:
    enum class Step { Retry, GoOn, Break };
    enum class FolderResult { Removed, Kept, Break };

    // The user's answer to a failure, or GoOn at once when that message was silenced.
    Step askAboutFailure(const std::string& text, bool& silenced);
    bool isSelected(const SelectionEntry& entry, WipeSelection selection) const;
    // false ends the run.
    bool wipeFile(SelectionEntry& entry);
    // known: the attributes just read with the look that told the file from a link.
    bool clearFileAttributes(const std::string& path, std::optional<std::int32_t> known);
    // false: the file is left as it is (skipped), or the run ends when m_endedByBreak is set.
    bool wipeFileContent(SelectionEntry& entry);
    // Renames in every round, then deletes; false ends the run.
    bool wipeNameAndErase(const std::string& path);
    FolderResult wipeFolder(SelectionEntry& entry);
    // Links and special files in the chosen folders that are not on the list; false ends the run.
    bool removeUnlistedLinksAndSpecialFiles();
    // A chosen folder that is still there counts as an error, unless what keeps it is on the
    // list (unselected by choice).
    void checkChosenFoldersLeft();
    // A chosen folder that the walk could not list (or that cannot be listed now) holds what
    // nobody wiped: each is named, and counts as an error.
    void reportUnlistedFoldersLeft();

    struct Silenced {
        bool fileAttributes = false;
        bool fileOpen = false;
        bool fileWrite = false;
        bool fileName = false;
        bool fileErase = false;
        bool folderAttributes = false;
        bool folderName = false;
        bool folderRemove = false;
    };

    EntryList& m_list;
    Interaction& m_port;
    ZorvCipher& m_cipher;
    const std::uint16_t m_rounds;
    std::vector<std::uint8_t> m_buffer;
    Silenced m_silenced;
    int m_flags = 0;
    bool m_endedByBreak = false;
    std::string m_currentPath;
    // The folder of the file being wiped, open while its files follow one another.
    FolderPlace m_place;
};

} // namespace zorv
