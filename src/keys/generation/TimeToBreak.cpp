/*
 * Turns a key size into the time an exhaustive search takes, as text for the time-to-break panel.
 * timeToBreakLine divides 2^bits by a trial rate and picks the unit by comparing the seconds with
 * fixed limits, rounding through nearest. TimeToBreak writes the size line and the two estimate
 * lines.
 */
#include "keys/generation/TimeToBreak.h"

#include <cmath>

namespace zorv {

namespace {

constexpr long double kMinute = 60.0L;
constexpr long double kHour = 3600.0L;
constexpr long double kDay = 86400.0L;
constexpr long double kYear = 31536000.0L; // 365 days
constexpr long double kYearAndAHalf = 47304000.0L;
constexpr long double kThousandYears = 31536000000.0L;

// The integer nearest to x, halves to the even neighbour.
long long nearest(long double x)
{
    const long double floor = std::floor(x);
    const long double fraction = x - floor;
    auto result = static_cast<long long>(floor);
    // For example, 2.5 gives 2 and 3.5 gives 4. For -2.5 the floor is -3 with fraction 0.5, and -3
    // is odd, so the result moves up to -2.
    if (fraction > 0.5L || (fraction == 0.5L && result % 2 != 0))
        ++result;
    return result;
}

std::string about(long long value, const char* unit)
{
    return "about " + std::to_string(value) + unit;
}

} // namespace

TimeToBreakPanel initialTimeToBreakPanel()
{
    return {"Time to break a key",   "", "by a computer", "1 bln processors", "1000 GHz is", "", "", "by a computer",
            "10 processors 10 GHz:", ""};
}

std::string timeToBreakLine(unsigned bits, long double trialsPerSecond)
{
    const long double seconds = std::ldexp(1.0L, static_cast<int>(bits)) / trialsPerSecond;
    if (!std::isfinite(seconds)) {
        // Beyond the range of the floating type: only the power of ten is wanted anyway.
        const long double exponent = bits * std::log10(2.0L) - std::log10(trialsPerSecond * kYear);
        return "about 10^" + std::to_string(nearest(exponent)) + " years";
    }
    if (seconds < 1.0L)
        return "under 1 second";
    if (seconds < kMinute)
        return about(nearest(seconds), " seconds");
    if (seconds < kHour)
        return about(nearest(seconds / kMinute), " minutes");
    if (seconds < kDay)
        return about(nearest(seconds / kHour), " hours");
    if (seconds < kYear)
        return about(nearest(seconds / kDay), " days");
    // From one year up to one and a half years the singular unit is used, so 1.4 years reads
    // "about 1 year".
    if (seconds < kYearAndAHalf)
        return about(nearest(seconds / kYear), " year");
    if (seconds < kThousandYears)
        return about(nearest(seconds / kYear), " years");
    // For example, 128 bits at 2e21 trials per second is about 1.7e17 seconds, or 5.4e9 years. Its
    // log10 is 9.73, so the line reads "about 10^10 years".
    return "about 10^" + std::to_string(nearest(std::log10(seconds / kYear))) + " years";
}

void TimeToBreak(TimeToBreakPanel& panel, std::uint16_t bits)
{
    panel[1] = "of size " + std::to_string(bits) + " bits";
    panel[5] = timeToBreakLine(bits, kFastComputerTrialsPerSecond);
    panel[9] = timeToBreakLine(bits, kSlowComputerTrialsPerSecond);
}

} // namespace zorv
