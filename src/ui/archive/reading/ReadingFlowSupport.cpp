#include "ui/archive/reading/ReadingFlowSupport.h"

#include <memory>
#include <new>

#include <QCheckBox>
#include <QCoreApplication>
#include <QTreeView>

#include "interaction/Interaction.h"
#include "operations/ApplicationContext.h"
#include "ui/main/MainWindow.h"

namespace zorv {

bool memoryAvailable(Interaction& port)
{
    constexpr std::size_t kTestBytes = 2000;
    if (std::unique_ptr<char[]>(new (std::nothrow) char[kTestBytes]) != nullptr)
        return true;
    port.ShowMessageBox(
        QCoreApplication::translate("ReadingFlow", "Memory allocation error. Operation aborted").toStdString(),
        kButtonOk, MessageKind::Error);
    return false;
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
