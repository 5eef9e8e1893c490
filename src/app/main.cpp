#include <cstdlib>
#include <memory>
#include <new>

#include <QApplication>
#include <QThread>

#include "interaction/Interaction.h"
#include "operations/ApplicationContext.h"
#include "ui/QtInteraction.h"
#include "ui/shell/ShellTexts.h"
#include "ui/shell/StartUp.h"
#include "ui/shell/TerminationSignals.h"

namespace {

// A termination signal while the program is idle ends it the ordinary way, through the end of
// the message loop and the wipes of shutdown. While an operation or a question runs in a
// nested loop there is no safe way back into it once its state is wiped, so the wipes run here
// and the process ends at once.
void endOnSignal(zorv::ApplicationContext& context, int signalNumber)
{
    if (QThread::currentThread()->loopLevel() == 1 && QApplication::activeModalWidget() == nullptr &&
        QApplication::activePopupWidget() == nullptr) {
        QApplication::quit();
        return;
    }
    zorv::ShutDown(context);
    std::_Exit(128 + signalNumber);
}

} // namespace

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
    zorv::TerminationSignals terminationSignals([&context](int signalNumber) { endOnSignal(*context, signalNumber); });

    zorv::StartUp startUp(application, *context);
    if (!startUp.run()) {
        zorv::ShutDown(*context);
        return EXIT_FAILURE;
    }
    const int status = QApplication::exec();
    zorv::ShutDown(*context);
    return status;
}
