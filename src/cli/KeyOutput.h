#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/ArgParser.h"

namespace zorv::cli {

struct CommandContext;

// -o FILE with --copies, --spacing and --no-header: where a made key goes.
std::vector<OptionSpec> KeyOutputOptionSpecs();
// The usage check of those options; the reason, or nothing when fine.
std::optional<std::string> checkKeyOutputOptions(const ParsedArgs& args);

// Prints the key text as one line, or with -o saves it as key files through the key file
// engine, which asks and reports through the terminal; -o itself is the confirmation of
// the save. Returns the exit status: 0 saved or printed, 1 only some copies saved, 2 none.
int outputKeyText(CommandContext& context, std::string_view keyText);

} // namespace zorv::cli
