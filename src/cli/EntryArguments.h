#pragma once

#include <optional>
#include <string>
#include <vector>

#include "cli/ArgParser.h"

namespace zorv {
class EntryList;
}

namespace zorv::cli {

struct CommandContext;

// The option that lets ENTRY arguments be written as `list` prints stored names.
OptionSpec EscapedOptionSpec();

// The stored names that the ENTRY arguments stand for, each argument matched byte for byte
// (or as escaped text with --escaped). An argument that names no entry ends the command
// with status 2, one that names two entries with a usage error (64) naming both; the
// reason is reported. storedNames gets one stored name per argument.
std::optional<int> resolveEntryArguments(CommandContext& context, const EntryList& list,
                                         const std::vector<std::string>& arguments,
                                         std::vector<std::string>& storedNames);

} // namespace zorv::cli
