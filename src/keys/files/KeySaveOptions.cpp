/*
 * Steps and checks the two numeric key saving options, the copy count and the copy spacing in KB,
 * keeping both within fixed bounds.
 */
#include "keys/files/KeySaveOptions.h"

#include <algorithm>
#include <charconv>

#include "keys/files/KeyFileFormat.h"

namespace zorv {

namespace {

std::optional<int> parseInRange(std::string_view typed, int lowest, int highest)
{
    int value = 0;
    // from_chars takes no spaces or plus sign, and nothing may follow the digits. "12a" stops at
    // the a and is refused, "-3" parses but is below the lowest value, and an overflowing number
    // is an error.
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
    if (typed.empty() || error != std::errc() || end != typed.data() + typed.size() || value < lowest ||
        value > highest)
        return std::nullopt;
    return value;
}

} // namespace

int stepKeyFileCopies(int copies, bool up)
{
    return std::clamp(copies + (up ? 1 : -1), 1, kMaximumKeyFileCopies);
}

std::optional<int> parseKeyFileCopies(std::string_view typed)
{
    return parseInRange(typed, 1, kMaximumKeyFileCopies);
}

int stepCopySpacing(int spacingKB, bool up)
{
    if (up)
        return spacingKB > kMaximumCopySpacingKB - kCopySpacingStepKB ? kMaximumCopySpacingKB
                                                                      : spacingKB + kCopySpacingStepKB;
    // Example: 30 steps down to 5, while 25 or 10 step down to 0.
    return spacingKB <= kCopySpacingStepKB ? 0 : spacingKB - kCopySpacingStepKB;
}

std::optional<int> parseCopySpacing(std::string_view typed)
{
    return parseInRange(typed, 0, kMaximumCopySpacingKB);
}

} // namespace zorv
