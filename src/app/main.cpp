#include <QApplication>

#include "operations/ApplicationContext.h"
#include "ui/QtInteraction.h"
#include "ui/main/MainWindow.h"
#include "ui/shell/ControlHelp.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorv-ds"));
    zorv::installHintTiming(application);

    zorv::QtInteraction port;
    zorv::ApplicationContext context(port);
    zorv::MainWindow mainWindow(context);
    mainWindow.show();
    return QApplication::exec();
}
