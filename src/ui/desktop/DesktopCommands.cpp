/*
 * Builds the main window's command families in a fixed order and registers each in the window's
 * registry. Pointers to them are returned; Wipe is registered directly and keeps no object.
 */
#include "ui/desktop/DesktopCommands.h"

#include "ui/archive/reading/ArchiveReadingCommands.h"
#include "ui/archive/writing/ArchiveWritingCommands.h"
#include "ui/keys/KeyWindows.h"
#include "ui/main/MainWindow.h"
#include "ui/texts/TextsMode.h"
#include "ui/wipe/WipeCommand.h"

namespace zorv {

DesktopCommands InstallDesktopCommands(MainWindow& window, ApplicationContext& context)
{
    CommandRegistry& registry = window.commands();
    DesktopCommands families;
    // KeyWindows comes first because the reading, writing and texts families take a reference to
    // it when they are built.
    families.keys = new KeyWindows(context, window);
    families.keys->registerCommands(registry);
    families.reading = new ArchiveReadingCommands(window, context, *families.keys);
    families.reading->registerCommands(registry);
    families.writing = new ArchiveWritingCommands(window, context, *families.keys);
    families.writing->registerCommands(registry);
    families.texts = new TextsMode(window, context, *families.keys);
    families.texts->registerCommands(registry);
    RegisterWipeCommand(registry, window, context);
    return families;
}

} // namespace zorv
