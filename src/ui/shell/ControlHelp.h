#pragma once

#include <QString>

class QApplication;
class QWidget;

namespace zorv {

class Interaction;

// What a person (or a screen reader) learns about one control: its hint after a short
// pause, and its longer help text in the information window on a right click.
struct ControlHelpText {
    QString accessibleName; // the caption, or the text of the control's label
    QString hint;           // the tool tip; none when empty
    QString help;           // shown on a right click and given as accessible description
};

// Gives the control its hint, accessible name and description, and shows the help text
// through the port's information window when the control is right-clicked. The control
// keeps no context menu of its own while it has a help text.
void setControlHelp(QWidget& control, Interaction& port, const ControlHelpText& text);

// The hint timing of the whole program: hints appear after 400 ms and stay up to
// 10 minutes. Call once, after the QApplication exists.
void installHintTiming(QApplication& application);

inline constexpr int kHintDelayMs = 400;
inline constexpr int kHintDurationMs = 10 * 60 * 1000;

} // namespace zorv
