#include "interaction/SizeText.h"

namespace zorv {

std::string SizeText(std::int64_t bytes)
{
    if (bytes < 0) {
        return "--";
    }
    if (bytes < 1000) {
        return std::to_string(bytes) + " B";
    }
    static constexpr const char* kUnits[] = {" KB", " MB", " GB", " TB"};
    std::int64_t unit = 1000;
    int unitIndex = 0;
    while (unitIndex < 3 && bytes >= unit * 1000) {
        unit *= 1000;
        ++unitIndex;
    }
    // Two decimals for one digit before the point, one for two, none for three (and for
    // every larger count of terabytes).
    int decimals = 0;
    if (bytes < unit * 10) {
        decimals = 2;
    } else if (bytes < unit * 100) {
        decimals = 1;
    }
    const std::int64_t step = decimals == 2 ? unit / 100 : decimals == 1 ? unit / 10 : unit;
    // Rounded half up in integers: binary fractions would round some halves down.
    std::int64_t steps = bytes / step;
    if ((bytes % step) * 2 >= step) {
        ++steps;
    }
    std::string text;
    if (decimals == 0) {
        text = std::to_string(steps);
    } else {
        const std::int64_t scale = decimals == 2 ? 100 : 10;
        std::string fraction = std::to_string(steps % scale);
        fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
        text = std::to_string(steps / scale) + "." + fraction;
    }
    return text + kUnits[unitIndex];
}

} // namespace zorv
