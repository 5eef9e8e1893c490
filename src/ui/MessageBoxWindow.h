#pragma once

#include <array>

#include <QDialog>
#include <QStringList>

#include "interaction/MessageBoxTypes.h"

class QLabel;
class QPushButton;

namespace zorv {

// The application's one modal question box. It is created once and reused: each ask()
// lays the box out for its text and buttons, runs it modally and returns the bit of the
// pressed button.
class MessageBoxWindow : public QDialog {
    Q_OBJECT

public:
    explicit MessageBoxWindow(QWidget* parent = nullptr);

    // Shows text with the offered buttons (sum of Button bits) and waits for an answer.
    // Escape and the close button answer kButtonCancel where MessageBoxCanBeDismissed()
    // allows it; otherwise only a button ends the box. A set without any known button is
    // shown as OK alone, so that the box can always be closed.
    int ask(const QString& text, int buttons, MessageKind kind);

    // Widest line, in pixels, that the text label accepts on this screen with this font.
    int labelWidth() const;
    // The lines shown while the box is open; empty once it has closed.
    QStringList shownLines() const;
    int offeredButtons() const { return m_offered; }
    QPushButton* button(Button bit) const;

protected:
    void reject() override;
    void showEvent(QShowEvent* event) override;

private:
    void showButtons();
    // Cuts m_pendingText for the label and sizes and places the box around it.
    void layOut();
    void answer(Button bit);

    QLabel* m_icon = nullptr;
    QLabel* m_text = nullptr;
    std::array<QPushButton*, kButtonDisplayOrder.size()> m_buttons{};
    QString m_pendingText;
    QSize m_layoutFrame;
    int m_iconSize = 32;
    int m_offered = 0;
    int m_answer = 0;
};

} // namespace zorv
