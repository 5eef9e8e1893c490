#pragma once

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QWidget>

namespace zorv {

// Keeps a main window's list and commands out of reach while a long operation runs inside
// one of its commands, then gives them back with the focus where it was.
//
// Only the central area is locked, never the window itself: the message, information and
// progress windows are its children (the window manager keeps them above it and gives the
// activation back to it when they close), and a disabled window would disable them too.
class WindowBusy {
public:
    explicit WindowBusy(QMainWindow& window) : m_area(*window.centralWidget()), m_focus(QApplication::focusWidget())
    {
        m_area.setEnabled(false);
    }
    ~WindowBusy()
    {
        m_area.setEnabled(true);
        if (m_focus != nullptr && m_area.isAncestorOf(m_focus) && m_focus->isVisible() && m_focus->isEnabled())
            m_focus->setFocus();
    }
    WindowBusy(const WindowBusy&) = delete;
    WindowBusy& operator=(const WindowBusy&) = delete;

    // The window's commands are locked by a WindowBusy.
    static bool isBusy(const QMainWindow& window) { return !window.centralWidget()->isEnabled(); }

private:
    QWidget& m_area;
    QPointer<QWidget> m_focus;
};

} // namespace zorv
