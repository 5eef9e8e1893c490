#include <optional>
#include <vector>

#include "interaction/Interaction.h"
#include "list/EntryList.h"
#include "list/PathRelation.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"
#include "wipe/WipeMessages.h"
#include "wipe/WipeName.h"
#include "wipe/WipeRun.h"

namespace zorv {

namespace {

bool isChosenFolder(const SelectionEntry& entry)
{
    return isFolderKind(entry.kind()) && (entry.state() == kStateSelected || entry.state() == kStateOverwrite);
}

// A real folder with nothing in it. A link to a folder is not wiped here: what it points
// to is not the user's item, and the link is not empty of it.
bool isEmptyFolder(const std::string& path)
{
    const std::string folder(WithoutTrailingSeparator(path));
    if (isSymlink(folder)) {
        return false;
    }
    const Result<std::vector<FolderEntry>> listing = listFolder(folder);
    return listing && listing->empty();
}

// The folder's path without its trailing separator, when it is a real folder (not a link).
std::optional<std::string> realFolder(const SelectionEntry& entry)
{
    std::string folder(WithoutTrailingSeparator(entry.path()));
    if (isSymlink(folder)) {
        return std::nullopt;
    }
    return folder;
}

} // namespace

void WipeRun::WipeEmptyFolders(FolderContent content)
{
    if (content == FolderContent::Everything && !removeUnlistedLinksAndSpecialFiles()) {
        return;
    }
    bool removedSome = true;
    while (removedSome) {
        removedSome = false;
        for (SelectionEntry* entry = m_list.head(); entry != nullptr; entry = entry->next()) {
            if (!isChosenFolder(*entry) || !isEmptyFolder(entry->path())) {
                continue;
            }
            switch (wipeFolder(*entry)) {
            case FolderResult::Removed:
                removedSome = true;
                break;
            case FolderResult::Kept:
                break;
            case FolderResult::Break:
                return;
            }
        }
    }
    reportUnlistedFoldersLeft();
    if (content == FolderContent::Everything) {
        checkChosenFoldersLeft();
    }
}

void WipeRun::reportUnlistedFoldersLeft()
{
    for (SelectionEntry* entry = m_list.head(); entry != nullptr; entry = entry->next()) {
        if (!isChosenFolder(*entry)) {
            continue;
        }
        const std::optional<std::string> folder = realFolder(*entry);
        // A folder that is gone, or went on under a random name, is another message's matter.
        if (!folder || !isFolder(*folder) || (!entry->contentUnlisted() && listFolder(*folder))) {
            continue;
        }
        // Whatever is in it was never on the list, so it was neither wiped nor can the folder go.
        m_port.ShowMessageBox(FolderUnlistedText(entry->path()), kButtonOk, MessageKind::Error);
        m_flags |= kWipeErrors;
        entry->setContentUnlisted(true); // named once; the check of folders left passes it over
    }
}

bool WipeRun::removeUnlistedLinksAndSpecialFiles()
{
    for (SelectionEntry* entry = m_list.head(); entry != nullptr; entry = entry->next()) {
        if (!isChosenFolder(*entry)) {
            continue;
        }
        const std::optional<std::string> folder = realFolder(*entry);
        if (!folder) {
            continue;
        }
        const Result<std::vector<FolderEntry>> listing = listFolder(*folder);
        if (!listing) {
            continue;
        }
        for (const FolderEntry& item : *listing) {
            const std::string path = *folder + "/" + item.name;
            if ((!item.isLink() && item.kind != EntryKind::Other) || m_list.findFirst(path) != nullptr) {
                continue;
            }
            // The link goes, never what it points to; a pipe, socket or device node holds no data.
            m_currentPath = path;
            m_port.ProgressDetail(path);
            if (!wipeNameAndErase(path)) {
                return false;
            }
        }
    }
    return true;
}

void WipeRun::checkChosenFoldersLeft()
{
    for (const SelectionEntry* entry = m_list.head(); entry != nullptr; entry = entry->next()) {
        if (!isChosenFolder(*entry)) {
            continue;
        }
        const std::optional<std::string> folder = realFolder(*entry);
        if (!folder) {
            continue;
        }
        if (entry->contentUnlisted()) {
            continue; // named already
        }
        // A folder that cannot be read may hold anything; an empty one should have gone.
        const Result<std::vector<FolderEntry>> listing = listFolder(*folder);
        if (!listing || listing->empty()) {
            m_flags |= kWipeErrors;
            continue;
        }
        for (const FolderEntry& item : *listing) {
            const std::string path = *folder + "/" + item.name + (item.isFolder() ? "/" : "");
            if (m_list.findFirst(path) == nullptr) {
                m_flags |= kWipeErrors; // left behind, not kept by choice
                break;
            }
        }
    }
}

WipeRun::FolderResult WipeRun::wipeFolder(SelectionEntry& entry)
{
    std::string path = entry.path();
    std::string parent(EnclosingFolderOf(path));
    std::string name(NameOf(path));
    FolderResult result = FolderResult::Kept;
    bool broken = false;

    for (;;) {
        const std::string folder(WithoutTrailingSeparator(path));
        const Result<std::int32_t> attributes = readAttributes(folder);
        if ((attributes && (*attributes & kProtectiveAttributes) == 0) || !setAttributes(folder, kAttributeDirectory)) {
            break;
        }
        const Step step = askAboutFailure(FolderAttributesFailureText(path), m_silenced.folderAttributes);
        if (step != Step::Retry) {
            broken = step == Step::Break;
            break;
        }
    }

    for (unsigned round = 0; round < m_rounds && !broken; ++round) {
        bool renamed = false;
        for (;;) {
            if (WipeNameRound(m_cipher, parent, name)) {
                renamed = true;
                break;
            }
            const Step step = askAboutFailure(FolderNameFailureText(path, parent + name), m_silenced.folderName);
            if (step != Step::Retry) {
                broken = step == Step::Break;
                break;
            }
        }
        if (!renamed) {
            break;
        }
    }

    while (!broken) {
        if (!removeFolder(parent + name)) {
            m_list.markRemoved(entry);
            result = FolderResult::Removed;
            break;
        }
        const Step step = askAboutFailure(FolderRemoveFailureText(path, parent + name), m_silenced.folderRemove);
        if (step != Step::Retry) {
            broken = step == Step::Break;
            break;
        }
    }

    WipeString(path);
    WipeString(parent);
    WipeString(name);
    return broken ? FolderResult::Break : result;
}

} // namespace zorv
