#pragma once

namespace zorv::cli {

// Exit statuses scripts can rely on.
enum ExitStatus : int {
    kExitSuccess = 0,
    kExitWithErrors = 1, // finished, but something was skipped or failed authentication
    kExitFailed = 2,     // failed or aborted: nothing or only part was done
    kExitUsage = 64,
};

} // namespace zorv::cli
