#pragma once

#include <QObject>

class QWidget;

namespace zorv {

// When a window that holds the activation closes, the activation goes back to the window it
// belongs to (its parent's window), or to the modal window that is still open, so that the
// keyboard lands in that window's focused control. Window managers do the same for the
// windows that are transient for another, but not all of them, not at once, and the
// headless platform not at all; the program asks for it itself.
class ActivationReturn : public QObject {
    Q_OBJECT

public:
    // Watches every window of the application; once is enough, more calls change nothing.
    static void install();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
    static void handBack(QWidget& closed);
};

} // namespace zorv
