#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "list/EntryList.h"
#include "list/ListMode.h"

namespace zorv {

// How many entries and how many bytes of files are in each state 0 to 6, and how many
// top-level folders not yet walked are selected (state 4) or ignored (state 5). A pending
// folder is counted there only: what it holds is not known yet.
struct ListCounters {
    std::array<std::int64_t, 7> count{};
    std::array<std::int64_t, 7> bytes{};
    std::int64_t pendingSelected = 0;
    std::int64_t pendingIgnored = 0;

    std::int64_t pendingIn(int state) const
    {
        return state == kStateSelected ? pendingSelected : state == kStateIgnored ? pendingIgnored : 0;
    }
    // Entries or pending folders in the state.
    bool any(int state) const { return count[static_cast<std::size_t>(state)] > 0 || pendingIn(state) > 0; }
};

ListCounters Recount(const EntryList& list);

// "= " + count + "  (" + size + ")", or with pending folders "> " + (count + pending) + "  (>" + size + ")".
std::string CounterText(std::int64_t count, std::int64_t bytes, std::int64_t pending);
inline constexpr const char* kCounterResetText = "= 0  (0 B)";

struct CounterField {
    bool visible = false;
    std::string text;
};

// What the counters make of the controls around the list.
struct ListControls {
    // Fields 1 to 4 under the list.
    std::array<CounterField, 4> fields;
    // Files mode: Encrypt and Wipe.
    bool encryptEnabled = false;
    bool wipeEnabled = false;
    // Files mode: "Compress", "Wipe" and the wipe-rounds controls; update mode: "Wipe" and the rounds.
    bool optionsEnabled = false;
    // The check boxes of optionsEnabled are to be cleared (files mode: both; update mode: "Wipe").
    bool clearOptions = false;
    // Files mode: Select, Unselect, Select All, Unselect All.
    bool selectionButtonsEnabled = false;
    // Decryption mode: "Decrypt [C Ent]".
    bool decryptEnabled = false;
    // "Exit [Esc]", "Clear [Esc]" or "Close [Esc]"; empty in texts mode.
    std::string escapeCaption;
};

ListControls ControlsFor(ListMode mode, const ListCounters& counters);

} // namespace zorv

namespace zorv {

// The caption of the Encrypt button for the "Compress" and "Wipe" check boxes.
std::string EncryptCaption(bool compress, bool wipe);

} // namespace zorv
