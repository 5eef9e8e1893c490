#include "cli/CommandArchive.h"

#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/KeyOptions.h"
#include "operations/OpenedArchive.h"

namespace zorv::cli {

int openCommandArchive(CommandContext& context, OpenedArchive& archive, const std::string& name, ArchiveOpenMode mode)
{
    int keyStatus = kExitSuccess;
    const ArchiveKeySource keys = [&](std::span<std::uint8_t, kArchiveKeySize> key) {
        keyStatus = readCommandKey(context, KeyRequest::forDecryption(), key);
        return keyStatus == kExitSuccess;
    };
    switch (archive.open(name, mode, keys)) {
    case ArchiveOpenEnd::Opened:
        return kExitSuccess;
    case ArchiveOpenEnd::NoKeys:
        return keyStatus;
    default:
        return kExitFailed;
    }
}

} // namespace zorv::cli
