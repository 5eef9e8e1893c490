#pragma once

#include <QPlainTextEdit>

#include "ui/texts/TextCommand.h"

namespace zorv {

// The editor pane of texts mode. The keys of the texts mode's commands are taken here
// before the editor sees them, so the Enter or space of a command is never typed into the
// text; a plain Enter or Space ends what Undo can take back.
class TextPane : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TextPane(QWidget* parent = nullptr);

    // The text with plain line breaks ("\n"), every character as typed (no-break spaces
    // stay what they are).
    QString text() const;
    // Replaces the whole text (CR LF and lone CR become plain line breaks); the caret goes
    // to the start and the undo history is emptied, so no undo reaches the text before.
    void replaceText(const QString& text);
    bool isEmpty() const;
    void moveCaretToStart();

signals:
    void commandRequested(TextCommand command);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace zorv
