#pragma once

#include <string>

#include "archive/OpenArchiveState.h"

namespace zorv {
class OpenedArchive;
}

namespace zorv::cli {

struct CommandContext;

// Opens the command's ARCHIVE with the keys its options name. 0 when it is open;
// otherwise the exit status, the reason already reported.
int openCommandArchive(CommandContext& context, OpenedArchive& archive, const std::string& name, ArchiveOpenMode mode);

} // namespace zorv::cli
