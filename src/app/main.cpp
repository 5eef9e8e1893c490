#include <QApplication>

#include "ui/MainWindow.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorv-ds"));

    zorv::MainWindow mainWindow;
    mainWindow.show();
    return QApplication::exec();
}
