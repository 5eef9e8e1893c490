#include "ui/main/WipeRoundsBox.h"

#include <QLineEdit>

#include "wipe/WipeRounds.h"

namespace zorv {

WipeRoundsBox::WipeRoundsBox(QWidget* parent) : QComboBox(parent), m_rounds(kDefaultWipeRounds)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    for (const std::uint16_t choice : kWipeRoundChoices)
        addItem(QString::number(choice));
    lineEdit()->setMaxLength(static_cast<int>(kWipeRoundsMaxTyped));
    showRounds();
    connect(lineEdit(), &QLineEdit::returnPressed, this, &WipeRoundsBox::takeTypedText);
    connect(this, &QComboBox::activated, this, [this](int) { takeTypedText(); });
}

void WipeRoundsBox::setRounds(std::uint16_t rounds)
{
    m_rounds = WipeRoundsFromBox(std::to_string(rounds), m_rounds);
    showRounds();
}

void WipeRoundsBox::focusOutEvent(QFocusEvent* event)
{
    takeTypedText();
    QComboBox::focusOutEvent(event);
}

void WipeRoundsBox::takeTypedText()
{
    m_rounds = WipeRoundsFromBox(currentText().trimmed().toStdString(), m_rounds);
    showRounds();
    emit roundsTaken(m_rounds);
}

void WipeRoundsBox::showRounds()
{
    const QString text = QString::number(m_rounds);
    const int index = findText(text);
    if (index >= 0)
        setCurrentIndex(index);
    setEditText(text);
}

} // namespace zorv
