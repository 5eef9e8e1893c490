/*
 * Turns the list's commands into state changes on entries. LineRuleFor and ListRuleFor pick a rule
 * for a mode and a command. ApplyLineRule sends each chosen path through the path index: entries
 * at or inside it get insideState, and folders around it get enclosingState. ApplyListRule gives
 * every listed entry in the chain listState. After Qualify, FolderCleanUp settles folders in
 * states 8 and 9 from what lies below them.
 */
#include "list/SelectionRules.h"

#include <cstdint>

namespace zorv {

namespace {

// Gives one bit per state for the clean-up's masks. States 31 and above share bit 31, for example
// a state carrying kDuplicateMark (4 + 100 = 104) or 255. State 4 gives 0x10.
constexpr std::uint32_t stateBit(std::uint8_t state)
{
    return std::uint32_t{1} << (state < 31 ? state : 31);
}

// Qualify undoes archive plans (1, 3 and 6 become 0) and turns ignored into selected. Disqualify
// turns new material (4, 8) into 5 and marks present archive entries for removal. Other states
// pass through.
std::uint8_t insideState(LineRule rule, const SelectionEntry& entry)
{
    const std::uint8_t state = entry.state();
    switch (rule) {
    case LineRule::Qualify:
        if (state == kStateRemove || state == kStateOverwrite || state == kStateDecrypt) {
            return kStateNone;
        }
        return state == kStateIgnored ? kStateSelected : state;
    case LineRule::Disqualify:
        if (state == kStateSelected || state == kStateNewFolder) {
            return kStateIgnored;
        }
        return state == kStateNone || state == kStateOverwrite || state == kStatePartly ? kStateRemove : state;
    // Only present or removal-marked entries, plus partly-marked folders, become 3. New material
    // (4, 5, 8) and decryption marks keep their state.
    case LineRule::Overwrite: {
        const bool folderToOverwrite =
            isFolderKind(entry.kind()) && (state == kStateNone || state == kStateRemove || state == kStatePartly);
        const bool fileToOverwrite = isFileKind(entry.kind()) && (state == kStateNone || state == kStateRemove);
        return folderToOverwrite || fileToOverwrite ? kStateOverwrite : state;
    }
    case LineRule::MarkForDecryption:
        return kStateDecrypt;
    }
    return state;
}

// A folder around a changed line becomes 8 if it held new material and 9 otherwise. Under
// Overwrite, 4 and 5 are kept and an 8 folder becomes 9. The clean-up may later raise or clear it.
std::uint8_t enclosingState(LineRule rule, std::uint8_t state)
{
    switch (rule) {
    case LineRule::Qualify:
    case LineRule::Disqualify:
        return state == kStateSelected || state == kStateIgnored || state == kStateNewFolder ? kStateNewFolder
                                                                                             : kStatePartly;
    case LineRule::Overwrite:
        return state == kStateSelected || state == kStateIgnored ? state : kStatePartly;
    case LineRule::MarkForDecryption:
        return kStatePartly;
    }
    return state;
}

// Reset sends new material (4, 5, 8) back to 4 and everything else to 0, so plans and partly-marks
// drop in one step.
std::uint8_t listState(ListRule rule, std::uint8_t state)
{
    switch (rule) {
    case ListRule::Reset:
        return state == kStateSelected || state == kStateIgnored || state == kStateNewFolder ? kStateSelected
                                                                                             : kStateNone;
    case ListRule::UnselectAll:
        return state == kStateSelected || state == kStateNewFolder ? kStateIgnored : state;
    case ListRule::RemoveAll:
        if (state == kStateSelected || state == kStateNewFolder) {
            return kStateIgnored;
        }
        return state == kStateNone || state == kStateOverwrite || state == kStatePartly ? kStateRemove : state;
    case ListRule::OverwriteAll:
        return state == kStateNone || state == kStateRemove || state == kStatePartly ? kStateOverwrite : state;
    case ListRule::MarkAllForDecryption:
        return kStateDecrypt;
    }
    return state;
}

} // namespace

// A command the mode does not offer yields nullopt, for example Overwrite in Files mode or any
// command in Texts mode.
std::optional<LineRule> LineRuleFor(ListMode mode, LineCommand command)
{
    switch (mode) {
    case ListMode::Files:
        if (command == LineCommand::Select) {
            return LineRule::Qualify;
        }
        if (command == LineCommand::Unselect) {
            return LineRule::Disqualify;
        }
        break;
    case ListMode::Decryption:
        if (command == LineCommand::Select) {
            return LineRule::MarkForDecryption;
        }
        if (command == LineCommand::Unselect) {
            return LineRule::Qualify;
        }
        break;
    case ListMode::Update:
        if (command == LineCommand::Overwrite) {
            return LineRule::Overwrite;
        }
        if (command == LineCommand::Remove) {
            return LineRule::Disqualify;
        }
        if (command == LineCommand::Clear) {
            return LineRule::Qualify;
        }
        break;
    case ListMode::Texts:
        break;
    }
    return std::nullopt;
}

std::optional<ListRule> ListRuleFor(ListMode mode, ListCommand command)
{
    switch (mode) {
    case ListMode::Files:
        if (command == ListCommand::SelectAll) {
            return ListRule::Reset;
        }
        if (command == ListCommand::UnselectAll) {
            return ListRule::UnselectAll;
        }
        break;
    case ListMode::Decryption:
        if (command == ListCommand::SelectAll) {
            return ListRule::MarkAllForDecryption;
        }
        if (command == ListCommand::UnselectAll) {
            return ListRule::Reset;
        }
        break;
    case ListMode::Update:
        if (command == ListCommand::OverwriteAll) {
            return ListRule::OverwriteAll;
        }
        if (command == ListCommand::RemoveAll) {
            return ListRule::RemoveAll;
        }
        if (command == ListCommand::ClearAll) {
            return ListRule::Reset;
        }
        break;
    case ListMode::Texts:
        break;
    }
    return std::nullopt;
}

void ApplyLineRule(EntryList& list, LineRule rule, const std::vector<std::string>& linePaths)
{
    const PathIndex& index = list.index();
    for (const std::string& line : linePaths) {
        index.forEachInside(line, [rule](SelectionEntry& entry) {
            if (isListedKind(entry.kind())) {
                entry.setState(insideState(rule, entry));
            }
        });
        index.forEachEnclosing(line, [rule](SelectionEntry& entry) {
            if (isFolderKind(entry.kind())) {
                entry.setState(enclosingState(rule, entry.state()));
            }
        });
    }
    // The clean-up runs once, after all lines, because several lines can share enclosing folders.
    // Qualify's new 4s and 0s can leave those folders at 8 or 9.
    if (rule == LineRule::Qualify) {
        FolderCleanUp(list);
    }
}

void ApplyListRule(EntryList& list, ListRule rule)
{
    // Walks the whole chain. Kinds outside 1 to 4 (removed entries, or entries shifted during an
    // add) keep their state.
    for (SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        if (isListedKind(entry->kind())) {
            entry->setState(listState(rule, entry->state()));
        }
    }
}

void FolderCleanUp(EntryList& list)
{
    // One pass from the deepest paths up. When a node is reached, everything inside it is
    // final: the clean-up of a folder looks only at what lies inside it, and turning 9 into
    // 0 below a folder cannot change the answer for that folder.
    constexpr std::uint32_t kOtherThanSelected = ~stateBit(kStateSelected);
    // States 1, 3, 4, 5 and 6 count as planned; 0, 8 and 9 do not.
    constexpr std::uint32_t kPlanned = stateBit(1) | stateBit(3) | stateBit(4) | stateBit(5) | stateBit(6);
    list.index().forEachNodeChildrenFirst([&](const PathIndexNode& node, NodeScratch below) {
        // The low half holds the states of files below and the high half those of every listed
        // entry below, as the lower nodes handed them up.
        const auto insideFiles = static_cast<std::uint32_t>(below.mask);
        const auto insideEntries = static_cast<std::uint32_t>(below.mask >> 32);
        std::uint32_t files = insideFiles;
        std::uint32_t entries = insideEntries;
        for (SelectionEntry* entry : node.entries()) {
            if (isFolderKind(entry->kind())) {
                // A state-8 folder with no files below has mask 0, so it also becomes 4.
                if (entry->state() == kStateNewFolder && (insideFiles & kOtherThanSelected) == 0) {
                    entry->setState(kStateSelected);
                }
                if (entry->state() == kStatePartly && (insideEntries & kPlanned) == 0) {
                    entry->setState(kStateNone);
                }
            }
            if (isFileKind(entry->kind())) {
                // This node's own entries join the masks only after their own checks, so a
                // folder's final state is what reaches its parents.
                files |= stateBit(entry->state());
            }
            if (isListedKind(entry->kind())) {
                entries |= stateBit(entry->state());
            }
        }
        // Example: a folder, now 4, whose only file below is in state 4 hands up 0x10 in each
        // half.
        return NodeScratch{files | (std::uint64_t{entries} << 32), 0};
    });
}

} // namespace zorv
