#pragma once

class QDialog;
class QKeyEvent;

namespace zorv {

// Enter, or the Enter key of the keypad, without any other modifier.
bool isEnterKey(const QKeyEvent* event);

// Enter presses the button that has the focus and nothing else: a dialog would otherwise
// press some "default" button for an Enter that was meant for a field or a list. Call once
// the dialog's buttons exist.
void pressOnlyFocusedButtonOnEnter(QDialog& dialog);

} // namespace zorv
