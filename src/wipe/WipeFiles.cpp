#include "interaction/Interaction.h"
#include "list/EntryList.h"
#include "list/PathRelation.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"
#include "wipe/WipeContent.h"
#include "wipe/WipeMessages.h"
#include "wipe/WipeName.h"
#include "wipe/WipeRun.h"

namespace zorv {

bool WipeRun::isSelected(const SelectionEntry& entry, WipeSelection selection) const
{
    if (!isFileKind(entry.kind())) {
        return false;
    }
    if (selection == WipeSelection::WipeButton) {
        return entry.state() == kStateSelected;
    }
    return (entry.state() == kStateSelected || entry.state() == kStateOverwrite) &&
           entry.pendingScan() == kScanEncrypted;
}

int WipeRun::WipeSelectedFiles(WipeSelection selection)
{
    for (SelectionEntry* entry = m_list.head(); entry != nullptr; entry = entry->next()) {
        if (isSelected(*entry, selection) && !wipeFile(*entry)) {
            break;
        }
    }
    return m_flags;
}

bool WipeRun::wipeFile(SelectionEntry& entry)
{
    // The entry's path is wiped with the entry once the content is gone; the rest of the
    // work and the summary use this copy.
    m_currentPath.assign(entry.path());
    const std::string& path = m_currentPath;
    m_port.ProgressDetail(path);

    // The file is reached by its name in its folder; one look tells a link from a file and
    // gives the file's attributes.
    m_place.enter(EnclosingFolderOf(path));
    const Result<PathAttributes> found = readPathAttributesIn(m_place.descriptor(), m_place.name(NameOf(path)));
    if (found && found->link) {
        // The link is the user's item, what it points to is not: nothing is written through it.
        if (entry.size() > 0) {
            m_port.ProgressAdd(entry.size() * m_rounds);
        }
    } else {
        if (!clearFileAttributes(path, found ? std::optional<std::int32_t>(found->attributes) : std::nullopt)) {
            return false;
        }
        if (!wipeFileContent(entry)) {
            return !m_endedByBreak && (m_flags & kWipeAborted) == 0;
        }
    }
    m_list.markRemoved(entry);
    return wipeNameAndErase(path);
}

bool WipeRun::clearFileAttributes(const std::string& path, std::optional<std::int32_t> known)
{
    for (;;) {
        // An unreadable attribute set counts as protective: the attempt to clear it then
        // tells whether the file can be reached at all. A retry reads them afresh.
        Result<std::int32_t> attributes = known ? Result<std::int32_t>(*known) : readAttributes(path);
        known.reset();
        if (attributes && (*attributes & kProtectiveAttributes) == 0) {
            return true;
        }
        if (!clearProtectiveAttributes(path)) {
            return true;
        }
        switch (askAboutFailure(FileAttributesFailureText(path), m_silenced.fileAttributes)) {
        case Step::Retry:
            continue;
        case Step::GoOn:
            return true;
        case Step::Break:
            return false;
        }
    }
}

bool WipeRun::wipeFileContent(SelectionEntry& entry)
{
    const std::string& path = m_currentPath;
    for (;;) {
        const ContentOutcome outcome = WipeFileContentIn(m_cipher, m_port, m_buffer, m_place.descriptor(),
                                                         m_place.name(NameOf(path)), entry.size(), m_rounds);
        if (outcome.aborted) {
            m_flags |= kWipeAborted;
            return false;
        }
        if (outcome.result == ContentResult::Done) {
            return true;
        }
        const bool cannotOpen = outcome.result == ContentResult::CannotOpen;
        const Step step = askAboutFailure(cannotOpen ? FileOpenFailureText(path) : FileWriteFailureText(path),
                                          cannotOpen ? m_silenced.fileOpen : m_silenced.fileWrite);
        if (step != Step::Retry) {
            return false;
        }
    }
}

bool WipeRun::wipeNameAndErase(const std::string& path)
{
    std::string folder(EnclosingFolderOf(path));
    std::string name(NameOf(path));
    m_place.enter(folder); // the same folder as the content's, or one of its own for a link alone
    bool ok = true;
    bool renaming = true;
    for (unsigned round = 0; round < m_rounds && renaming && ok; ++round) {
        for (;;) {
            if (WipeNameRound(m_cipher, m_place, name)) {
                break;
            }
            const Step step = askAboutFailure(FileNameFailureText(path, folder + name), m_silenced.fileName);
            if (step == Step::Retry) {
                continue;
            }
            renaming = false;
            ok = step != Step::Break;
            break;
        }
    }
    while (ok && deleteFileIn(m_place.descriptor(), m_place.name(name))) {
        const Step step = askAboutFailure(FileEraseFailureText(path, folder + name), m_silenced.fileErase);
        if (step == Step::GoOn) {
            break;
        }
        ok = step == Step::Retry;
    }
    WipeString(folder);
    WipeString(name);
    return ok;
}

} // namespace zorv
