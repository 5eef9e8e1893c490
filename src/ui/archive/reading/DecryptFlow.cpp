// "Decrypt [C Ent]": where the marked entries go, then their extraction.
#include "archive/Extraction.h"
#include "operations/ApplicationContext.h"
#include "operations/ArchiveExtraction.h"
#include "operations/OpenedArchive.h"
#include "ui/archive/DecryptLocationWindow.h"
#include "ui/archive/reading/ArchiveReadingFlows.h"
#include "ui/archive/reading/ArchiveReadingWindows.h"
#include "ui/archive/reading/ReadingFlowSupport.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowBusy.h"

namespace zorv {

void runDecrypt(MainWindow& window, ApplicationContext& context)
{
    Interaction& port = context.port();
    if (!memoryAvailable(port))
        return;
    DecryptLocationWindow& location = ArchiveReadingWindows::of(window, context).location();
    if (!location.showModal()) {
        focusList(window);
        return;
    }
    ExtractionOutcome outcome;
    {
        const WindowBusy busy(window);
        OpenedArchive archive(context, port);
        outcome = ExtractMarkedEntries(archive, port, location.mode(), location.folder());
    }
    // A clean run that wrote the files is the end of the archive's work; after checking
    // only, or after any problem, it stays open with its marks, to be tried again.
    if (outcome.closeArchive)
        closeOpenArchive(window, context);
    else
        window.refreshList();
    focusList(window);
}

} // namespace zorv
