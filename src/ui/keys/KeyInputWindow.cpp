/*
 * Builds the modal key input window and routes each way of entering a key into the workspace.
 * Typing is handed over on every edit; Load reads a key file into a wiped buffer; Next key and the
 * accepting buttons act on the key set; and done ends the entry however the window closes.
 * collectKeys is the entry point, because startEntry consumes the one-shot archive mark and begins
 * the workspace's key entry before exec. One event filter, installed on the window and on every
 * child, makes the shortcut keys work wherever the focus is and sends stray typing into the key
 * field.
 */
#include "ui/keys/KeyInputWindow.h"

#include <algorithm>

#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "interaction/Interaction.h"
#include "interaction/MemoryProbe.h"
#include "keys/KeyMessages.h"
#include "keys/KeySet.h"
#include "keys/files/KeyFileLoad.h"
#include "keys/files/KeyFileNames.h"
#include "operations/ApplicationContext.h"
#include "operations/Workspace.h"
#include "platform/SecureWipe.h"
#include "ui/DisplayText.h"
#include "ui/WindowPlacement.h"
#include "ui/keys/KeyInputTexts.h"
#include "ui/keys/KeyTextValidator.h"
#include "ui/keys/KeyZoomWindow.h"
#include "ui/shell/ControlHelp.h"
#include "ui/shell/DialogKeys.h"
#include "ui/shell/ShellTexts.h"
#include "ui/shell/StatusLine.h"

namespace zorv {

namespace {

using namespace keyinputtext;

// The field is wide enough for a long key to be checked without scrolling much.
constexpr int kKeyFieldCharacters = 70;
// Pixels of space between the button row and the status bar.
constexpr int kBottomSpace = 10;

// Keys that send the person's typing to the key field from any other control: digits,
// letters and function keys, with no Shift, Ctrl or Alt (the keypad's digits count).
bool movesFocusToKeyField(const QKeyEvent* event)
{
    // The mask leaves out KeypadModifier, which is how keypad digits still pass while any real
    // modifier turns the key into a shortcut.
    if ((event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0)
        return false;
    const int key = event->key();
    return (key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z) ||
           (key >= Qt::Key_F1 && key <= Qt::Key_F15);
}

// The modifiers that make a command; the keypad flag only says where a key lies.
Qt::KeyboardModifiers commandModifiers(const QKeyEvent* event)
{
    // Without this mask, Enter on the keypad would carry KeypadModifier and match none of the
    // NoModifier cases in handleWindowKey.
    return event->modifiers() & ~Qt::KeypadModifier;
}

} // namespace

// The chooser defaults to the system open dialog, and the zoom shower to a KeyZoomWindow that
// lives only for the call; setKeyFileChooser and setZoomShower can replace either. connectControls
// must run after buildLayout, because it installs the event filter only on the children that
// already exist.
KeyInputWindow::KeyInputWindow(ApplicationContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_workspace(context.workspace()), m_chooseKeyFile(chooseKeyFileToOpen),
      m_loadFolder(QString::fromStdString(context.defaultFolder()))
{
    setModal(true);
    setWindowTitle(keyinputtext::shown(kTitle));
    m_showZoom = [](QWidget* owner, std::string_view keyText, bool horizontal) {
        KeyZoomWindow zoom(owner);
        zoom.showKey(keyText, horizontal);
    };
    buildLayout();
    pressOnlyFocusedButtonOnEnter(*this);
    describeControls();
    connectControls();
}

void KeyInputWindow::buildLayout()
{
    m_statusLine = new QLabel(this);
    m_statusLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    m_verificationLabel = new QLabel(keyinputtext::shown(kVerificationLabel), this);
    m_verificationLabel->hide();

    m_keyField = new QLineEdit(this);
    m_keyField->setEchoMode(QLineEdit::Password);
    // One "*" per character, whatever the style would draw for hidden text.
    m_keyField->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    // The field's length is capped at the key set's maximum key text length, so typing cannot grow
    // past what the key set accepts.
    m_keyField->setMaxLength(static_cast<int>(KeySet::kMaxKeyTextLength));
    m_keyField->setValidator(new KeyTextLengthValidator(m_keyField));
    // With no context menu, the field offers no menu for copying, pasting or undoing the key.
    m_keyField->setContextMenuPolicy(Qt::NoContextMenu);
    // The minimum width is the advance of 70 'x' characters in the field's own font.
    m_keyField->setMinimumWidth(m_keyField->fontMetrics().horizontalAdvance(QString(kKeyFieldCharacters, u'x')));

    m_loadButton = new QPushButton(keyinputtext::shown(kLoadCaption), this);
    m_clearButton = new QPushButton(keyinputtext::shown(kClearCaption), this);
    m_zoomButton = new QPushButton(keyinputtext::shown(kZoomCaption), this);
    m_zoomVertical = new QRadioButton(keyinputtext::shown(kZoomVerticalCaption), this);
    m_zoomHorizontal = new QRadioButton(keyinputtext::shown(kZoomHorizontalCaption), this);
    m_zoomVertical->setChecked(true);
    m_showKey = new QCheckBox(keyinputtext::shown(kShowKeyCaption), this);
    auto* orientation = new QVBoxLayout;
    orientation->addWidget(m_zoomVertical);
    orientation->addWidget(m_zoomHorizontal);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(m_loadButton);
    keyRow->addWidget(m_clearButton);
    keyRow->addWidget(m_zoomButton);
    keyRow->addLayout(orientation);
    keyRow->addStretch();
    keyRow->addWidget(m_showKey);

    m_cancelButton = new QPushButton(keyinputtext::shown(kCancelCaption), this);
    m_nextKeyButton = new QPushButton(keyinputtext::shown(kNextKeyCaption), this);
    m_finishButton = new QPushButton(keyinputtext::shown(kFinishCaption), this);
    m_openForUpdateButton = new QPushButton(keyinputtext::shown(kOpenForUpdateCaption), this);
    m_openForDecryptionButton = new QPushButton(keyinputtext::shown(kOpenForDecryptionCaption), this);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_cancelButton);
    buttonRow->addStretch();
    buttonRow->addWidget(m_nextKeyButton);
    buttonRow->addWidget(m_finishButton);
    buttonRow->addWidget(m_openForUpdateButton);
    buttonRow->addWidget(m_openForDecryptionButton);

    // The status bar is separate from m_statusLine. The status line at the top carries the key
    // number and the loading progress.
    m_statusBar = makeStatusLine(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_statusLine);
    layout->addWidget(m_verificationLabel);
    layout->addWidget(m_keyField);
    layout->addLayout(keyRow);
    layout->addLayout(buttonRow);
    layout->addSpacing(kBottomSpace);
    layout->addWidget(m_statusBar);
}

void KeyInputWindow::describeControls()
{
    Interaction& port = m_context.port();
    // The status line changes with every key: it has no fixed name, so a screen reader reads its text.
    setControlHelp(*m_statusLine, port, {QString(), QString(), QString()});
    m_statusLine->setAccessibleDescription(keyinputtext::shown(kStatusLineDescription));
    setControlHelp(
        *m_keyField, port,
        {keyinputtext::shown(kKeyFieldName), keyinputtext::shown(kKeyFieldHint), keyinputtext::shown(kKeyFieldHelp)});
    setControlHelp(*m_loadButton, port,
                   {keyinputtext::shown(kLoadCaption), keyinputtext::shown(kLoadHint), keyinputtext::shown(kLoadHelp)});
    setControlHelp(
        *m_clearButton, port,
        {keyinputtext::shown(kClearCaption), keyinputtext::shown(kClearHint), keyinputtext::shown(kClearHelp)});
    setControlHelp(*m_zoomButton, port,
                   {keyinputtext::shown(kZoomCaption), keyinputtext::shown(kZoomHint), keyinputtext::shown(kZoomHelp)});
    // The two radio buttons share one hint and one help text, but each keeps its own caption as
    // its name.
    for (QRadioButton* button : {m_zoomVertical, m_zoomHorizontal})
        setControlHelp(
            *button, port,
            {button->text(), keyinputtext::shown(kZoomOrientationHint), keyinputtext::shown(kZoomOrientationHelp)});
    setControlHelp(
        *m_showKey, port,
        {keyinputtext::shown(kShowKeyCaption), keyinputtext::shown(kShowKeyHint), keyinputtext::shown(kShowKeyHelp)});
    // The Cancel help depends on the verification label; it is answered in eventFilter.
    setControlHelp(*m_cancelButton, port, {keyinputtext::shown(kCancelCaption), keyinputtext::shown(kCancelHint), {}});
    // The description starts as the decryption text, and setVerification switches it.
    m_cancelButton->setAccessibleDescription(keyinputtext::shown(kCancelDecryptionHelp));
    setControlHelp(
        *m_nextKeyButton, port,
        {keyinputtext::shown(kNextKeyCaption), keyinputtext::shown(kNextKeyHint), keyinputtext::shown(kNextKeyHelp)});
    setControlHelp(
        *m_finishButton, port,
        {keyinputtext::shown(kFinishCaption), keyinputtext::shown(kFinishHint), keyinputtext::shown(kFinishHelp)});
    setControlHelp(*m_openForUpdateButton, port,
                   {keyinputtext::shown(kOpenForUpdateCaption), keyinputtext::shown(kOpenForUpdateHint),
                    keyinputtext::shown(kOpenForUpdateHelp)});
    setControlHelp(*m_openForDecryptionButton, port,
                   {keyinputtext::shown(kOpenForDecryptionCaption), keyinputtext::shown(kOpenForDecryptionHint),
                    keyinputtext::shown(kOpenForDecryptionHelp)});
}

void KeyInputWindow::connectControls()
{
    // textEdited fires only for the person's edits, not for setText. Because of that, the field
    // refills in emptyKeyField and showKeyToggled never feed back into takeTypedKey.
    connect(m_keyField, &QLineEdit::textEdited, this, [this] { takeTypedKey(); });
    connect(m_loadButton, &QPushButton::clicked, this, &KeyInputWindow::loadKey);
    connect(m_clearButton, &QPushButton::clicked, this, &KeyInputWindow::clearKey);
    connect(m_zoomButton, &QPushButton::clicked, this, &KeyInputWindow::zoomKey);
    connect(m_showKey, &QCheckBox::toggled, this, [this](bool shown) { showKeyToggled(shown); });
    // reject goes through done, so cancelling wipes the same state as accepting.
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_nextKeyButton, &QPushButton::clicked, this, &KeyInputWindow::nextKey);
    connect(m_finishButton, &QPushButton::clicked, this, &KeyInputWindow::finish);
    connect(m_openForUpdateButton, &QPushButton::clicked, this, &KeyInputWindow::openForUpdate);
    connect(m_openForDecryptionButton, &QPushButton::clicked, this, &KeyInputWindow::openForDecryption);
    // The window's keys work wherever the focus is; buttons and the field would take them.
    installEventFilter(this);
    // The filter is installed here, at the end of construction, so it covers every control built
    // in buildLayout.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

void KeyInputWindow::setVerification(bool verification)
{
    m_verification = verification;
    setWindowTitle(keyinputtext::shown(verification ? kVerificationTitle : kTitle));
    m_verificationLabel->setVisible(verification);
    // This description is also what a context menu request on Cancel shows, so it must follow the
    // verification state.
    m_cancelButton->setAccessibleDescription(
        keyinputtext::shown(verification ? kCancelVerificationHelp : kCancelDecryptionHelp));
}

void KeyInputWindow::setLoadDialogStart(const QString& folder, const QString& proposedName)
{
    m_loadFolder = folder;
    m_loadProposedName = proposedName;
}

bool KeyInputWindow::collectKeys()
{
    startEntry();
    return exec() == QDialog::Accepted;
}

void KeyInputWindow::startEntry()
{
    // std::exchange reads the mark and clears it, so the mark lasts for one showing. For example,
    // after setArchiveMark(false) this showing hides Finish and Open for update, then
    // m_updateOffered returns to true for the next mark.
    const bool archive = std::exchange(m_archiveMark, false);
    m_finishButton->setVisible(!archive);
    m_openForUpdateButton->setVisible(archive && std::exchange(m_updateOffered, true));
    m_openForDecryptionButton->setVisible(archive);
    // The workspace's entry begins before the field is emptied and the key number is read, so both
    // reflect the new entry.
    m_workspace.beginKeyEntry();
    emptyKeyField();
    showKeyNumber();
    m_keyField->setFocus(Qt::OtherFocusReason);
}

void KeyInputWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    sizeOnFirstShowing();
    // The key field gets focus again here because showing the dialog can move the focus to another
    // control.
    m_keyField->setFocus(Qt::OtherFocusReason);
}

void KeyInputWindow::sizeOnFirstShowing()
{
    if (m_sized)
        return;
    m_sized = true;
    const QRect work = workAreaOf(*this);
    const QSize frame = frameSizeOf(*this);
    // The size hint is limited to the work area less the frame. For example, a hint of 900x300 in
    // an 800x600 work area with a 16x40 frame gives 784x300.
    const QSize fitting = sizeHint().boundedTo(work.size() - frame);
    resize(fitting);
    // The content fits this size; a larger window would only show empty space.
    setMaximumSize(fitting);
    centreInWorkArea(*this);
}

QPushButton* KeyInputWindow::acceptingButton() const
{
    // isVisibleTo(this) checks the button against this window rather than the screen, so the
    // choice is right even while the window is hidden. Finish and Open for decryption are never
    // shown together.
    return m_finishButton->isVisibleTo(this) ? m_finishButton : m_openForDecryptionButton;
}

void KeyInputWindow::showStatus(const std::string& text)
{
    m_statusLine->setText(QString::fromStdString(text));
}

void KeyInputWindow::showKeyNumber()
{
    showStatus(keytext::keyNumberStatus(m_workspace.keys().KeyNumber()));
}

void KeyInputWindow::emptyKeyField()
{
    // setText, unlike clear, also drops the field's undo history, which would hold the key.
    m_keyField->setText(QString());
}

void KeyInputWindow::takeTypedKey()
{
    // Only the person's typing in the field is the key (the window's focus, active or not).
    if (focusWidget() != m_keyField)
        return;
    // The whole field text, as UTF-8 bytes, goes to the workspace on each edit, not just the
    // character that changed.
    QByteArray typed = m_keyField->text().toUtf8();
    m_workspace.takeTypedKey(std::span<char>(typed.data(), static_cast<std::size_t>(typed.size())));
    showKeyNumber();
}

void KeyInputWindow::showKeyToggled(bool shown)
{
    // Setting the text with setText does not emit textEdited, so refilling the field does not hand
    // the key to the workspace a second time.
    m_keyField->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    // Hiding the key empties the field; the key set keeps the key until the field is edited.
    if (shown)
        m_keyField->setText(fromBytes(m_workspace.typedKey()));
    else
        emptyKeyField();
}

void KeyInputWindow::loadKey()
{
    if (!memoryTest())
        return;
    // Nothing changes when the dialog is cancelled or returns an empty name. Neither the folder
    // nor the typed key is touched.
    const std::optional<ChosenKeyFile> chosen = m_chooseKeyFile(this, m_loadFolder, m_loadProposedName);
    if (!chosen.has_value() || chosen->name.isEmpty())
        return;
    // The folder is remembered as soon as a file is chosen, even if the load then fails.
    m_loadFolder = QFileInfo(chosen->name).absolutePath();
    std::string name = chosen->name.toStdString();
    if (chosen->textFilter)
        name = withTextExtension(name);

    // The key number is read before loading, so every progress message names the key being loaded.
    const std::uint32_t number = m_workspace.keys().KeyNumber();
    SecureBytes buffer(kKeyTextMaximum);
    // The key text is read into a SecureBytes buffer of the fixed maximum size, and the span views
    // its bytes as chars.
    const std::span<char, kKeyTextMaximum> keyText(reinterpret_cast<char*>(buffer.data()), kKeyTextMaximum);
    KeyLoadResult loaded =
        loadKeyFile(name, keyText, m_context.port(), [this, number](KeyLoadStep step, unsigned file) {
            showStatus(keyLoadStatusText(step, number, file));
        });
    // The file name is wiped along with the path the loader reports, whether or not the load
    // succeeded.
    WipeString(name);
    WipeString(loaded.loadedFrom);
    emptyKeyField();
    if (!loaded.loaded) {
        // A failed load also clears the workspace's typed key, so any key typed before the load is
        // gone.
        m_workspace.clearTypedKey();
        showStatus(keyLoadStatusText(KeyLoadStep::Failed, number, 0));
        return;
    }
    m_workspace.setTypedKey(std::string_view(keyText.data(), loaded.keyTextLength));
    showStatus(keyLoadStatusText(KeyLoadStep::Loaded, number, 0));
    // The field shows the loaded key only when Show key is checked; otherwise it stays empty while
    // the workspace holds the key.
    if (m_showKey->isChecked())
        m_keyField->setText(fromBytes(m_workspace.typedKey()));
    // The focus moves to the accepting button, so a following Enter accepts the keys.
    acceptingButton()->setFocus(Qt::OtherFocusReason);
}

void KeyInputWindow::clearKey()
{
    emptyKeyField();
    m_workspace.clearTypedKey();
    showKeyNumber();
    m_keyField->setFocus(Qt::OtherFocusReason);
}

void KeyInputWindow::nextKey()
{
    if (!memoryTest())
        return;
    // After the key set moves on, the field is emptied and the key set's current number is shown.
    m_workspace.keys().nextInputKey();
    emptyKeyField();
    showKeyNumber();
    m_keyField->setFocus(Qt::OtherFocusReason);
}

void KeyInputWindow::zoomKey()
{
    if (!memoryTest())
        return;
    // The zoom shows the workspace's typed key, not the field text, so it also works after a load
    // with Show key unchecked, when the field is empty.
    m_showZoom(this, m_workspace.typedKey(), m_zoomHorizontal->isChecked());
}

void KeyInputWindow::finish()
{
    // No mode is passed, so m_openMode keeps its current value.
    accept(std::nullopt);
}

void KeyInputWindow::openForDecryption()
{
    accept(ArchiveOpenMode::Decryption);
}

void KeyInputWindow::openForUpdate()
{
    accept(ArchiveOpenMode::Update);
}

void KeyInputWindow::accept(std::optional<ArchiveOpenMode> mode)
{
    if (!memoryTest())
        return;
    if (mode.has_value())
        m_openMode = *mode;
    // The input keys are accepted into the key set before QDialog::accept, which calls done and
    // ends the workspace's key entry.
    m_workspace.keys().acceptInputKeys();
    QDialog::accept();
}

void KeyInputWindow::done(int result)
{
    // However the window closes, nothing of the key stays in the field, the key set's
    // scratch space or the cipher; the accumulator survives only an accepted entry.
    emptyKeyField();
    m_workspace.endKeyEntry(KeyWindow::InputWindow);
    // Every close passes through done: accept, reject, Esc and closing the window.
    QDialog::done(result);
}

bool KeyInputWindow::memoryTest()
{
    // A false result stops the command before it does anything.
    return MemoryAvailable(m_context.port(), shownString(kShellContext, kCommandOutOfMemory));
}

bool KeyInputWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The Cancel button's help depends on the verification state, so a context menu request there
    // shows its current accessible description.
    if (event->type() == QEvent::ContextMenu && watched == m_cancelButton) {
        m_context.port().ShowInformation(m_cancelButton->accessibleDescription().toStdString());
        return true;
    }
    if (event->type() == QEvent::KeyPress && handleWindowKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool KeyInputWindow::handleWindowKey(QObject* watched, QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = commandModifiers(event);
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (modifiers == Qt::NoModifier) {
            // Enter on a button presses that button, as everywhere in the program.
            if (qobject_cast<QPushButton*>(watched) != nullptr)
                return false;
            // click() goes through the clicked signal, so Enter reaches finish or
            // openForDecryption the same way a mouse click does.
            acceptingButton()->click();
            return true;
        }
        if (modifiers == Qt::ShiftModifier) {
            // Shift+Enter is consumed even when update is not offered, so it never reaches the
            // focused control.
            if (m_openForUpdateButton->isVisibleTo(this))
                openForUpdate();
            return true;
        }
        if (modifiers == Qt::ControlModifier) {
            nextKey();
            return true;
        }
        return false;
    case Qt::Key_Escape:
        if (modifiers == Qt::NoModifier) {
            reject();
            return true;
        }
        if (modifiers == Qt::ShiftModifier) {
            clearKey();
            return true;
        }
        return false;
    // Insert loads a key whatever modifiers are held.
    case Qt::Key_Insert:
        loadKey();
        return true;
    case Qt::Key_Space:
        // The space of Ctrl+Space is taken here, so it never reaches the key field.
        if (modifiers == Qt::ControlModifier) {
            zoomKey();
            return true;
        }
        return false;
    default:
        break;
    }
    // The focus moves to the key field, and a copy of the key press is sent there, so the first
    // character typed elsewhere is not lost. The original event is then stopped.
    if (watched != m_keyField && movesFocusToKeyField(event)) {
        m_keyField->setFocus(Qt::ShortcutFocusReason);
        QKeyEvent typed(event->type(), event->key(), event->modifiers(), event->text(), event->isAutoRepeat(),
                        static_cast<ushort>(event->count()));
        QCoreApplication::sendEvent(m_keyField, &typed);
        return true;
    }
    return false;
}

} // namespace zorv
