/*
 * Turns the entry list into counts per state, and the counts into the texts and enabled states of
 * the controls around the list. Recount walks the whole chain once. ControlsFor then reads only
 * the counters, so whenever the list changes the two are called in that order.
 */
#include "list/ListCounters.h"

#include "interaction/SizeText.h"

namespace zorv {

ListCounters Recount(const EntryList& list)
{
    ListCounters counters;
    for (const SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        const int kind = entry->kind();
        // Entries of kinds that are not listed count nowhere.
        if (!isListedKind(kind)) {
            continue;
        }
        const std::uint8_t state = entry->state();
        // A top-level folder still waiting for its walk counts only as pending, in state 4 or 5.
        // Such a folder in any other state is not counted at all.
        if (kind == kKindTopFolder && entry->pendingScan() == kScanPendingTopLevel) {
            counters.pendingSelected += state == kStateSelected ? 1 : 0;
            counters.pendingIgnored += state == kStateIgnored ? 1 : 0;
            continue;
        }
        // States 7 and above, such as 8 and 9, have no counter.
        if (state >= counters.count.size()) {
            continue;
        }
        ++counters.count[state];
        // Bytes come only from files. Folders and sizes of 0 or below add nothing.
        if (isFileKind(kind) && entry->size() > 0) {
            counters.bytes[state] += entry->size();
        }
    }
    return counters;
}

std::string CounterText(std::int64_t count, std::int64_t bytes, std::int64_t pending)
{
    if (pending > 0) {
        // For example, 3 entries and 2 pending folders give "> 5  (>" followed by the size text.
        // The size leaves out whatever the pending folders hold.
        return "> " + std::to_string(count + pending) + "  (>" + SizeText(bytes) + ")";
    }
    return "= " + std::to_string(count) + "  (" + SizeText(bytes) + ")";
}

ListControls ControlsFor(ListMode mode, const ListCounters& counters)
{
    ListControls controls;
    const auto field = [&](int state) {
        const auto index = static_cast<std::size_t>(state);
        // Every field set here is visible. Fields left unset stay hidden.
        return CounterField{true, CounterText(counters.count[index], counters.bytes[index], counters.pendingIn(state))};
    };
    switch (mode) {
    case ListMode::Files: {
        controls.fields[0] = field(kStateSelected);
        controls.fields[1] = field(kStateIgnored);
        // Pending folders count as selected, so an unwalked selected folder already enables
        // Encrypt, Wipe and the options.
        const bool selected = counters.any(kStateSelected);
        controls.encryptEnabled = selected;
        controls.wipeEnabled = selected;
        controls.optionsEnabled = selected;
        const bool items = selected || counters.any(kStateIgnored);
        controls.selectionButtonsEnabled = items;
        // With nothing in either state, the option check boxes are to be cleared.
        controls.clearOptions = !items;
        controls.escapeCaption = items ? "Clear [Esc]" : "Exit [Esc]";
        break;
    }
    case ListMode::Decryption:
        controls.fields[0] = field(kStateDecrypt);
        // pendingIn gives 0 for this state, so only the count of entries decides.
        controls.decryptEnabled = counters.count[kStateDecrypt] > 0;
        controls.escapeCaption = "Close [Esc]";
        break;
    case ListMode::Update:
        controls.fields[0] = field(kStateSelected);
        controls.fields[1] = field(kStateIgnored);
        controls.fields[2] = field(kStateOverwrite);
        controls.fields[3] = field(kStateRemove);
        // In update mode, files to be overwritten also make the options apply.
        controls.optionsEnabled = counters.any(kStateSelected) || counters.count[kStateOverwrite] > 0;
        controls.clearOptions = !controls.optionsEnabled;
        controls.escapeCaption = "Close [Esc]";
        break;
    case ListMode::Texts:
        // Texts mode leaves every field hidden and the Esc caption empty.
        break;
    }
    return controls;
}

} // namespace zorv

namespace zorv {

std::string EncryptCaption(bool compress, bool wipe)
{
    if (compress && wipe) {
        return "Compress, Encrypt, Wipe [C Ent]";
    }
    if (compress) {
        return "Compress, Encrypt [C Ent]";
    }
    return wipe ? "Encrypt, Wipe [C Ent]" : "Encrypt [C Ent]";
}

} // namespace zorv
