// The module window's keyboard: each tab has its own table of keys, and a key counts only
// with exactly its modifiers. Ctrl or Shift with Space or Enter never reaches a field.
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "interaction/Interaction.h"
#include "operations/ApplicationContext.h"
#include "ui/keys/generation/KeyGenerationTab.h"
#include "ui/keys/generation/KeyGenerationTexts.h"
#include "ui/keys/generation/KeyGenerationWindow.h"
#include "ui/keys/generation/SaveKeyTab.h"

namespace zorv {

namespace {

// The modifiers that make a command; the keypad flag only says where a key lies.
Qt::KeyboardModifiers commandModifiers(const QKeyEvent* event)
{
    return event->modifiers() & ~Qt::KeypadModifier;
}

} // namespace

bool KeyGenerationWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The two buttons that change their caption explain what they do now.
    if (event->type() == QEvent::ContextMenu &&
        (watched == m_generationTab->generateKey || watched == m_generationTab->enterKey)) {
        m_context.port().ShowInformation(static_cast<QWidget*>(watched)->accessibleDescription().toStdString());
        return true;
    }
    if (event->type() == QEvent::KeyPress && handleWindowKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool KeyGenerationWindow::handleWindowKey(QObject* watched, QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = commandModifiers(event);
    const bool saving = onSaveTab();
    const bool idle = m_module.activity() == KeyModuleActivity::Idle;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::ShiftModifier) {
            finish();
            return true;
        }
        if (modifiers == Qt::ControlModifier) {
            if (saving)
                saveKey();
            else if (idle)
                generateKey();
            return true;
        }
        if (modifiers != Qt::NoModifier)
            return false;
        // Enter on a button presses that button; in a number field it takes the value.
        if (watched == m_keyField && m_module.keyFieldEditable()) {
            acceptTyping();
            return true;
        }
        if (watched == m_saveTab->keyFile) {
            saveKey();
            return true;
        }
        return false;
    case Qt::Key_Escape:
        if (modifiers == Qt::NoModifier) {
            escape();
            return true;
        }
        if (modifiers == Qt::ShiftModifier) {
            resetModule();
            return true;
        }
        return false;
    case Qt::Key_Space:
        if (modifiers == Qt::ControlModifier) {
            if (saving)
                zoomKey();
            else if (idle)
                enterKey();
            return true;
        }
        if (modifiers == Qt::ShiftModifier) {
            if (saving)
                printTemplate();
            return true;
        }
        return false;
    case Qt::Key_G:
        if (modifiers != Qt::ControlModifier)
            return false;
        makeVector();
        return true;
    default:
        break;
    }
    if (!saving) {
        if (event->key() == Qt::Key_Insert && modifiers == Qt::ControlModifier) {
            loadKey();
            return true;
        }
        return false;
    }
    if (modifiers == Qt::ControlModifier) {
        switch (event->key()) {
        case Qt::Key_J:
            joinKeys();
            return true;
        case Qt::Key_N:
            nextKey();
            return true;
        case Qt::Key_P:
            choosePrinter();
            return true;
        default:
            return false;
        }
    }
    if (modifiers != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_F1:
        showNote(keygentext::kNoteOnPaper);
        return true;
    case Qt::Key_F2:
        showNote(keygentext::kNoteOnFloppies);
        return true;
    case Qt::Key_F3:
        showNote(keygentext::kNoteOnHardDisks);
        return true;
    default:
        return false;
    }
}

} // namespace zorv
