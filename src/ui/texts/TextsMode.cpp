/*
 * Runs the texts mode of the main window. The panel's buttons, the pane's command keys and key
 * presses caught on the panel's other controls all end in run. run either acts on the pane and the
 * clipboard here or hands the command to the main view. Escape is registered only for the texts
 * mode, with the exit caption for an empty pane and the clear caption otherwise, kept current as
 * the text changes. Most commands give the focus back to the pane.
 */
#include "ui/texts/TextsMode.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPushButton>
#include <QUrl>

#include "interaction/Interaction.h"
#include "interaction/MemoryProbe.h"
#include "operations/ApplicationContext.h"
#include "ui/shell/ShellTexts.h"
#include "ui/texts/FontSizeField.h"
#include "ui/texts/TextPane.h"
#include "ui/texts/TextsModeTexts.h"
#include "ui/texts/TextsPanel.h"
#include "ui/view/CommandRegistry.h"
#include "ui/view/MainView.h"

namespace zorv {

// Parented to the main window, so Qt deletes it with the window.
TextsMode::TextsMode(MainView& view, ApplicationContext& context, KeyWindows& keys)
    : QObject(&view.window()), m_view(view), m_context(context), m_keys(keys), m_panel(view.textsPanel()),
      m_pane(*m_panel.pane()), m_escapeButton(view.escapeButton())
{
    connectControls();
    watchKeys();
}

void TextsMode::registerCommands(CommandRegistry& registry)
{
    registry.add(MainCommand::Escape, ListMode::Texts, [this] { escape(); });
    registry.setCaption(MainCommand::Escape, ListMode::Texts, [this] { return escapeCaption(); });
}

void TextsMode::connectControls()
{
    const std::initializer_list<std::pair<QPushButton*, TextCommand>> buttons = {
        {m_panel.encryptButton(), TextCommand::Encrypt},
        {m_panel.decryptButton(), TextCommand::Decrypt},
        {m_panel.encryptAndSendButton(), TextCommand::EncryptAndSend},
        {m_panel.pasteAndDecryptButton(), TextCommand::PasteAndDecrypt},
        {m_panel.copyButton(), TextCommand::Copy},
        {m_panel.pasteButton(), TextCommand::Paste},
        {m_panel.sendButton(), TextCommand::Send},
        {m_panel.loadButton(), TextCommand::Load},
        {m_panel.saveButton(), TextCommand::Save},
    };
    for (const auto& [button, command] : buttons)
        connect(button, &QPushButton::clicked, this, [this, command = command] { run(command); });

    connect(&m_pane, &TextPane::commandRequested, this, &TextsMode::run);
    connect(&m_pane, &QPlainTextEdit::textChanged, this, &TextsMode::showEscapeCaption);
    // clicked fires only for the person's own click, and the focus then goes back to the pane.
    connect(m_panel.wrapTextBox(), &QCheckBox::clicked, this, [this](bool checked) {
        setWrapping(checked);
        focusPane();
    });
    // Ticked, Tab is typed into the text; unticked, Tab moves the focus on.
    connect(m_panel.tabInTextBox(), &QCheckBox::toggled, this,
            [this](bool checked) { m_pane.setTabChangesFocus(!checked); });
    connect(m_panel.tabInTextBox(), &QCheckBox::clicked, this, &TextsMode::focusPane);
    connect(m_panel.fontSizeField(), &FontSizeField::sizeChosen, this, &TextsMode::setFontSize);
}

// The commands' keys work from every control of the mode, not only from the pane; a
// control keeps its own plain keys (Space ticks a box, Enter applies the size).
void TextsMode::watchKeys()
{
    for (QAbstractButton* button : m_panel.commandColumn()->findChildren<QAbstractButton*>())
        button->installEventFilter(this);
    m_panel.wrapTextBox()->installEventFilter(this);
    m_panel.tabInTextBox()->installEventFilter(this);
    m_panel.fontSizeField()->installEventFilter(this);
}

bool TextsMode::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const std::optional<TextCommand> command = TextCommandForKey(key->key(), key->modifiers());
    // Ctrl+A is left to the control that has the focus, so it selects that control's own text.
    if (!command || *command == TextCommand::SelectAll)
        return QObject::eventFilter(watched, event);
    // An auto-repeated press is still swallowed, so a held key neither repeats a command nor
    // reaches the control.
    if (!key->isAutoRepeat())
        run(*command);
    return true;
}

void TextsMode::run(TextCommand command)
{
    switch (command) {
    case TextCommand::Encrypt:
        encrypt();
        return;
    case TextCommand::Decrypt:
        decrypt();
        return;
    case TextCommand::EncryptAndSend:
        encryptAndSend();
        return;
    case TextCommand::PasteAndDecrypt:
        pasteAndDecrypt();
        return;
    case TextCommand::Copy:
        copy();
        return;
    case TextCommand::Paste:
        paste();
        return;
    case TextCommand::Send:
        send();
        return;
    case TextCommand::Load:
        load();
        return;
    case TextCommand::Save:
        save();
        return;
    case TextCommand::GenerateKey:
        // These go through the main view so the registry decides what they do in the current mode;
        // Escape comes back here to escape.
        m_view.runCommand(MainCommand::GenerateKey);
        return;
    case TextCommand::Files:
        m_view.runCommand(MainCommand::ToggleTexts);
        return;
    case TextCommand::Escape:
        m_view.runCommand(MainCommand::Escape);
        return;
    case TextCommand::SelectAll:
        m_pane.selectAll();
        return;
    case TextCommand::RecipientInformation:
        showRecipientInformation();
        return;
    case TextCommand::Note:
        m_context.port().ShowInformation(textsmode::shownString(textsmode::kNote));
        return;
    }
}

void TextsMode::escape()
{
    // An empty pane has nothing to clear, so Escape closes the window instead.
    if (m_pane.isEmpty()) {
        m_view.window().close();
        return;
    }
    const int answer = m_context.port().ShowMessageBox(textsmode::shownString(textsmode::kClearQuestion),
                                                       kButtonYes | kButtonNo | kButtonCancel, MessageKind::Caution);
    // Only Yes clears, and it also forgets the chosen save name; No and Cancel leave everything as
    // it was.
    if (answer == kButtonYes) {
        m_pane.replaceText({});
        m_chosenSaveName.clear();
    }
    focusPane();
}

QString TextsMode::escapeCaption() const
{
    return textsmode::shown(m_pane.isEmpty() ? textsmode::kExitCaption : textsmode::kClearCaption);
}

void TextsMode::showEscapeCaption()
{
    if (m_view.mode() != ListMode::Texts)
        return;
    const QString caption = escapeCaption();
    // The text changes with every keystroke but the caption only between empty and not, so an
    // unchanged caption is not set again.
    if (m_escapeButton.text() == caption)
        return;
    m_escapeButton.setText(caption);
    m_escapeButton.setAccessibleName(caption);
}

void TextsMode::encryptAndSend()
{
    // Copy and the mail program follow only a successful encryption.
    if (!encrypt())
        return;
    copy();
    openMailProgram();
}

void TextsMode::pasteAndDecrypt()
{
    // Decrypts only when the paste really replaced the text.
    if (paste())
        decrypt();
}

void TextsMode::copy()
{
    // The clipboard gets the text as a message holds it, every line ended by CR LF, so a mail
    // client or another system receives the message's own bytes; the caret stays where it was.
    QString copied = m_pane.text();
    // For example, "a\nb" is copied as "a\r\nb".
    copied.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QGuiApplication::clipboard()->setText(copied);
    focusPane();
}

bool TextsMode::paste()
{
    // Reset first, so a refused paste leaves it false; it is set only after the text is replaced.
    m_pasteTookPlace = false;
    // An empty pane is filled without asking; otherwise only Yes lets the clipboard replace it.
    if (!m_pane.isEmpty() &&
        m_context.port().ShowMessageBox(textsmode::shownString(textsmode::kPasteQuestion),
                                        kButtonYes | kButtonNo | kButtonCancel, MessageKind::Caution) != kButtonYes) {
        focusPane();
        return false;
    }
    m_pane.replaceText(QGuiApplication::clipboard()->text());
    m_pasteTookPlace = true;
    focusPane();
    return true;
}

void TextsMode::send()
{
    copy();
    openMailProgram();
}

// An empty message in the default mail program, into which the person pastes the text.
void TextsMode::openMailProgram()
{
    // Opens an empty mailto: link; when the desktop cannot open it, a caution box says so.
    if (!QDesktopServices::openUrl(QUrl(QStringLiteral("mailto:"))))
        m_context.port().ShowMessageBox(textsmode::shownString(textsmode::kMailFailed), kButtonOk,
                                        MessageKind::Caution);
    focusPane();
}

void TextsMode::showRecipientInformation()
{
    if (m_context.port().ShowMessageBox(textsmode::shownString(textsmode::kRecipientQuestion),
                                        kButtonYes | kButtonNo | kButtonCancel, MessageKind::Caution) == kButtonYes)
        m_pane.replaceText(textsmode::shown(textsmode::kRecipientInformation));
    focusPane();
}

bool TextsMode::memoryTest()
{
    return MemoryAvailable(m_context.port(), shownString(kShellContext, kCommandOutOfMemory));
}

void TextsMode::focusPane()
{
    m_pane.setFocus(Qt::OtherFocusReason);
}

void TextsMode::setWrapping(bool wrap)
{
    // Wrapped lines need no horizontal scroll bar; unwrapped ones get one when a line is wider
    // than the pane.
    m_pane.setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m_pane.setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void TextsMode::setFontSize(int points)
{
    // Only the point size changes; the pane's font family and style stay.
    QFont font = m_pane.font();
    font.setPointSize(points);
    m_pane.setFont(font);
}

} // namespace zorv
