// "Archive info [Ci]" and "Delete [Cd]": the information window on its own and as the
// middle step of deleting the archive.
#include "archive/ArchiveDeletion.h"
#include "operations/ApplicationContext.h"
#include "operations/OpenedArchive.h"
#include "ui/archive/ArchiveInformationWindow.h"
#include "ui/archive/reading/ArchiveReadingFlows.h"
#include "ui/archive/reading/ArchiveReadingWindows.h"
#include "ui/archive/reading/ReadingFlowSupport.h"
#include "ui/view/MainView.h"

namespace zorv {

void runArchiveInfo(MainView& view, ArchiveReadingWindows& windows, ApplicationContext& context)
{
    windows.information().showModal(context.openArchive(), false);
    focusList(view);
}

void runDeleteArchive(MainView& view, ArchiveReadingWindows& windows, ApplicationContext& context)
{
    Interaction& port = context.port();
    if (!memoryAvailable(port))
        return;
    ArchiveInformationWindow& information = windows.information();
    OpenedArchive archive(context, port);
    const ArchiveDeletionOutcome outcome =
        DeleteOpenArchive(archive.volumes(), port, context.openArchive(), archive.key(),
                          [&] { information.showModal(context.openArchive(), false, true); });
    // Whether every volume went or not, the archive is closed once deletion was tried.
    if (outcome != ArchiveDeletionOutcome::Declined)
        closeOpenArchive(view, context);
    focusList(view);
}

} // namespace zorv
