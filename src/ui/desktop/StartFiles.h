#pragma once

#include "ui/shell/StartArguments.h"

namespace zorv {

class ApplicationContext;
class ArchiveReadingCommands;
class MainView;

// What the command line gave the shown main window: the archive opened as after the open
// dialog (the key input window first), or the folders and files put on the list as the
// selection window's Add puts them. A path that does not exist is reported and left out.
void ApplyStartArguments(const StartArguments& arguments, MainView& view, ArchiveReadingCommands& reading,
                         ApplicationContext& context);

} // namespace zorv
