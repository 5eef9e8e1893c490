#pragma once

#include <QFrame>

class QLabel;
class QProgressBar;

namespace zorv {

class Interaction;
class MouseEntropyCapture;

// The 256 x 256 pixel area over which a person moves the mouse to make a key. Mouse
// tracking is on, so every move is reported, with or without a pressed button; the area
// itself decides nothing about the moves.
class KeyCaptureArea : public QFrame {
    Q_OBJECT

public:
    static constexpr int kSide = 256;

    explicit KeyCaptureArea(QWidget* parent = nullptr);

signals:
    // A cursor position relative to the area, 0..255 inside it.
    void moved(int x, int y);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
};

// The capture area with its vertical progress bar and the three counters under it:
// "Random bytes captured:", "Cursor stamp:" and "Time stamp:".
class KeyCapturePanel : public QWidget {
    Q_OBJECT

public:
    KeyCapturePanel(Interaction& port, QWidget* parent = nullptr);

    // Shows where the capture stands: the progress (0 to the samples a key needs) and the counters.
    void showCapture(const MouseEntropyCapture& capture);

    KeyCaptureArea* area() const { return m_area; }
    QProgressBar* progress() const { return m_progress; }
    QLabel* randomBytes() const { return m_randomBytes; }
    QLabel* cursorStamp() const { return m_cursorStamp; }
    QLabel* timeStamp() const { return m_timeStamp; }

private:
    KeyCaptureArea* m_area = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_randomBytes = nullptr;
    QLabel* m_cursorStamp = nullptr;
    QLabel* m_timeStamp = nullptr;
};

} // namespace zorv
