/*
 * Maps typed text and arrow steps onto the fixed list of font sizes.
 */
#include "ui/texts/FontSizes.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

namespace zorv {

namespace {

constexpr int kNotANumber = 255;
constexpr int kLargestTyped = 99;

int typedValue(std::string_view typed)
{
    // std::from_chars accepts no leading '+', so it is taken off here.
    if (!typed.empty() && typed.front() == '+')
        typed.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
    if (typed.empty() || error != std::errc() || end != typed.data() + typed.size())
        return kNotANumber;
    // Wraps to a byte: "300" gives 44, which then picks 24, and "-1" gives 255, which picks the
    // start size.
    return static_cast<std::uint8_t>(value);
}

} // namespace

int FontSizeForTyped(std::string_view typed)
{
    const int value = typedValue(typed);
    if (value > kLargestTyped)
        return kStartFontSize;
    for (const int size : kFontSizes) {
        if (value <= size)
            return size;
    }
    return kFontSizes.back();
}

int SteppedFontSize(int size, int steps)
{
    const auto at = std::find(kFontSizes.begin(), kFontSizes.end(), size);
    // A size not on the list steps from index 1, the start size. Size 12 sits at index 2, so 5
    // steps clamp to index 5 and give 24.
    const int index = at == kFontSizes.end() ? 1 : static_cast<int>(at - kFontSizes.begin());
    const int last = static_cast<int>(kFontSizes.size()) - 1;
    return kFontSizes[static_cast<std::size_t>(std::clamp(index + steps, 0, last))];
}

} // namespace zorv
