#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace zorv {

// The shared window of every long operation: a headline, the item being worked on, a bar
// from 0 to kBarSteps and "Cancel [Esc]". It only presents; the operation's state lives in
// the interaction port, which the window reaches through abortRequested().
class ProgressWindow : public QDialog {
    Q_OBJECT

public:
    static constexpr int kBarSteps = 500;

    explicit ProgressWindow(QWidget* parent = nullptr);

    // Shows the window (not modally) unless it is already up, and focuses its button.
    void start();
    // Lets the window close and hides it; the only way it goes away.
    void finish();

    void setHeadline(const QString& text);
    void setDetail(const QString& text);
    void setBar(int steps);
    // While false, closing the window is refused (and counts as a request to stop).
    void setMayClose(bool mayClose) { m_mayClose = mayClose; }

    QLabel* headlineLabel() const { return m_headline; }
    QLineEdit* detailLine() const { return m_detail; }
    QProgressBar* bar() const { return m_bar; }
    QPushButton* cancelButton() const { return m_cancelButton; }

signals:
    // The user pressed "Cancel [Esc]" or Escape, or tried to close the window.
    void abortRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void sizeAndCentre();

    QLabel* m_headline = nullptr;
    QLineEdit* m_detail = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_cancelButton = nullptr;
    bool m_mayClose = true;
};

} // namespace zorv
