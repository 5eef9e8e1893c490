#include "cli/CommandArchive.h"

#include "cli/Command.h"
#include "cli/ExitStatus.h"
#include "cli/KeyOptions.h"
#include "interaction/Interaction.h"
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
        // Listing never reads the volumes in between, so a script is told about a gap; the
        // command then ends with errors (the archive counts as damaged).
        if (!archive.missingVolume().empty())
            context.interaction.ShowMessageBox("Volume " + archive.missingVolume() + " of the archive is missing",
                                               kButtonOk, MessageKind::Error);
        return kExitSuccess;
    case ArchiveOpenEnd::NoKeys:
        return keyStatus;
    default:
        return kExitFailed;
    }
}

} // namespace zorv::cli
