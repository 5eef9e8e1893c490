#include "ui/texts/TextPane.h"

#include <QKeyEvent>
#include <QTextBlock>

namespace zorv {

namespace {

Qt::KeyboardModifiers commandModifiers(const QKeyEvent& event)
{
    return event.modifiers() & ~Qt::KeypadModifier;
}

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TextPane::TextPane(QWidget* parent) : QPlainTextEdit(parent)
{
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QString TextPane::text() const
{
    QString joined;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin())
            joined += QLatin1Char('\n');
        joined += block.text();
    }
    return joined;
}

void TextPane::replaceText(const QString& text)
{
    QString plain = text;
    plain.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    setPlainText(plain); // also empties the undo history
    plain.fill(QChar(0));
    moveCaretToStart();
}

bool TextPane::isEmpty() const
{
    return document()->isEmpty();
}

void TextPane::moveCaretToStart()
{
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::Start);
    setTextCursor(cursor);
}

bool TextPane::event(QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (const std::optional<TextCommand> command = TextCommandForKey(key->key(), key->modifiers())) {
            event->accept();
            // A held key repeats nothing: each command waits for its own press.
            if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
                emit commandRequested(*command);
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void TextPane::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = commandModifiers(*event);
    if (isEnter(event->key()) && modifiers != Qt::NoModifier) {
        // The editor would put a line separator of its own here, which shows like a line
        // break but is no line break in the text: every Enter that is not a command breaks
        // the line plainly.
        insertPlainText(QStringLiteral("\n"));
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
    if ((isEnter(event->key()) || event->key() == Qt::Key_Space) && modifiers == Qt::NoModifier)
        document()->clearUndoRedoStacks();
}

} // namespace zorv
