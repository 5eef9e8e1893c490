#include "ui/ActivationReturn.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace zorv {

void ActivationReturn::install()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr || application->findChild<ActivationReturn*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    application->installEventFilter(new ActivationReturn(application));
}

bool ActivationReturn::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::Hide && type != QEvent::WindowActivate) || !watched->isWidgetType())
        return false;
    auto* window = static_cast<QWidget*>(watched);
    if (!window->isWindow() || window->parentWidget() == nullptr)
        return false;
    if (type == QEvent::WindowActivate) {
        // The activation of a window that was closed before it arrived goes on as if it
        // had closed after it.
        if (!window->isVisible())
            handBack(*window);
        return false;
    }
    // A menu or a hint closing leaves the activation where it is; so does a window that
    // never had it.
    const QWidget* active = QApplication::activeWindow();
    if (active == nullptr || active == window)
        handBack(*window);
    return false;
}

void ActivationReturn::handBack(QWidget& closed)
{
    // The closed window has left the modal stack already: what is left on it comes first.
    QWidget* next = QApplication::activeModalWidget();
    if (next == nullptr || next == &closed)
        next = closed.parentWidget()->window();
    if (next->isVisible() && !next->isMinimized())
        next->activateWindow();
}

} // namespace zorv
