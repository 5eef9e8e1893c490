#pragma once

#include <cstdint>

#include "list/ListMode.h"
#include "ui/view/MainCommand.h"

class QMainWindow;
class QPushButton;

namespace zorv {

class TextsPanel;

// What a family of commands sees of the main window: the mode, the check boxes and the wipe
// rounds under the list, the list shown again or emptied, and the keyboard given back to it.
// The families register their commands in the window's CommandRegistry and reach the window
// only through this, never through the window's own class.
class MainView {
public:
    // The window itself: the parent of a family's windows and dialogs, and what a long
    // operation locks (WindowBusy).
    virtual QMainWindow& window() = 0;
    virtual ListMode mode() const = 0;

    // "Compress", "Wipe" and "Wipe rounds:" under the list.
    virtual bool compressChecked() const = 0;
    virtual bool wipeAfterChecked() const = 0;
    virtual void setCompressChecked(bool checked) = 0;
    virtual void setWipeAfterChecked(bool checked) = 0;
    // The rounds of the next wipe; a count typed but not yet confirmed counts.
    virtual std::uint16_t takeWipeRounds() = 0;
    virtual void setWipeRounds(std::uint16_t rounds) = 0;

    // The list: shown as it is now, in the mode of the archive just opened, or empty in files
    // mode; and the keyboard back in it (outside texts mode) at the end of a flow.
    virtual void refreshList() = 0;
    virtual void showOpenArchive() = 0;
    virtual void resetToFilesMode() = 0;
    virtual void focusList() = 0;

    // Runs a command as its key or button does.
    virtual void runCommand(MainCommand command) = 0;

    // Texts mode's page and the Escape button it puts its caption on.
    virtual TextsPanel& textsPanel() = 0;
    virtual QPushButton& escapeButton() = 0;

protected:
    ~MainView() = default;
};

} // namespace zorv
