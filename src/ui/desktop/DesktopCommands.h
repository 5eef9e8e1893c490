#pragma once

namespace zorv {

class AboutWindow;
class ApplicationContext;
class ArchiveReadingCommands;
class ArchiveWritingCommands;
class KeyWindows;
class MainWindow;
class TextsMode;

// The desktop program's families of commands on one main window: keys, archive reading and
// writing, texts and wipe, each registered in the window's registry. The families are the
// window's children and live as long as it does; these are for whoever sets one of them up
// further (the program's start-up, tests that stand in for a dialog).
struct DesktopCommands {
    KeyWindows* keys = nullptr;
    ArchiveReadingCommands* reading = nullptr;
    ArchiveWritingCommands* writing = nullptr;
    TextsMode* texts = nullptr;
};

DesktopCommands InstallDesktopCommands(MainWindow& window, ApplicationContext& context);

} // namespace zorv
