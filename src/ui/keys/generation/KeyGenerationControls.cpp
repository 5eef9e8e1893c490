/*
 * Builds the module's controls. Each builder creates a Qt control under the given parent, which
 * then owns it, with the translated caption, and passes it to describe. describe hands the
 * control's name, hint and help to setControlHelp; the name is the trimmed caption without a
 * closing colon. Arrow buttons repeat while held and are two thirds of their usual height. Number
 * fields are right-aligned, limited to a number of characters and sized to fit them.
 */
#include "ui/keys/generation/KeyGenerationControls.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "ui/shell/ControlHelp.h"

namespace zorv::keygen {

namespace {

// A label's caption without its closing colon, as a screen reader names the field.
QString nameOf(const char* caption)
{
    // For example, "Key file:" becomes the name "Key file". A caption without a colon is only
    // trimmed.
    QString name = latin(caption).trimmed();
    if (name.endsWith(u':'))
        name.chop(1);
    return name;
}

} // namespace

void describe(QWidget& control, Interaction& port, const keygentext::ControlText& text)
{
    setControlHelp(control, port, {nameOf(text.caption), latin(text.hint), latin(text.help)});
}

QPushButton* button(QWidget* parent, Interaction& port, const keygentext::ControlText& text)
{
    auto* made = new QPushButton(latin(text.caption), parent);
    describe(*made, port, text);
    return made;
}

QCheckBox* checkBox(QWidget* parent, Interaction& port, const keygentext::ControlText& text)
{
    auto* made = new QCheckBox(latin(text.caption), parent);
    describe(*made, port, text);
    return made;
}

QRadioButton* radioButton(QWidget* parent, Interaction& port, const keygentext::ControlText& text)
{
    auto* made = new QRadioButton(latin(text.caption), parent);
    describe(*made, port, text);
    return made;
}

QToolButton* arrowButton(QWidget* parent, Interaction& port, Qt::ArrowType arrow, const keygentext::ControlText& text)
{
    auto* made = new QToolButton(parent);
    made->setArrowType(arrow);
    made->setAutoRepeat(true);
    // The height is cut to two thirds using integer division; a size hint of 31 pixels gives 20.
    made->setFixedHeight(made->sizeHint().height() * 2 / 3);
    describe(*made, port, text);
    return made;
}

QLineEdit* numberField(QWidget* parent, Interaction& port, const keygentext::ControlText& text, int digits)
{
    auto* made = new QLineEdit(parent);
    made->setMaxLength(digits);
    // The width fits digits + 2 zeros plus 8 pixels; for 2 digits that is the width of "0000" plus
    // 8.
    made->setFixedWidth(made->fontMetrics().horizontalAdvance(QString(digits + 2, u'0')) + 8);
    made->setAlignment(Qt::AlignRight);
    describe(*made, port, text);
    return made;
}

} // namespace zorv::keygen
