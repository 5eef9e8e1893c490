#include "stub/StubWindow.h"

#include <cstdlib>
#include <filesystem>

#include <QApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include "interaction/Interaction.h"
#include "interaction/MemoryProbe.h"
#include "operations/ApplicationContext.h"
#include "operations/StartFolder.h"
#include "ui/DisplayText.h"
#include "ui/QtInteraction.h"
#include "ui/archive/reading/ArchiveReadingCommands.h"
#include "ui/keys/KeyWindows.h"
#include "ui/main/MainWindow.h"
#include "ui/shell/AboutWindow.h"
#include "ui/shell/ControlHelp.h"
#include "ui/shell/ShellTexts.h"
#include "ui/shell/TerminationSignals.h"
#include "ui/shell/Translations.h"

namespace zorv::stub {

namespace {

// The key window that comes next belongs to the main window, so the main window is first
// shown on the screen. Started at once on a desktop session still settling, the window's
// first map request can go unanswered by the window manager (the window then never
// appears): a window not on the screen after a moment is shown once more.
void showOnScreen(QWidget& window)
{
    constexpr int kWaitMilliseconds = 1500;
    const auto onScreen = [&window] { return window.windowHandle() != nullptr && window.windowHandle()->isExposed(); };
    window.show();
    const QDeadlineTimer deadline(kWaitMilliseconds);
    while (!onScreen() && !deadline.hasExpired()) {
        QApplication::processEvents();
        QThread::msleep(10);
    }
    if (!onScreen()) {
        window.hide();
        window.show();
    }
}

} // namespace

StubWindows::StubWindows(ApplicationContext& context, std::string archivePath)
    : m_context(context), m_archivePath(std::move(archivePath))
{
    // The archive follows the program in its file, whatever the file is called.
    m_context.setCarriedArchive(m_archivePath);
}

StubWindows::~StubWindows() = default;

bool StubWindows::start()
{
    m_mainWindow = std::make_unique<MainWindow>(m_context);
    // A recipient may hold several such archives: the title says which one this window opens.
    const std::string fileName = std::filesystem::path(m_archivePath).filename().string();
    m_mainWindow->setWindowTitle(fromBytes(fileName) + QStringLiteral(" -") + mainWindowTitle());
    m_mainWindow->setDecryptionOnly();
    m_aboutWindow = new AboutWindow(m_context, m_mainWindow.get());
    const std::string startFolderFile = StartFolderFilePath();
    m_aboutWindow->setStartFolderFile(startFolderFile);
    AboutWindow* about = m_aboutWindow;
    CommandRegistry& registry = m_mainWindow->commands();
    registry.add(MainCommand::About, [about] { about->showModal(); });
    auto* keys = new KeyWindows(m_context, *m_mainWindow);
    m_reading = new ArchiveReadingCommands(*m_mainWindow, m_context, *keys);
    m_reading->registerCommands(registry);
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance()))
        installHintTiming(*application);

    const bool reserved = m_context.buffers().a() != nullptr && MemoryAvailable();
    if (!reserved) {
        m_context.port().ShowMessageBox(shownString(kShellContext, kStartUpOutOfMemory), kButtonOk, MessageKind::Error);
        return false;
    }
    LoadDefaultFolder(m_context, startFolderFile);
    showOnScreen(*m_mainWindow);
    return true;
}

bool StubWindows::openArchive()
{
    // The archive cannot be updated from inside the program that carries it.
    return m_reading->openArchiveFile(m_archivePath, false);
}

int RunStubWindow(int& argc, char** argv, const std::string& archivePath, const std::function<void()>& shown)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zorv-ds"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zorv-ds"));
    // Where the desktop program is installed, its translations speak for the archive too.
    installTranslations(application, QLocale::system(), programTranslationFolders());
    QtInteraction port;
    std::unique_ptr<ApplicationContext> context;
    try {
        context = std::make_unique<ApplicationContext>(port);
    } catch (const std::bad_alloc&) {
        port.ShowMessageBox(shownString(kShellContext, kStartUpOutOfMemory), kButtonOk, MessageKind::Error);
        return EXIT_FAILURE;
    }
    const TerminationSignals terminationSignals(
        [&context](int signalNumber) { EndOnTerminationSignal([&context] { context->wipeAll(); }, signalNumber); });

    int status = EXIT_FAILURE;
    {
        StubWindows windows(*context, archivePath);
        if (windows.start()) {
            if (shown)
                shown();
            // The keys are asked for once the main window is on the screen. Without its
            // archive open the program has nothing to show: the messages said why.
            QTimer::singleShot(0, &windows.mainWindow(), [&windows] {
                if (!windows.openArchive())
                    QApplication::exit(EXIT_FAILURE);
            });
            status = QApplication::exec();
        }
    }
    context->wipeAll();
    return status;
}

} // namespace zorv::stub
