// The module window's commands: each forwards to KeyModule (or to the printing and the
// zoom) and shows the state that results.
#include <functional>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

#include "interaction/Interaction.h"
#include "interaction/MemoryProbe.h"
#include "keys/KeySet.h"
#include "keys/files/KeySaveOptions.h"
#include "operations/ApplicationContext.h"
#include "platform/SecureWipe.h"
#include "ui/keys/generation/KeyGenerationTab.h"
#include "ui/keys/generation/KeyGenerationTexts.h"
#include "ui/keys/generation/KeyGenerationWindow.h"
#include "ui/keys/generation/SaveKeyTab.h"
#include "ui/shell/ShellTexts.h"

namespace zorv {

namespace {

// Returns a UTF-8 copy of the field text, used for the number fields.
std::string utf8Of(const QString& text)
{
    return text.toUtf8().toStdString();
}

} // namespace

bool KeyGenerationWindow::memoryTest()
{
    // Every command that calls this stops when it returns false; the out-of-memory text is passed
    // along for the port to show.
    return MemoryAvailable(m_context.port(), shownString(kShellContext, kCommandOutOfMemory));
}

void KeyGenerationWindow::finish()
{
    // Each of the three outcomes is handled: Accepted closes the dialog as accepted, IdenticalKeys
    // redraws and shows the module tab, and StayOpen only redraws.
    switch (m_module.finish()) {
    case KeyModule::FinishOutcome::Accepted:
        QDialog::accept();
        return;
    case KeyModule::FinishOutcome::IdenticalKeys:
        showState();
        showModuleTab();
        return;
    case KeyModule::FinishOutcome::StayOpen:
        showState();
        return;
    }
}

void KeyGenerationWindow::resetModule()
{
    // After a reset the key field is emptied and the module tab is shown again.
    m_module.reset();
    m_keyField->setText(QString());
    showState();
    showModuleTab();
}

void KeyGenerationWindow::cancelModule()
{
    // The module discards its keys before the dialog is rejected and closes.
    m_module.cancel();
    QDialog::reject();
}

void KeyGenerationWindow::escape()
{
    // Esc when idle closes the whole window; while a key is generated or typed it only stops that
    // input and keeps the window open.
    if (m_module.activity() == KeyModuleActivity::Idle) {
        cancelModule();
        return;
    }
    // The half-made key is cleared from the field, and focus returns to the button that now reads
    // "Generate key" again.
    m_module.escape();
    m_keyField->setText(QString());
    showState();
    m_generationTab->generateKey->setFocus(Qt::OtherFocusReason);
}

void KeyGenerationWindow::generateKey()
{
    // While a key is generated or typed the same button reads "Cancel [Esc]".
    if (m_module.activity() != KeyModuleActivity::Idle) {
        escape();
        return;
    }
    // When the module refuses to start generating, nothing is redrawn.
    if (!memoryTest() || !m_module.generateKey())
        return;
    showState();
    m_generationTab->generateKey->setFocus(Qt::OtherFocusReason);
}

void KeyGenerationWindow::mouseMoved(int x, int y)
{
    // Each move carries the clock's tick. An ignored move causes no redraw, a counted move redraws
    // the state, and the move that completes the key also shows the module tab.
    const MouseEntropyCapture::Move move = m_module.mouseMove(x, y, m_clock().tick);
    if (move == MouseEntropyCapture::Move::Ignored)
        return;
    showState();
    if (move == MouseEntropyCapture::Move::Finished)
        showModuleTab();
}

void KeyGenerationWindow::enterKey()
{
    // While a key is typed the same button reads "Accept [Ent]".
    if (m_module.activity() == KeyModuleActivity::Typing) {
        acceptTyping();
        return;
    }
    if (!memoryTest() || !m_module.enterKey())
        return;
    m_keyField->setText(QString());
    showState();
    m_keyField->setFocus(Qt::OtherFocusReason);
}

void KeyGenerationWindow::acceptTyping()
{
    // The typed text is turned into UTF-8 bytes for the module, and that byte copy is zeroed as
    // soon as the module has read it.
    QByteArray typed = m_keyField->text().toUtf8();
    const KeyTyping::Outcome outcome =
        m_module.acceptTyping(std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())));
    SecureZero(typed.data(), static_cast<std::size_t>(typed.size()));
    // After the first of two typings or after a mismatch the field is emptied for the next typing.
    // Entered moves to the module tab; every other outcome leaves focus in the field.
    if (outcome == KeyTyping::Outcome::SecondInput || outcome == KeyTyping::Outcome::Mismatch)
        m_keyField->setText(QString());
    showState();
    if (outcome == KeyTyping::Outcome::Entered)
        showModuleTab();
    else
        m_keyField->setFocus(Qt::OtherFocusReason);
}

void KeyGenerationWindow::takeKeySize()
{
    // The raw text is passed as it is; the module decides what it means, and showState shows the
    // result.
    m_module.enterKeySize(utf8Of(m_generationTab->keySize->text()));
    showState();
}

void KeyGenerationWindow::stepKeySize(int delta)
{
    m_module.stepKeySize(delta);
    showState();
}

void KeyGenerationWindow::characterSetClicked()
{
    const KeyGenerationTab& generation = *m_generationTab;
    // All three boxes are read together on every click, so the module always gets the full choice
    // of character sets.
    m_module.setCharacterSets(CharacterSets{generation.digits->isChecked(), generation.lowerLetters->isChecked(),
                                            generation.upperLetters->isChecked()});
    showState();
}

void KeyGenerationWindow::focusChanged(QWidget* old, QWidget* now)
{
    const KeyGenerationTab& generation = *m_generationTab;
    // Null widgets never count as in the group, since focus may come from nowhere or go nowhere.
    const auto inGroup = [&generation](const QWidget* widget) {
        return widget != nullptr &&
               (widget == generation.digits || widget == generation.lowerLetters || widget == generation.upperLetters);
    };
    // Only leaving the group reaches the module. Moving from digits to upperLetters calls nothing;
    // moving from digits to showKey calls leaveCharacterSetGroup once.
    if (inGroup(old) && !inGroup(now)) {
        m_module.leaveCharacterSetGroup();
        showState();
    }
    // The printer field names the printer as soon as the person comes to it.
    if (now == m_saveTab->printerName && m_printing.fillPrinterName())
        m_saveTab->printerName->setText(m_printing.printerName());
}

void KeyGenerationWindow::showKeyToggled()
{
    showKeyField();
    // Focus goes to the key field only when the module says it can be edited.
    if (m_module.keyFieldEditable())
        m_keyField->setFocus(Qt::OtherFocusReason);
}

void KeyGenerationWindow::enterTwiceToggled(bool checked)
{
    m_module.setEnterKeyTwice(checked);
    showState();
    if (m_module.keyFieldEditable())
        m_keyField->setFocus(Qt::OtherFocusReason);
}

void KeyGenerationWindow::joinKeys()
{
    if (!memoryTest())
        return;
    const KeyModule::JoinOutcome outcome = m_module.joinKeys();
    // Identical keys empty the key field and show the module tab; any other outcome only redraws.
    if (outcome == KeyModule::JoinOutcome::IdenticalKeys)
        m_keyField->setText(QString());
    showState();
    if (outcome == KeyModule::JoinOutcome::IdenticalKeys)
        showModuleTab();
}

void KeyGenerationWindow::nextKey()
{
    if (!memoryTest())
        return;
    const KeyModule::NextKeyOutcome outcome = m_module.generateNextKey();
    // When no next key can be made, nothing is cleared or redrawn.
    if (outcome == KeyModule::NextKeyOutcome::Unavailable)
        return;
    m_keyField->setText(QString());
    showState();
    showModuleTab();
}

void KeyGenerationWindow::makeVector()
{
    if (!memoryTest())
        return;
    m_module.makeVector();
    showState();
}

void KeyGenerationWindow::zoomKey()
{
    if (!memoryTest())
        return;
    // The zoom gets the key text and the orientation taken from the horizontal radio button.
    m_showZoom(this, m_context.keys().KeyText(), m_saveTab->horizontal->isChecked());
}

void KeyGenerationWindow::printTemplate()
{
    if (!memoryTest())
        return;
    // The template is given only the length of the key text, never the text itself.
    m_printing.printTemplate(this, m_context.keys().KeyText().size());
    m_saveTab->printerName->setText(m_printing.printerName());
}

void KeyGenerationWindow::choosePrinter()
{
    m_printing.choosePrinter(this);
    m_saveTab->printerName->setText(m_printing.printerName());
    (m_printing.horizontal() ? m_saveTab->horizontal : m_saveTab->vertical)->setChecked(true);
}

void KeyGenerationWindow::setOrientation(bool horizontal)
{
    m_printing.setHorizontal(horizontal);
    m_saveTab->printerName->setText(m_printing.printerName());
}

void KeyGenerationWindow::showNote(const char* note)
{
    // The note is translated under the module's context and shown through the port.
    m_context.port().ShowInformation(keygentext::shownString(note));
}

void KeyGenerationWindow::connectSaveOptions()
{
    SaveKeyTab& saving = *m_saveTab;
    KeySet& keys = m_context.keys();
    // The lambdas hold references to the save tab and to the context's key set, so both must
    // outlive these connections.
    connect(saving.copies, &QLineEdit::editingFinished, this, [this, &saving, &keys] {
        // Text that does not parse changes nothing; showSaveOptions runs either way.
        if (const std::optional<int> copies = parseKeyFileCopies(utf8Of(saving.copies->text())))
            keys.setKeyFileCopies(*copies);
        showSaveOptions();
    });
    connect(saving.spacing, &QLineEdit::editingFinished, this, [this, &saving, &keys] {
        if (const std::optional<int> spacing = parseCopySpacing(utf8Of(saving.spacing->text())))
            keys.setCopySpacingKB(*spacing);
        showSaveOptions();
    });
    // onClick ties a button to a change, and every change is followed by showSaveOptions, so the
    // six buttons below redraw the options alike.
    const auto onClick = [this](QAbstractButton* control, std::function<void()> change) {
        connect(control, &QAbstractButton::clicked, this, [this, change = std::move(change)] {
            change();
            showSaveOptions();
        });
    };
    // stepKeyFileCopies and stepCopySpacing get the current value and the direction: true steps
    // up, false steps down.
    onClick(saving.copiesUp, [&keys] { keys.setKeyFileCopies(stepKeyFileCopies(keys.KeyFileCopies(), true)); });
    onClick(saving.copiesDown, [&keys] { keys.setKeyFileCopies(stepKeyFileCopies(keys.KeyFileCopies(), false)); });
    onClick(saving.copiesDefault, [&keys] { keys.setKeyFileCopies(KeySet::kDefaultKeyFileCopies); });
    onClick(saving.spacingUp, [&keys] { keys.setCopySpacingKB(stepCopySpacing(keys.CopySpacingKB(), true)); });
    onClick(saving.spacingDown, [&keys] { keys.setCopySpacingKB(stepCopySpacing(keys.CopySpacingKB(), false)); });
    onClick(saving.spacingDefault, [&keys] { keys.setCopySpacingKB(KeySet::kDefaultCopySpacingKB); });
}

} // namespace zorv
