#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "interaction/MessageBoxTypes.h"

namespace zorv {

// What became of one copy of a key while saving.
enum class KeyCopyStatus : std::uint8_t {
    Error = 0, // not saved, or failed its verification
    Saved = 1,
    Verified = 2, // saved, read back and found equal
};

enum class KeyVerificationRun {
    None, // hard-drive target: the copies are not read back
    Complete,
    Aborted,
};

struct KeySaveSummary {
    std::string text;
    MessageKind kind = MessageKind::Information;
};

// The message after saving at least one copy: how many of the planned copies were saved
// and under which names.
KeySaveSummary keySaveSummary(std::string_view name, int copies, int saved);

// The same message when the copies are read back next: it asks the user to take the disk
// out and put it in again, so that the reading comes from the disk and not from a cache.
std::string keySaveSummaryBeforeVerification(const std::string& summary, int copies, std::string_view drive);

// The list shown in the information window at the end: the copies saved (and verified)
// and those saved with errors, one name per line.
std::string keySaveReport(const std::vector<std::string>& copyNames, const std::vector<KeyCopyStatus>& statuses,
                          KeyVerificationRun verification);

} // namespace zorv
