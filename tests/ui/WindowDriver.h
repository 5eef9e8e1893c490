#pragma once

#include <functional>
#include <utility>

#include <QApplication>
#include <QCursor>
#include <QDeadlineTimer>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace zorv::test {

// Acts on the modal window that opens next, from inside that window's own event loop, the
// way a person answers a box that has just appeared. The action is expected to close the
// window; if it does not, the test fails and the window is closed so the test cannot hang.
inline void onNextModal(std::function<void(QWidget*)> action, QDeadlineTimer deadline = QDeadlineTimer(10000))
{
    QTimer::singleShot(0, qApp, [action = std::move(action), deadline]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            if (deadline.hasExpired())
                ADD_FAILURE() << "no modal window opened";
            else
                onNextModal(std::move(action), deadline);
            return;
        }
        action(modal);
        if (modal->isVisible()) {
            ADD_FAILURE() << "the modal window is still open after the test's action";
            modal->hide();
        }
    });
}

// Moves the mouse to a spot outside the window, so that the next move is a real move.
inline void parkMouseOutside(const QWidget& window)
{
    QCursor::setPos(window.frameGeometry().topLeft() - QPoint(7, 7));
    QApplication::processEvents();
}

} // namespace zorv::test
