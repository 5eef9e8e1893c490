#include "keys/files/KeyFileSizeText.h"

#include <array>

namespace zorv {

namespace {

struct Unit {
    std::int64_t size;
    const char* name;
};

// Divides by unit with the given decimals, rounding half up, in integers only so that
// no count is ever shown off by the binary representation of a fraction.
std::string scaled(std::int64_t bytes, std::int64_t unit, int decimals)
{
    std::int64_t step = unit;
    for (int i = 0; i < decimals; ++i)
        step /= 10;
    const std::int64_t value = bytes / step + (bytes % step >= step / 2 ? 1 : 0);
    std::string text = std::to_string(value);
    if (decimals == 0)
        return text;
    const std::size_t digits = static_cast<std::size_t>(decimals);
    if (text.size() <= digits)
        text.insert(0, digits + 1 - text.size(), '0');
    text.insert(text.size() - digits, 1, '.');
    return text;
}

} // namespace

std::string keyFileSizeText(std::int64_t bytes)
{
    if (bytes < 0)
        return "--";
    if (bytes < 1000)
        return std::to_string(bytes) + " B";
    constexpr std::array<Unit, 4> kUnits = {{
        {1000, " KB"},
        {1000 * 1000, " MB"},
        {1000 * 1000 * 1000, " GB"},
        {std::int64_t{1000} * 1000 * 1000 * 1000, " TB"},
    }};
    for (std::size_t i = 0; i < kUnits.size(); ++i) {
        const Unit& unit = kUnits[i];
        const bool last = i + 1 == kUnits.size();
        if (bytes < unit.size * 10)
            return scaled(bytes, unit.size, 2) + unit.name;
        if (bytes < unit.size * 100)
            return scaled(bytes, unit.size, 1) + unit.name;
        if (last || bytes < unit.size * 1000)
            return scaled(bytes, unit.size, 0) + unit.name;
    }
    return "--";
}

} // namespace zorv
