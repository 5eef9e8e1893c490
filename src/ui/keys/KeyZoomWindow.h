#pragma once

#include <string_view>
#include <vector>

#include <QDialog>

#include "keys/SecureBuffer.h"
#include "ui/keys/KeyGridLayout.h"

class QFrame;
class QLabel;
class QPushButton;

namespace zorv {

// Where the zoom window draws the key: large characters in the boxes of the printed
// template, so that a key written on paper can be checked box by box.
class KeyZoomCanvas : public QWidget {
    Q_OBJECT

public:
    explicit KeyZoomCanvas(QWidget* parent = nullptr);

    // Lays the key out for a canvas of the given width; the height follows from the rows.
    void setKey(std::string_view keyText, bool horizontal, int width);
    // Forgets the key and paints the canvas blank at once, before the window goes away.
    void wipe();

    const std::vector<KeyGroupBox>& boxes() const { return m_boxes; }
    const KeyGridMetrics& metrics() const { return m_metrics; }
    bool showsKey() const { return !m_key.empty(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SecureText m_key;
    KeyGridMetrics m_metrics;
    std::vector<KeyGroupBox> m_boxes;
};

// The zoom window: the key enlarged, with the cautions about printing keys. Any key on the
// close button or a click anywhere closes it, and the drawing is wiped before it disappears.
class KeyZoomWindow : public QDialog {
    Q_OBJECT

public:
    explicit KeyZoomWindow(QWidget* parent = nullptr);

    // Draws keyText in rows of 7 groups (horizontal) or 5 and runs the window modally.
    void showKey(std::string_view keyText, bool horizontal);
    // Prepares the window for keyText without running it.
    void prepare(std::string_view keyText, bool horizontal);

    KeyZoomCanvas* canvas() const { return m_canvas; }
    QPushButton* closeButton() const { return m_closeButton; }

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    KeyZoomCanvas* m_canvas = nullptr;
    QFrame* m_bottomRule = nullptr;
    QPushButton* m_closeButton = nullptr;
};

} // namespace zorv
