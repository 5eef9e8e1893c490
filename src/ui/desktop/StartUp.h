#pragma once

#include <memory>
#include <string>

#include "ui/desktop/DesktopCommands.h"

class QApplication;

namespace zorv {

class AboutWindow;
class ApplicationContext;
class KeyGenerationWindow;
class MainWindow;
class SelectionWindow;

// Where start-up finds its configuration files; the configuration folder unless a test
// points elsewhere.
struct StartUpFiles {
    std::string savedKeys;
    std::string startFolder;
};
StartUpFiles DefaultStartUpFiles();

// The program's start: its windows, their connections and the steps before the message loop,
// in their order. The windows live as long as this object.
class StartUp {
public:
    StartUp(QApplication& application, ApplicationContext& context, StartUpFiles files = DefaultStartUpFiles());
    ~StartUp();
    StartUp(const StartUp&) = delete;
    StartUp& operator=(const StartUp&) = delete;

    // The program was built with the decrypting stub and its seal appended: a seal that is
    // missing or damaged is reported at start.
    void setSealExpected(bool expected) { m_sealExpected = expected; }

    // Runs the steps; false when the program has to end at once (the reason was shown).
    bool run();

    MainWindow& mainWindow() const { return *m_mainWindow; }
    SelectionWindow& selectionWindow() const { return *m_selectionWindow; }
    AboutWindow& aboutWindow() const { return *m_aboutWindow; }
    KeyGenerationWindow& keyGenerationWindow() const { return *m_keyGenerationWindow; }
    // The main window's families of commands.
    const DesktopCommands& commands() const { return m_commands; }

private:
    void setTitle();
    void createWindows();
    void registerCommands();
    void connectWindows();
    bool reserveWorkingMemory();
    // Checking the integrity of the executable and locating the decrypting stub inside it.
    void checkOwnExecutable();
    void processSavedKeys();
    void loadDefaultFolder();
    void showMainWindow();

    QApplication& m_application;
    ApplicationContext& m_context;
    StartUpFiles m_files;
    bool m_sealExpected = false;
    std::unique_ptr<MainWindow> m_mainWindow;
    DesktopCommands m_commands;
    // Children of the main window.
    SelectionWindow* m_selectionWindow = nullptr;
    AboutWindow* m_aboutWindow = nullptr;
    KeyGenerationWindow* m_keyGenerationWindow = nullptr;
};

// The wipes of shutdown: keys, the open archive's key, the cipher context, the list, the
// default archive name and the work buffers. Every way of ending the program comes here.
void ShutDown(ApplicationContext& context);

} // namespace zorv
