/*
 * Adds lines named under one location to the entry list, each as a file or a folder path, and
 * settles duplicate marks afterwards. For each line a fresh LineAdd first classifies the path
 * against the path index, and for a folder this may already shift the kinds of entries inside it.
 * It then adds the path the way its class needs: a top-level append, an update of the same file,
 * entries inside a top-level folder, or a new top-level folder walked over archive entries. When a
 * line fails, its journal marks, pending entries and kind shifts are taken back. After the loop,
 * resolveDuplicates decides the marked files first and then the marked folders, from the bottom of
 * the tree up.
 */
#include "list/SelectionAdd.h"

#include "interaction/Interaction.h"
#include "list/FolderAnalysis.h"
#include "list/FolderSizes.h"
#include "list/PathRelation.h"
#include "platform/FileSystem.h"

namespace zorv {

namespace {

bool isNewState(std::uint8_t state)
{
    return state == kStateSelected || state == kStateIgnored || state == kStateNewFolder;
}

bool isArchiveState(std::uint8_t state)
{
    return state == kStateNone || state == kStateRemove || state == kStateOverwrite || state == kStatePartly;
}

// The duplicate marks of files and folders that the resolution looks at.
bool isMarkedFile(std::uint8_t state)
{
    return state == kDuplicateMark + kStateNone || state == kDuplicateMark + kStateRemove ||
           state == kDuplicateMark + kStateOverwrite || state == kDuplicateMark + kStateIgnored;
}

bool isMarkedFolder(std::uint8_t state)
{
    return isMarkedFile(state) || state == kDuplicateMark + kStateNewFolder || state == kDuplicateMark + kStatePartly;
}

// States of 63 and above share the top bit, so the shift never reaches 64, which would be
// undefined for a 64-bit value.
constexpr std::uint64_t stateBit(std::uint8_t state)
{
    return std::uint64_t{1} << (state < 63 ? state : 63);
}

// The add of one line: its path, its class and what it changed, so that it can be taken back.
class LineAdd {
public:
    // m_journalStart is the journal's length when the line begins, so takeBack undoes only this
    // line's marks and keeps earlier lines' changes.
    LineAdd(EntryList& list, Interaction& port, std::vector<StateMark>& journal)
        : m_list(list), m_port(port), m_journal(journal), m_journalStart(journal.size())
    {
    }

    // Must run before add, which switches on the class stored in m_class; without it the class
    // stays Free.
    AddClass classify(const std::string& path, bool isFolder);
    AddOutcome add(const std::string& path, const AddLine& line);

private:
    AddOutcome addInsideFile(const std::string& path, std::string_view location, std::int64_t size);
    AddOutcome addInsideFolder(const std::string& path);
    AddOutcome addAroundArchive(const std::string& path);
    AddOutcome walk(const std::string& path, int mode, SelectionEntry& folder);
    void requalifyEnclosingFolders(const std::string& path);
    void takeBack();

    EntryList& m_list;
    Interaction& m_port;
    std::vector<StateMark>& m_journal;
    const std::size_t m_journalStart;
    AddClass m_class = AddClass::Free;
    std::vector<SelectionEntry*> m_loweredNew;
    std::vector<SelectionEntry*> m_raisedArchive;
};

AddClass LineAdd::classify(const std::string& path, bool isFolder)
{
    const PathIndex& index = m_list.index();
    // Among the top-level entries filed at exactly this path and the top-level folders enclosing
    // it, the one with the lowest sequence decides the class.
    SelectionEntry* hit = nullptr;
    const auto consider = [&hit](SelectionEntry& entry) {
        if (hit == nullptr || entry.sequence() < hit->sequence()) {
            hit = &entry;
        }
    };
    if (const PathIndexNode* same = index.find(path)) {
        for (SelectionEntry* entry : same->entries()) {
            if (entry->kind() == kKindTopFolder || entry->kind() == kKindTopFile) {
                consider(*entry);
            }
        }
    }
    index.forEachEnclosing(path, [&](SelectionEntry& entry) {
        if (entry.kind() == kKindTopFolder) {
            consider(entry);
        }
    });

    if (hit != nullptr && hit->kind() == kKindTopFolder) {
        // A new top folder still waiting for its top-level scan already covers the path. An
        // ignored one becomes selected again and nothing else is added.
        const bool newAndPending = (hit->state() == kStateSelected || hit->state() == kStateIgnored) &&
                                   hit->pendingScan() == kScanPendingTopLevel;
        if (newAndPending) {
            hit->setState(kStateSelected);
            return m_class = AddClass::Covered;
        }
        return m_class = AddClass::Inside;
    }
    if (hit != nullptr) {
        return m_class = AddClass::SameFile;
    }
    // A file that no top-level entry touches is appended as it is; only a folder can hold earlier
    // entries.
    if (!isFolder) {
        return m_class = AddClass::Free;
    }

    // What the new folder will hold from now on: new material gives way to the folder's own
    // walk, top-level archive entries move below it.
    std::vector<SelectionEntry*> inside;
    // Entries are collected first, so the index walk is finished before any kind is changed.
    index.forEachInside(path, [&inside](SelectionEntry& entry) { inside.push_back(&entry); });
    for (SelectionEntry* entry : inside) {
        if (!isListedKind(entry->kind())) {
            continue;
        }
        // New material inside is shifted by kKindNewShift and top-level archive entries by
        // kKindArchiveShift. Both lists let takeBack shift them back; other kinds and states are
        // left alone.
        if (isNewState(entry->state())) {
            m_list.setKind(*entry, entry->kind() + kKindNewShift);
            m_loweredNew.push_back(entry);
        } else if ((entry->kind() == kKindTopFolder || entry->kind() == kKindTopFile) &&
                   isArchiveState(entry->state())) {
            m_list.setKind(*entry, entry->kind() + kKindArchiveShift);
            m_raisedArchive.push_back(entry);
        }
    }
    // Archive entries inside win over new ones: such a folder is walked over the archive, while
    // ContainsNew is appended like a free folder.
    if (!m_raisedArchive.empty()) {
        return m_class = AddClass::ContainsArchive;
    }
    return m_class = m_loweredNew.empty() ? AddClass::Free : AddClass::ContainsNew;
}

AddOutcome LineAdd::add(const std::string& path, const AddLine& line)
{
    switch (m_class) {
    case AddClass::Free:
    case AddClass::ContainsNew: {
        // A new top folder gets size -1 and a pending top-level scan; a new top file gets the
        // line's size and a settled scan.
        const SelectionEntry* added =
            line.isFolder ? m_list.ChainAppend(kKindTopFolder, path, kAppendNew, -1, 0, kScanPendingTopLevel)
                          : m_list.ChainAppend(kKindTopFile, path, kAppendNew, line.size, 0, kScanSettled);
        if (added == nullptr) {
            takeBack();
            return AddOutcome::OutOfMemory;
        }
        return AddOutcome::Completed;
    }
    case AddClass::SameFile:
        // Success is read from the memory flag, which AddLines sets before each line.
        m_list.ChainAddUnique(kKindTopFile, path, kAppendToUpdate, line.size, 0, kScanSettled);
        return m_list.memoryFlag() ? AddOutcome::Completed : AddOutcome::OutOfMemory;
    case AddClass::Covered:
        return AddOutcome::Completed;
    case AddClass::Inside: {
        const std::string folder(LocationOf(path));
        const AddOutcome outcome = line.isFolder ? addInsideFolder(path) : addInsideFile(path, folder, line.size);
        if (outcome == AddOutcome::Completed) {
            requalifyEnclosingFolders(path);
        }
        return outcome;
    }
    case AddClass::ContainsArchive: {
        const AddOutcome outcome = addAroundArchive(path);
        if (outcome == AddOutcome::Completed) {
            requalifyEnclosingFolders(path);
        }
        return outcome;
    }
    }
    return AddOutcome::Completed;
}

AddOutcome LineAdd::addInsideFile(const std::string& path, std::string_view location, std::int64_t size)
{
    // The folders between the file and the top-level folder, from the file upwards, until
    // one is on the list already. They carry the walk flag until the file is on the list
    // too, so that a failure takes them away again.
    std::string folder = JoinPath(location, "");
    bool failed = false;
    // For a file "/t/a/b/f" the climb tries "/t/a/b/", then "/t/a/", and so on. It ends when
    // isFolder denies a path, ChainAddUnique reports a folder as not appended, or no enclosing
    // folder is left.
    for (;;) {
        if (!isFolder(folder)) {
            break;
        }
        const bool appended = m_list.ChainAddUnique(kKindFolder, folder, kAppendNew, 0, 0, kScanRunningWalk);
        const std::string_view up = EnclosingFolderOf(folder);
        // Only a memory failure counts as failure here; a folder already listed, or the top of the
        // path, ends the climb normally and the file is still added.
        if (!m_list.memoryFlag() || !appended || up.empty()) {
            failed = !m_list.memoryFlag();
            break;
        }
        folder = std::string(up);
    }
    WipeString(folder);
    if (!failed) {
        m_list.ChainAddUnique(kKindFile, path, kAppendToUpdate, size, 0, kScanSettled);
    }
    // The flag also covers the file's own ChainAddUnique, so a failure at either step takes the
    // whole line back.
    if (!m_list.memoryFlag()) {
        takeBack();
        return AddOutcome::OutOfMemory;
    }
    m_list.SettlePendingEntries();
    return AddOutcome::Completed;
}

AddOutcome LineAdd::addInsideFolder(const std::string& path)
{
    const bool appended = m_list.ChainAddUnique(kKindFolder, path, kAppendToUpdate, 0, 0, kScanRunningWalk);
    if (!m_list.memoryFlag()) {
        takeBack();
        return AddOutcome::OutOfMemory;
    }
    // Below a folder that was not on the list nothing can be on it: plain appends there. A
    // root left over from an earlier add would skip the search where entries do exist.
    m_list.setFreshRoot(appended ? std::string_view(path) : std::string_view());
    const AddOutcome outcome = walk(path, kWalkAddToArchive, *m_list.cursor());
    m_list.setFreshRoot({});
    return outcome;
}

AddOutcome LineAdd::addAroundArchive(const std::string& path)
{
    // The folder is appended as it is and then marked as a new folder. The archive entries raised
    // in classify are lowered again here only when the walk completes; otherwise takeBack lowers
    // them.
    SelectionEntry* folder = m_list.ChainAppend(kKindTopFolder, path, kAppendAsIs, 0, 0, kScanRunningWalk);
    if (folder == nullptr) {
        takeBack();
        return AddOutcome::OutOfMemory;
    }
    folder->setState(kStateNewFolder);
    const AddOutcome outcome = walk(path, kWalkOverArchive, *folder);
    if (outcome == AddOutcome::Completed) {
        for (SelectionEntry* entry : m_raisedArchive) {
            m_list.setKind(*entry, entry->kind() - 20);
        }
    }
    return outcome;
}

AddOutcome LineAdd::walk(const std::string& path, int mode, SelectionEntry& folder)
{
    m_port.ProgressStart(kAnalysingFolderStructure, 0);
    // The walk runs on the path without its trailing separator. The total it returns is stored on
    // the folder only on success.
    const std::int64_t total = AnalyseFolder(m_list, m_port, WithoutTrailingSeparator(path), mode, &folder);
    m_port.ProgressFinish();
    const bool aborted = m_port.AbortRequested();
    if (aborted || !m_list.memoryFlag()) {
        takeBack();
        // An abort is reported even when memory also ran out.
        return aborted ? AddOutcome::Aborted : AddOutcome::OutOfMemory;
    }
    folder.setSize(total);
    m_list.SettlePendingEntries();
    return AddOutcome::Completed;
}

void LineAdd::requalifyEnclosingFolders(const std::string& path)
{
    // Every folder entry filed at a folder enclosing the path becomes a new folder if its state
    // was new, and partly otherwise.
    m_list.index().forEachEnclosing(path, [](SelectionEntry& entry) {
        if (isFolderKind(entry.kind())) {
            entry.setState(isNewState(entry.state()) ? kStateNewFolder : kStatePartly);
        }
    });
}

void LineAdd::takeBack()
{
    // States first: some of the marked entries are walk entries that are discarded next.
    for (std::size_t i = m_journal.size(); i > m_journalStart; --i) {
        // Marks are restored newest first, so an entry marked twice ends with the state and size
        // it had before its first mark.
        const StateMark& mark = m_journal[i - 1];
        mark.entry->setState(mark.previousState);
        mark.entry->setSize(mark.previousSize);
    }
    m_journal.resize(m_journalStart);
    m_list.DiscardPendingEntries();
    for (SelectionEntry* entry : m_raisedArchive) {
        m_list.setKind(*entry, entry->kind() - kKindArchiveShift);
    }
    for (SelectionEntry* entry : m_loweredNew) {
        m_list.setKind(*entry, entry->kind() - kKindNewShift);
    }
    // The lists are emptied so that a later takeBack does not shift the same kinds twice.
    m_raisedArchive.clear();
    m_loweredNew.clear();
}

// Files first, in chain order: the user decides about each archive file a new one would
// replace. Then each marked folder follows what became of the files inside it.
void resolveDuplicates(EntryList& list, Interaction& port)
{
    // Once given, an all-answer holds for the rest of the chain.
    bool yesToAll = false;
    bool noToAll = false;
    bool markedFolders = false;
    for (SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        const std::uint8_t state = entry->state();
        if (isFolderKind(entry->kind()) && isMarkedFolder(state)) {
            markedFolders = true;
        }
        if (!isFileKind(entry->kind()) || !isMarkedFile(state)) {
            continue;
        }
        if (state == kDuplicateMark + kStateIgnored) {
            entry->setState(kStateSelected);
            continue;
        }
        // Only a state equal to kDuplicateMark itself is asked about; the other marked file states
        // are replaced without a question. After No to All nothing more is asked.
        bool replace = state != kDuplicateMark || yesToAll;
        if (state == kDuplicateMark && !yesToAll && !noToAll) {
            const int answer = port.ShowMessageBox(
                ReplaceQuestion(entry->path()),
                kButtonYes | kButtonNo | kButtonCancel | kButtonYesToAll | kButtonNoToAll, MessageKind::Question);
            yesToAll = answer == kButtonYesToAll;
            noToAll = answer == kButtonNoToAll;
            // Any answer other than Yes or Yes to All, Cancel included, keeps the archive file,
            // and the loop goes on to the next file.
            replace = answer == kButtonYes || yesToAll;
        }
        entry->setState(replace ? kStateOverwrite : kStateNone);
    }
    if (!markedFolders) {
        return;
    }

    constexpr std::uint64_t kOld = stateBit(0) | stateBit(1) | stateBit(5);
    // This runs after the file loop, so the bits passed up follow the answers just given. Each
    // node passes up the state bits of the plain files at it and below it. Folder entries add
    // nothing to the mask, and the sum stays 0.
    list.index().forEachNodeChildrenFirst([&](const PathIndexNode& node, NodeScratch below) {
        const std::uint64_t inside = below.mask;
        std::uint64_t here = inside;
        for (SelectionEntry* entry : node.entries()) {
            if (entry->kind() == kKindFile) {
                here |= stateBit(entry->state());
                continue;
            }
            if (!isFolderKind(entry->kind()) || !isMarkedFolder(entry->state())) {
                continue;
            }
            // A marked folder is judged by its children alone. Nothing replaced or added inside
            // drops the mark; only added material makes it selected; only replacements make it
            // overwrite. Anything else, such as a mix with kOld states, makes it partly.
            const bool overwritten = (inside & stateBit(kStateOverwrite)) != 0;
            const bool added = (inside & stateBit(kStateSelected)) != 0;
            if (!overwritten && !added) {
                entry->setState(static_cast<std::uint8_t>(entry->state() - kDuplicateMark));
            } else if (added && (inside & (kOld | stateBit(kStateOverwrite))) == 0) {
                entry->setState(kStateSelected);
            } else if (overwritten && (inside & (kOld | stateBit(kStateSelected))) == 0) {
                entry->setState(kStateOverwrite);
            } else {
                entry->setState(kStatePartly);
            }
        }
        return NodeScratch{here, 0};
    });
}

// Clears the list's journal however the add ends.
class JournalScope {
public:
    // The journal is a local of AddLines. Detaching it at scope exit, an exception included,
    // leaves the list holding no pointer to it.
    JournalScope(EntryList& list, std::vector<StateMark>& journal) : m_list(list) { m_list.setMarkJournal(&journal); }
    ~JournalScope() { m_list.setMarkJournal(nullptr); }
    JournalScope(const JournalScope&) = delete;
    JournalScope& operator=(const JournalScope&) = delete;

private:
    EntryList& m_list;
};

} // namespace

std::string ReplaceQuestion(std::string_view path)
{
    return "File " + std::string(path) + " already exists in archive. Replace it with new file?";
}

AddResult AddLines(EntryList& list, Interaction& port, std::string_view location, const std::vector<AddLine>& lines)
{
    AddResult result;
    std::vector<StateMark> journal;
    {
        JournalScope scope(list, journal);
        for (const AddLine& line : lines) {
            // A folder line always gets '/' appended, even under a foreign location: "/a" with
            // folder "b" gives "/a/b/".
            std::string path = JoinPath(location, line.name);
            if (line.isFolder) {
                path.push_back(kPathSeparator);
            }
            // The flag is reset per line, so each outcome reads only that line's allocations. A
            // new LineAdd per line likewise starts with its own lists and journal position.
            list.setMemoryFlag(true);
            LineAdd add(list, port, journal);
            result.lastClass = add.classify(path, line.isFolder);
            result.outcome = add.add(path, line);
            WipeString(path);
            // The first line that does not complete stops the loop; lines added before it stay.
            if (result.outcome != AddOutcome::Completed) {
                break;
            }
        }
    }
    if (result.outcome == AddOutcome::Aborted) {
        port.ShowMessageBox(kAnalysingAborted, kButtonOk, MessageKind::Caution);
    } else if (result.outcome == AddOutcome::OutOfMemory) {
        port.ShowMessageBox(kAddOutOfMemory, kButtonOk, MessageKind::Error);
    }
    // Duplicates are resolved even after an abort or a memory failure.
    resolveDuplicates(list, port);
    // Top-level folder sizes are summed again only when the last line completed with a class that
    // put entries under a new folder.
    result.backToTopLevel = result.outcome == AddOutcome::Completed && (result.lastClass == AddClass::ContainsNew ||
                                                                        result.lastClass == AddClass::ContainsArchive);
    if (result.backToTopLevel) {
        SumTopLevelFolderSizes(list);
    }
    return result;
}

} // namespace zorv
