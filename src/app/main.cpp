#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>

#include "interaction/Interaction.h"
#include "operations/ApplicationContext.h"
#include "ui/QtInteraction.h"
#include "ui/desktop/StartFiles.h"
#include "ui/desktop/StartUp.h"
#include "ui/main/MainWindow.h"
#include "ui/shell/ShellTexts.h"
#include "ui/shell/StartArguments.h"
#include "ui/shell/TerminationSignals.h"
#include "ui/shell/Translations.h"

namespace {

std::vector<std::string> WordsAfterProgramName(int argc, char* argv[])
{
    return std::vector<std::string>(argv + std::min(argc, 1), argv + argc);
}

} // namespace

int main(int argc, char* argv[])
{
    // Help, version and usage errors are answered in the terminal, before anything needs a
    // display; Qt takes its own options (-platform, -style, ...) out of argv when the
    // application is made, and the rest are the program's.
    const zorv::StartArguments asked =
        zorv::ParseStartArguments(zorv::WithoutToolkitOptions(WordsAfterProgramName(argc, argv)));
    std::string out;
    std::string err;
    if (int status = 0; zorv::AnswerWithoutWindow(asked, out, err, status)) {
        std::cout << out;
        std::cerr << err;
        return status;
    }
    QApplication application(argc, argv);
    zorv::installTranslations(application, QLocale::system(), zorv::programTranslationFolders());
    const zorv::StartArguments arguments = zorv::ParseStartArguments(WordsAfterProgramName(argc, argv));

    zorv::QtInteraction port;
    std::unique_ptr<zorv::ApplicationContext> context;
    try {
        context = std::make_unique<zorv::ApplicationContext>(port);
    } catch (const std::bad_alloc&) {
        port.ShowMessageBox(zorv::shownString(zorv::kShellContext, zorv::kStartUpOutOfMemory), zorv::kButtonOk,
                            zorv::MessageKind::Error);
        return EXIT_FAILURE;
    }
    zorv::StartUp startUp(application, *context);
    zorv::TerminationSignals terminationSignals([&context, &startUp](int signalNumber) {
        // During an operation the signal closes the main window, as its close box does.
        if (context->port().Progress().running()) {
            startUp.mainWindow().close();
            return;
        }
        zorv::EndOnTerminationSignal([&context] { zorv::ShutDown(*context); }, signalNumber);
    });
#ifdef ZORV_SEALED_PROGRAM
    startUp.setSealExpected(true);
#endif
    if (!startUp.run()) {
        zorv::ShutDown(*context);
        return EXIT_FAILURE;
    }
    // The files given on the command line are taken once the message loop runs.
    QTimer::singleShot(0, &startUp.mainWindow(), [&] {
        zorv::ApplyStartArguments(arguments, startUp.mainWindow(), *startUp.commands().reading, *context);
    });
    const int status = QApplication::exec();
    zorv::ShutDown(*context);
    return status;
}
