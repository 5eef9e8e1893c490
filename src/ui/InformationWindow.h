#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace zorv {

// Shows a longer text (help for a control, lists of files) modally in a read-only memo.
// Enter, Escape, Space, a click on the window or the close button end it; with "Auto close"
// checked, moving the mouse onto the close panel does too, once the mouse has moved over
// the window since it opened, so that a window popping up under a resting mouse stays open.
class InformationWindow : public QDialog {
    Q_OBJECT

public:
    explicit InformationWindow(QWidget* parent = nullptr);

    // Returns when the window has closed; the memo is empty again by then.
    void showText(const QString& text);

    // Callers that show lists keep this setting from one showing to the next.
    bool autoClose() const;
    void setAutoClose(bool on);

    QPlainTextEdit* memo() const { return m_memo; }
    QPushButton* closeButton() const { return m_closeButton; }
    QLabel* autoClosePanel() const { return m_autoClosePanel; }
    QCheckBox* autoCloseBox() const { return m_autoCloseBox; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void showCloseControl();
    void sizeAndCentre(const QString& text);

    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_closeButton = nullptr;
    QLabel* m_autoClosePanel = nullptr;
    QStackedWidget* m_closeControls = nullptr;
    QCheckBox* m_autoCloseBox = nullptr;
    // The mouse has moved over the window since it opened: only then may the panel close it.
    bool m_mouseHasMoved = false;
};

} // namespace zorv
