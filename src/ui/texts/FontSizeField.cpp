/*
 * Keeps the chosen size in m_size rather than in a spin box value. It rewrites the line edit after
 * every step or typed entry and emits sizeChosen each time.
 */
#include "ui/texts/FontSizeField.h"

#include <QLineEdit>

#include "ui/texts/FontSizes.h"

namespace zorv {

FontSizeField::FontSizeField(QWidget* parent) : QAbstractSpinBox(parent), m_size(kStartFontSize)
{
    lineEdit()->setMaxLength(kFontSizeDigits);
    lineEdit()->setText(QString::number(m_size));
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Typing alone changes nothing; applyTyped runs on editingFinished, that is on Enter or when
    // the field loses focus.
    setKeyboardTracking(false);
    connect(this, &QAbstractSpinBox::editingFinished, this, &FontSizeField::applyTyped);
}

void FontSizeField::stepBy(int steps)
{
    choose(SteppedFontSize(m_size, steps));
}

QAbstractSpinBox::StepEnabled FontSizeField::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (m_size < kFontSizes.back())
        enabled |= StepUpEnabled;
    if (m_size > kFontSizes.front())
        enabled |= StepDownEnabled;
    return enabled;
}

void FontSizeField::applyTyped()
{
    choose(FontSizeForTyped(lineEdit()->text().trimmed().toStdString()));
}

// Shows the size chosen, not what was typed, so "13" becomes "14"; the signal is sent even when
// the size stays the same.
void FontSizeField::choose(int points)
{
    m_size = points;
    lineEdit()->setText(QString::number(points));
    emit sizeChosen(points);
}

} // namespace zorv
