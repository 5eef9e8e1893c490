#pragma once

namespace zorv {

class ApplicationContext;
class CommandRegistry;
class MainView;

// The wipe family of a main window: "Wipe [CS Ent]" in files mode, registered in the
// window's registry. The selected folders and files are wiped under the progress window;
// saved key files listed at start-up are checked afterwards and their list wiped too.
void RegisterWipeCommand(CommandRegistry& registry, MainView& view, ApplicationContext& context);

} // namespace zorv
