#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zorv {

// How many times a file is overwritten and renamed before it is deleted.
inline constexpr std::uint16_t kMinWipeRounds = 1;
inline constexpr std::uint16_t kMaxWipeRounds = 99;
inline constexpr std::uint16_t kDefaultWipeRounds = 1;
// What the "Wipe rounds:" box offers; it also takes a typed count of at most two digits.
inline constexpr std::array<std::uint16_t, 8> kWipeRoundChoices = {1, 2, 3, 5, 7, 10, 20, 35};
inline constexpr std::size_t kWipeRoundsMaxTyped = 2;

// A count of rounds written as a decimal number from 1 to 99; nothing for anything else.
std::optional<std::uint16_t> ParseWipeRounds(std::string_view text);

// What the rounds box keeps when it is left: the typed count, or the previous one when
// the text is not a count from 1 to 99.
inline std::uint16_t WipeRoundsFromBox(std::string_view text, std::uint16_t previous)
{
    return ParseWipeRounds(text).value_or(previous);
}

} // namespace zorv
