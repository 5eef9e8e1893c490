/*
 * Converts between the size field's text and a maximum volume size in bytes, counting one megabyte
 * as a million bytes. Parsing trims the text, accepts either no-limit spelling, takes the first
 * comma as a decimal point and rounds to the nearest byte. Formatting writes megabytes with two
 * decimals, so 1,234,567 bytes shows as "1.23" and reads back as 1,230,000.
 */
#include "operations/write/VolumeSizeText.h"

#include <charconv>
#include <cmath>

#include "archive/ArchiveInformation.h"
#include "operations/write/SaveArchiveChecks.h"

namespace zorv {

namespace {

constexpr double kBytesPerMegabyte = 1'000'000.0;

std::string_view trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

} // namespace

std::optional<std::int64_t> ParseVolumeSizeText(std::string_view text)
{
    text = trimmed(text);
    if (text == kNoLimitText || text == kNoLimitOtherText)
        return kNoVolumeLimit;
    std::string number(text);
    // Only the first comma is swapped, so "1,5" reads as 1.5 MB (1,500,000 bytes), while in
    // "1,5,0" the second comma stops the parse and the text is refused.
    if (const std::size_t comma = number.find(','); comma != std::string::npos)
        number[comma] = '.';
    double megabytes = 0;
    const char* end = number.data() + number.size();
    // The fixed format takes no exponent, so "1e3" stops at the 'e' and fails the stop != end
    // check.
    const auto [stop, error] = std::from_chars(number.data(), end, megabytes, std::chars_format::fixed);
    if (number.empty() || error != std::errc() || stop != end || !std::isfinite(megabytes))
        return std::nullopt;
    // Checked before rounding: a larger count would not fit the byte count.
    if (megabytes > static_cast<double>(kNoVolumeLimit) / kBytesPerMegabyte)
        return std::nullopt;
    const auto bytes = static_cast<std::int64_t>(std::llround(megabytes * kBytesPerMegabyte));
    if (bytes < kSmallestVolumeSize || bytes > kNoVolumeLimit)
        return std::nullopt;
    return bytes;
}

std::string VolumeSizeText(std::int64_t bytes)
{
    if (bytes == kNoVolumeLimit)
        return std::string(kNoLimitText);
    // Not printf: the desktop runs in the user's locale, and the field wants a decimal point.
    char text[40];
    const auto [end, error] = std::to_chars(text, text + sizeof text, static_cast<double>(bytes) / kBytesPerMegabyte,
                                            std::chars_format::fixed, 2);
    return error == std::errc() ? std::string(text, end) : std::string();
}

} // namespace zorv
