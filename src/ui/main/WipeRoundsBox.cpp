/*
 * An editable combo box holding a wipe-round count in m_rounds. Typed or chosen text goes through
 * takeTypedText, which converts it with WipeRoundsFromBox along with the current count, writes the
 * result back through showRounds and emits roundsTaken. setRounds converts and shows a count the
 * same way without emitting. An accessibility factory, installed on the first construction, gives
 * screen readers the box's label as its name and its count as its value.
 */
#include "ui/main/WipeRoundsBox.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

#include "wipe/WipeRounds.h"

namespace zorv {

namespace {

// Qt's own interface for an editable combo box reports its text ("1") as its name on
// Linux and leaves the label to a relation; a screen reader that reads names alone then
// says "1". The box is named by its label here and its count is its value.
class WipeRoundsAccessible : public QAccessibleWidget {
public:
    explicit WipeRoundsAccessible(WipeRoundsBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}

    QString text(QAccessible::Text kind) const override
    {
        const auto* box = static_cast<const WipeRoundsBox*>(widget());
        if (kind == QAccessible::Value)
            return box->currentText();
        return QAccessibleWidget::text(kind);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        // Put first, so the show-menu action is the default one.
        names.prepend(showMenuAction());
        return names;
    }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction())
            static_cast<WipeRoundsBox*>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

// Qt asks every installed factory about each object; returning nullptr leaves other classes to
// Qt's own interfaces. The class name must match the meta-object name, namespace included.
QAccessibleInterface* wipeRoundsAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String("zorv::WipeRoundsBox") && object->isWidgetType())
        return new WipeRoundsAccessible(static_cast<WipeRoundsBox*>(object));
    return nullptr;
}

} // namespace

WipeRoundsBox::WipeRoundsBox(QWidget* parent) : QComboBox(parent), m_rounds(kDefaultWipeRounds)
{
    // Installs the factory once per process, when the first box is built.
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(wipeRoundsAccessible);
        return true;
    }();
    (void)factoryInstalled;
    setEditable(true);
    // Typed text never becomes a new list item; only m_rounds keeps it.
    setInsertPolicy(QComboBox::NoInsert);
    for (const std::uint16_t choice : kWipeRoundChoices)
        addItem(QString::number(choice));
    lineEdit()->setMaxLength(static_cast<int>(kWipeRoundsMaxTyped));
    showRounds();
    connect(lineEdit(), &QLineEdit::returnPressed, this, &WipeRoundsBox::takeTypedText);
    // The index is ignored: by now currentText is the chosen item's text.
    connect(this, &QComboBox::activated, this, [this](int) { takeTypedText(); });
}

void WipeRoundsBox::setRounds(std::uint16_t rounds)
{
    // A count set in code goes through the same conversion as typed text.
    m_rounds = WipeRoundsFromBox(std::to_string(rounds), m_rounds);
    showRounds();
}

void WipeRoundsBox::focusOutEvent(QFocusEvent* event)
{
    // Reads the typed text before the base class handles the loss of focus.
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
    // A count that is among the choices also selects that item; setEditText then shows the count
    // even when it is not listed.
    const int index = findText(text);
    if (index >= 0)
        setCurrentIndex(index);
    setEditText(text);
}

} // namespace zorv
