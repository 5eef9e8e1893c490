#pragma once

#include <QString>
#include <Qt>

#include "ui/keys/generation/KeyGenerationTexts.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;

namespace zorv {
class Interaction;
}

namespace zorv::keygen {

// The module's controls made with their caption, hint, accessible name and right-click help.
inline QString latin(const char* text)
{
    return keygentext::shown(text);
}

void describe(QWidget& control, Interaction& port, const keygentext::ControlText& text);
QPushButton* button(QWidget* parent, Interaction& port, const keygentext::ControlText& text);
QCheckBox* checkBox(QWidget* parent, Interaction& port, const keygentext::ControlText& text);
QRadioButton* radioButton(QWidget* parent, Interaction& port, const keygentext::ControlText& text);
// A small arrow button beside a number field; its caption is only its accessible name.
QToolButton* arrowButton(QWidget* parent, Interaction& port, Qt::ArrowType arrow, const keygentext::ControlText& text);
// A field for a number of at most digits digits, named by its label's caption.
QLineEdit* numberField(QWidget* parent, Interaction& port, const keygentext::ControlText& text, int digits);

} // namespace zorv::keygen
