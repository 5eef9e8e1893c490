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

} // namespace

void WipeRun::WipeEmptyFolders()
{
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
