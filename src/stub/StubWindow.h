#pragma once

#include <functional>
#include <memory>
#include <string>

namespace zorv {

class AboutWindow;
class ApplicationContext;
class ArchiveReadingCommands;
class MainWindow;

namespace stub {

// The decrypting program's windows: the main window in decryption mode only, with the archive
// reading family's commands and the about window behind F12; the key input, zoom, location and
// archive information windows come with the reading flows that open them. The windows live as long as this object.
class StubWindows {
public:
    // archivePath is the program's own file, which holds the archive after the program.
    StubWindows(ApplicationContext& context, std::string archivePath);
    ~StubWindows();
    StubWindows(const StubWindows&) = delete;
    StubWindows& operator=(const StubWindows&) = delete;

    // Builds and shows the windows; false when the program has to end at once (the reason
    // was shown).
    bool start();
    // Asks for the keys and opens the archive; false when it was not opened (cancelled, wrong
    // keys, damaged), after the messages were shown.
    bool openArchive();

    MainWindow& mainWindow() const { return *m_mainWindow; }
    AboutWindow& aboutWindow() const { return *m_aboutWindow; }

private:
    ApplicationContext& m_context;
    std::string m_archivePath;
    std::unique_ptr<MainWindow> m_mainWindow;
    AboutWindow* m_aboutWindow = nullptr;        // a child of the main window
    ArchiveReadingCommands* m_reading = nullptr; // a child of the main window
};

// The whole windowed run: the application, the windows, the archive opened at once, the
// message loop and the wipes at the end. archivePath is the self-decrypting archive's file;
// shown is called once the main window is on the screen. Returns the process's exit status.
int RunStubWindow(int& argc, char** argv, const std::string& archivePath, const std::function<void()>& shown = {});

} // namespace stub
} // namespace zorv
