/*
 * Holds the shared error report, which prints "program: message" and returns a fixed exit status,
 * and a strict parser for numeric option values.
 */
#include "cli/CommandSupport.h"

#include <charconv>
#include <ostream>

#include "cli/Command.h"
#include "cli/ExitStatus.h"

namespace zorv::cli {

int reportFailure(CommandContext& context, std::string_view message)
{
    context.err << context.programName << ": " << message << "\n";
    return kExitFailed;
}

int reportUsage(CommandContext& context, std::string_view message)
{
    context.err << context.programName << ": " << message << "\n";
    return kExitUsage;
}

std::optional<long long> parseNumber(const std::string& text, long long minimum, long long maximum)
{
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // from_chars takes no sign "+" and no spaces, and stop != end rejects trailing text. So "12x"
    // fails, an out-of-range value such as "65" against 1..64 fails, and so does overflow.
    if (text.empty() || error != std::errc() || stop != end || value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

} // namespace zorv::cli
