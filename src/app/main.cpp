#include <cstdlib>
#include <memory>
#include <new>

#include <QApplication>

#include "interaction/Interaction.h"
#include "operations/ApplicationContext.h"
#include "ui/QtInteraction.h"
#include "ui/shell/ShellTexts.h"
#include "ui/shell/StartUp.h"
#include "ui/shell/TerminationSignals.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    zorv::QtInteraction port;
    std::unique_ptr<zorv::ApplicationContext> context;
    try {
        context = std::make_unique<zorv::ApplicationContext>(port);
    } catch (const std::bad_alloc&) {
        port.ShowMessageBox(zorv::kStartUpOutOfMemory, zorv::kButtonOk, zorv::MessageKind::Error);
        return EXIT_FAILURE;
    }
    zorv::TerminationSignals terminationSignals([&context](int signalNumber) {
        zorv::EndOnTerminationSignal([&context] { zorv::ShutDown(*context); }, signalNumber);
    });

    zorv::StartUp startUp(application, *context);
    if (!startUp.run()) {
        zorv::ShutDown(*context);
        return EXIT_FAILURE;
    }
    const int status = QApplication::exec();
    zorv::ShutDown(*context);
    return status;
}
