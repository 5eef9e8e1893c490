/*
 * Small helpers the reading flows call: a memory test that tells the person with the shell's
 * out-of-memory text when it fails, moving the focus to the list, and closing the archive and
 * returning the main window to files mode.
 */
#include "ui/archive/reading/ReadingFlowSupport.h"

#include "interaction/Interaction.h"
#include "interaction/MemoryProbe.h"
#include "operations/ApplicationContext.h"
#include "operations/Workspace.h"
#include "ui/shell/ShellTexts.h"
#include "ui/view/MainView.h"

namespace zorv {

bool memoryAvailable(Interaction& port)
{
    return MemoryAvailable(port, shownString(kShellContext, kCommandOutOfMemory));
}

void closeOpenArchive(MainView& view, ApplicationContext& context)
{
    context.workspace().close();
    view.setCompressChecked(false);
    view.resetToFilesMode();
}

void focusList(MainView& view)
{
    view.focusList();
}

} // namespace zorv
