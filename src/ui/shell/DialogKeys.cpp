/*
 * Makes Enter act only on the focused push button: each button loses its default and auto-default
 * role and gets one shared filter that clicks it on Enter.
 */
#include "ui/shell/DialogKeys.h"

#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace zorv {

namespace {

class EnterOnButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && isEnterKey(static_cast<QKeyEvent*>(event))) {
            // The cast holds because this filter is installed only on push buttons.
            static_cast<QPushButton*>(watched)->click();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

bool isEnterKey(const QKeyEvent* event)
{
    return (event->key() == Qt::Key_Return && event->modifiers() == Qt::NoModifier) ||
           (event->key() == Qt::Key_Enter && event->modifiers() == Qt::KeypadModifier);
}

void pressOnlyFocusedButtonOnEnter(QDialog& dialog)
{
    // One filter, owned by the dialog, serves all buttons; buttons created after this call get
    // none.
    auto* filter = new EnterOnButton(&dialog);
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        button->setAutoDefault(false);
        button->setDefault(false);
        button->installEventFilter(filter);
    }
}

} // namespace zorv
