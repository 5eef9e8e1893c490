/*
 * Turns typed text into a count of wipe rounds, accepting only text made entirely of decimal
 * digits whose value lies from 1 to 99.
 */
#include "wipe/WipeRounds.h"

#include <charconv>

namespace zorv {

std::optional<std::uint16_t> ParseWipeRounds(std::string_view text)
{
    unsigned value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // For example, "7x" fails because stop != end, and "0" fails the lower bound.
    if (text.empty() || error != std::errc{} || stop != end || value < kMinWipeRounds || value > kMaxWipeRounds) {
        return std::nullopt;
    }
    return static_cast<std::uint16_t>(value);
}

} // namespace zorv
