#pragma once

class QLabel;
class QWidget;

namespace zorv {

// The line at the foot of a window that says a right click explains each control: a sunken
// panel with the program's one text, named by that text for a screen reader.
QLabel* makeStatusLine(QWidget* parent);

} // namespace zorv
