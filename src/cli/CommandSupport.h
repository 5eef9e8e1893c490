#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorv::cli {

struct CommandContext;

inline constexpr std::string_view kToolName = "zorv-cli";

// "zorv-cli: message" (the running program's name) on the error stream; returns the exit
// status to go with it.
int reportFailure(CommandContext& context, std::string_view message);
int reportUsage(CommandContext& context, std::string_view message);

// A whole decimal number within [minimum, maximum]; nothing for anything else.
std::optional<long long> parseNumber(const std::string& text, long long minimum, long long maximum);

} // namespace zorv::cli
