#include "ui/archive/reading/ReadingFlowSupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QTreeView>

#include "interaction/Interaction.h"
#include "interaction/MemoryProbe.h"
#include "operations/ApplicationContext.h"
#include "ui/main/MainWindow.h"

namespace zorv {

bool memoryAvailable(Interaction& port)
{
    return MemoryAvailable(
        port, QCoreApplication::translate("ReadingFlow", "Memory allocation error. Operation aborted").toStdString());
}

void closeOpenArchive(MainWindow& window, ApplicationContext& context)
{
    context.openArchive().clear();
    context.keys().zeroAccumulator();
    window.controls().compress->setChecked(false);
    window.resetToFilesMode();
}

void focusList(MainWindow& window)
{
    window.focusList();
}

} // namespace zorv
