#include "ui/desktop/StartUp.h"

#include <memory>

#include <QApplication>

#include "interaction/Interaction.h"
#include "interaction/MemoryProbe.h"
#include "operations/ApplicationContext.h"
#include "operations/OwnExecutableCheck.h"
#include "operations/StartFolder.h"
#include "operations/write/SavedKeysAtStartUp.h"
#include "platform/Paths.h"
#include "ui/keys/KeyInputWindow.h"
#include "ui/keys/KeyWindows.h"
#include "ui/keys/generation/KeyGenerationWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/selection/SelectionWindow.h"
#include "ui/shell/AboutWindow.h"
#include "ui/shell/ControlHelp.h"
#include "ui/shell/ShellTexts.h"

namespace zorv {

StartUpFiles DefaultStartUpFiles()
{
    return {SavedKeysFilePath(), StartFolderFilePath()};
}

StartUp::StartUp(QApplication& application, ApplicationContext& context, StartUpFiles files)
    : m_application(application), m_context(context), m_files(std::move(files))
{
}

StartUp::~StartUp() = default;

bool StartUp::run()
{
    setTitle();
    createWindows(); // each window gives itself its texts as it is built, in the loaded translation
    installHintTiming(m_application);
    if (!reserveWorkingMemory())
        return false;
    checkOwnExecutable();
    processSavedKeys();
    loadDefaultFolder();
    showMainWindow();
    return true;
}

void StartUp::setTitle()
{
    // The title the desktop shows for the program is the main window's; a display name here
    // would be appended to the caption of every window.
    QApplication::setApplicationName(QStringLiteral("zorv-ds"));
    QGuiApplication::setDesktopFileName(QStringLiteral("zorv-ds"));
}

void StartUp::createWindows()
{
    m_mainWindow = std::make_unique<MainWindow>(m_context);
    m_mainWindow->setWindowTitle(mainWindowTitle());
    m_selectionWindow = new SelectionWindow(m_context, m_mainWindow.get());
    m_aboutWindow = new AboutWindow(m_context, m_mainWindow.get());
    m_aboutWindow->setStartFolderFile(m_files.startFolder);
    m_keyGenerationWindow = new KeyGenerationWindow(m_context, m_mainWindow.get());
    registerCommands();
    connectWindows();
    QApplication::processEvents();
}

// The families of commands, the key generation module as the flows that need new keys open
// it, and the selection and about windows behind their commands.
void StartUp::registerCommands()
{
    m_commands = InstallDesktopCommands(*m_mainWindow, m_context);
    m_commands.keys->setKeyGenerationRunner(
        [window = m_keyGenerationWindow](QWidget*, KeyPurpose purpose) { return window->run(purpose); });
    CommandRegistry& registry = m_mainWindow->commands();
    SelectionWindow* selection = m_selectionWindow;
    AboutWindow* about = m_aboutWindow;
    registry.add(MainCommand::AddFiles, [selection] { selection->showModal(); });
    registry.add(MainCommand::About, [about] { about->showModal(); });
}

void StartUp::connectWindows()
{
    MainWindow* main = m_mainWindow.get();
    SelectionWindow* selection = m_selectionWindow;
    AboutWindow* about = m_aboutWindow;
    QObject::connect(selection, &SelectionWindow::listChanged, main, &MainWindow::refreshList);
    QObject::connect(about, &AboutWindow::defaultFolderChanged, selection,
                     [this, selection] { selection->setLocation(m_context.defaultFolder()); });
    // The key input window's "Load key" starts at the key file saved or loaded last.
    QObject::connect(m_keyGenerationWindow, &KeyGenerationWindow::keyFilePointed, main,
                     [keys = m_commands.keys](const QString& folder, const QString& name) {
                         keys->keyInput().setLoadDialogStart(folder, name);
                     });
}

bool StartUp::reserveWorkingMemory()
{
    // The work buffer came with the context; the probe stands for the small allocations
    // every command needs.
    const bool reserved = m_context.buffers().a() != nullptr && MemoryAvailable();
    if (!reserved)
        m_context.port().ShowMessageBox(shownString(kShellContext, kStartUpOutOfMemory), kButtonOk, MessageKind::Error);
    return reserved;
}

void StartUp::checkOwnExecutable()
{
    m_context.setStub(CheckOwnExecutable(m_context.port(), m_sealExpected));
}

void StartUp::processSavedKeys()
{
    ProcessSavedKeysAtStartUp(m_context, m_files.savedKeys, [this] {
        showMainWindow();
        m_mainWindow->refreshList();
        m_mainWindow->repaint();
    });
}

void StartUp::loadDefaultFolder()
{
    LoadDefaultFolder(m_context, m_files.startFolder);
    m_selectionWindow->setLocation(m_context.defaultFolder());
}

void StartUp::showMainWindow()
{
    if (!m_mainWindow->isVisible())
        m_mainWindow->show();
}

void ShutDown(ApplicationContext& context)
{
    context.wipeAll();
}

} // namespace zorv
