#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace zorv {

// Keeps a window out of reach while a long operation runs inside one of its commands (the
// progress window stays usable), then gives it back with the focus where it was.
class WindowBusy {
public:
    explicit WindowBusy(QWidget& window) : m_window(window), m_focus(QApplication::focusWidget())
    {
        m_window.setEnabled(false);
    }
    ~WindowBusy()
    {
        m_window.setEnabled(true);
        if (m_focus != nullptr && m_window.isAncestorOf(m_focus) && m_focus->isVisible() && m_focus->isEnabled())
            m_focus->setFocus();
    }
    WindowBusy(const WindowBusy&) = delete;
    WindowBusy& operator=(const WindowBusy&) = delete;

private:
    QWidget& m_window;
    QPointer<QWidget> m_focus;
};

} // namespace zorv
