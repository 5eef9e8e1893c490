/*
 * Shows a modal dialog that asks where Decrypt writes its files. The choices are the files'
 * original places, a typed or picked folder, or no writing at all (only checking), plus a checkbox
 * for umask permissions. The constructor builds the widgets, attaches help texts, wires the
 * signals and installs the dialog as event filter on every child, so handleKey sees each key press
 * whatever has focus. The choice lives in m_mode and m_folder rather than in the widgets: radio
 * toggles and field edits write into them, and showMode copies them back under the m_showing
 * guard. Callers run showModal for each opening and read mode(), folder() and access() once it
 * returns true.
 */
#include "ui/archive/DecryptLocationWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "interaction/Interaction.h"
#include "ui/WindowPlacement.h"
#include "ui/shell/ControlHelp.h"
#include "ui/shell/DialogKeys.h"
#include "ui/shell/ShellTexts.h"
#include "ui/shell/StatusLine.h"

namespace zorv {

namespace {

// Each caption is only marked here for translation extraction; latin translates it when used, in
// the "DecryptLocationWindow" context, which must match the context given to QT_TRANSLATE_NOOP or
// no translation is found.
const char* const kCaption = QT_TRANSLATE_NOOP("DecryptLocationWindow", " Choose location for decrypted files");
const char* const kOriginalCaption = QT_TRANSLATE_NOOP("DecryptLocationWindow", "Decrypt to original location");
const char* const kChosenCaption = QT_TRANSLATE_NOOP("DecryptLocationWindow", "Decrypt to chosen location:");
const char* const kVerifyCaption = QT_TRANSLATE_NOOP("DecryptLocationWindow", "Check whether files decrypt correctly");
const char* const kUmaskCaption =
    QT_TRANSLATE_NOOP("DecryptLocationWindow", "Give decrypted files the permissions of the umask [Cu]");
const char* const kChooseCaption = QT_TRANSLATE_NOOP("DecryptLocationWindow", "Choose location [Ins]");
const char* const kClearCaption = QT_TRANSLATE_NOOP("DecryptLocationWindow", "Clear [S Esc]");
const char* const kAcceptCaption = QT_TRANSLATE_NOOP("DecryptLocationWindow", "OK [C Ent]");
const char* const kCancelCaption = QT_TRANSLATE_NOOP("DecryptLocationWindow", "Cancel [Esc]");
const char* const kPickerTitle = QT_TRANSLATE_NOOP("DecryptLocationWindow", "Choose location for decrypted files...");
// Shown by tryAccept when the chosen-location mode is selected but m_folder is empty.
const char* const kNoLocationMessage =
    QT_TRANSLATE_NOOP("DecryptLocationWindow", "Choose location for decrypted files - use \"Choose location\" button");

// Looks up the translation of a marked caption at run time; a text with no translation comes back
// unchanged, so untranslated builds still show the English caption.
QString latin(const char* text)
{
    return QCoreApplication::translate("DecryptLocationWindow", text);
}

// Clears KeypadModifier so that a key from the numeric keypad compares like the main key; for
// example, Ctrl with keypad Enter yields just ControlModifier.
Qt::KeyboardModifiers withoutKeypad(const QKeyEvent* event)
{
    return event->modifiers() & ~Qt::KeypadModifier;
}

// Key_Return is the main Enter key and Key_Enter the keypad one; both count as Enter here.
bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

// m_port is kept by reference for help texts and message boxes, so the Interaction must outlive
// the window.
DecryptLocationWindow::DecryptLocationWindow(Interaction& port, QWidget* parent) : QDialog(parent), m_port(port)
{
    setModal(true);
    setWindowTitle(latin(kCaption));
    // The default picker is the standard folder dialog; setFolderPicker can replace it, and
    // chooseLocation calls whichever one is set.
    m_folderPicker = [](QWidget* owner, const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(owner, title, start);
    };
    buildLayout();
    pressOnlyFocusedButtonOnEnter(*this);
    describeControls();
    connectControls();
    // This runs after buildLayout because it only reaches children that already exist; a widget
    // added later would bypass handleKey.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

// The three radio buttons share this dialog as parent, so Qt makes them mutually exclusive. The
// folder row is indented by 20 pixels so it reads as belonging to the chosen-location button above
// it.
void DecryptLocationWindow::buildLayout()
{
    m_originalChoice = new QRadioButton(latin(kOriginalCaption), this);
    m_chosenChoice = new QRadioButton(latin(kChosenCaption), this);
    m_verifyChoice = new QRadioButton(latin(kVerifyCaption), this);
    m_umaskChoice = new QCheckBox(latin(kUmaskCaption), this);
    m_folderField = new QLineEdit(this);
    m_chooseButton = new QPushButton(latin(kChooseCaption), this);
    m_clearButton = new QPushButton(latin(kClearCaption), this);
    auto* folderRow = new QHBoxLayout;
    folderRow->addSpacing(20);
    folderRow->addWidget(m_folderField, 1);
    folderRow->addWidget(m_chooseButton);
    folderRow->addWidget(m_clearButton);

    m_acceptButton = new QPushButton(latin(kAcceptCaption), this);
    m_cancelButton = new QPushButton(latin(kCancelCaption), this);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch();
    buttonRow->addWidget(m_acceptButton);
    buttonRow->addWidget(m_cancelButton);

    m_statusLine = makeStatusLine(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_originalChoice);
    layout->addWidget(m_chosenChoice);
    layout->addLayout(folderRow);
    layout->addWidget(m_verifyChoice);
    layout->addSpacing(8);
    layout->addWidget(m_umaskChoice);
    layout->addStretch();
    layout->addLayout(buttonRow);
    layout->addWidget(m_statusLine);
}

void DecryptLocationWindow::describeControls()
{
    // Every control gets a name, a key hint and a help text. The radio buttons and the field get
    // an empty hint because no key of their own selects them.
    setControlHelp(
        *m_originalChoice, m_port,
        {latin(kOriginalCaption), QString(),
         QCoreApplication::translate("DecryptLocationWindow",
                                     "Decrypted folders and files are written where they were when the archive was "
                                     "created.")});
    setControlHelp(
        *m_chosenChoice, m_port,
        {latin(kChosenCaption), QString(),
         QCoreApplication::translate("DecryptLocationWindow",
                                     "Decrypted folders and files are written below the folder given in the field; "
                                     "each folder or file chosen at encryption keeps its name and everything inside it "
                                     "keeps its structure. A folder that does not exist yet is created.")});
    setControlHelp(
        *m_folderField, m_port,
        {latin(kChosenCaption), QString(),
         QCoreApplication::translate("DecryptLocationWindow",
                                     "The folder the decrypted files go to. Type its full path, or use \"Choose "
                                     "location\". Enter decrypts.")});
    setControlHelp(*m_verifyChoice, m_port,
                   {latin(kVerifyCaption), QString(),
                    QCoreApplication::translate(
                        "DecryptLocationWindow",
                        "Every marked file is decrypted and checked, and nothing is written to the disk.")});
    setControlHelp(
        *m_umaskChoice, m_port,
        {latin(kUmaskCaption), QCoreApplication::translate("DecryptLocationWindow", "Ctrl + U"),
         QCoreApplication::translate("DecryptLocationWindow",
                                     "Unchecked, decrypted files and folders are made for you alone (0600 and 0700): "
                                     "the archive keeps no permissions, and its content was secret. Checked, they get "
                                     "what your umask allows, as most programs give (0644 and 0755 with umask 022). "
                                     "Execute permission is never given, and read-only files stay read-only.")});
    setControlHelp(*m_chooseButton, m_port,
                   {latin(kChooseCaption), QCoreApplication::translate("DecryptLocationWindow", "Ins"),
                    QCoreApplication::translate(
                        "DecryptLocationWindow",
                        "Opens a folder browser in which you choose the folder for the decrypted files.")});
    setControlHelp(*m_clearButton, m_port,
                   {latin(kClearCaption), QCoreApplication::translate("DecryptLocationWindow", "Shift + Esc"),
                    QCoreApplication::translate("DecryptLocationWindow",
                                                "Empties the folder field and forgets the chosen folder.")});
    setControlHelp(
        *m_acceptButton, m_port,
        {latin(kAcceptCaption), QCoreApplication::translate("DecryptLocationWindow", "Ctrl + Enter"),
         QCoreApplication::translate("DecryptLocationWindow", "Accepts the location. Decryption will proceed.")});
    setControlHelp(
        *m_cancelButton, m_port,
        {latin(kCancelCaption), QCoreApplication::translate("DecryptLocationWindow", "Esc"),
         QCoreApplication::translate("DecryptLocationWindow", "Closes this window. Decryption will not proceed.")});
}

void DecryptLocationWindow::connectControls()
{
    // Each handler only acts when its button turns on, because the off toggle of the other button
    // carries no new choice. The m_showing check keeps the setChecked calls made by showMode from
    // rewriting m_mode while the window is only displaying it.
    connect(m_originalChoice, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_showing)
            m_mode = ExtractionMode::OriginalLocation;
    });
    connect(m_chosenChoice, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_showing)
            m_mode = ExtractionMode::ChosenLocation;
    });
    connect(m_verifyChoice, &QRadioButton::toggled, this, [this](bool on) {
        if (on && !m_showing)
            m_mode = ExtractionMode::VerifyOnly;
    });
    // textEdited fires only for the person's own edits, not for setText or clear, so showMode and
    // clearLocation do not come through here. Checking the chosen radio then sets m_mode to
    // ChosenLocation through its toggle handler.
    connect(m_folderField, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_folder = text.toStdString();
        m_chosenChoice->setChecked(true);
    });
    connect(m_chooseButton, &QPushButton::clicked, this, &DecryptLocationWindow::chooseLocation);
    connect(m_clearButton, &QPushButton::clicked, this, &DecryptLocationWindow::clearLocation);
    connect(m_acceptButton, &QPushButton::clicked, this, &DecryptLocationWindow::tryAccept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Restores the kept state into the widgets before exec, so each opening shows the last choice and
// folder.
bool DecryptLocationWindow::showModal()
{
    // Checking only is a choice for one run; the next Decrypt means to write again.
    if (m_mode == ExtractionMode::VerifyOnly)
        m_mode = ExtractionMode::OriginalLocation;
    // After the VerifyOnly reset, m_mode is either OriginalLocation or ChosenLocation. Focus goes
    // to the field in the chosen mode and to the original-location button otherwise.
    showMode();
    (m_mode == ExtractionMode::ChosenLocation ? static_cast<QWidget*>(m_folderField) : m_originalChoice)
        ->setFocus(Qt::OtherFocusReason);
    return exec() == QDialog::Accepted;
}

// Sets m_showing for the duration so the toggle handlers ignore these updates. In any mode other
// than ChosenLocation the field is emptied while m_folder is kept, so the folder shows up again
// when that mode is restored.
void DecryptLocationWindow::showMode()
{
    m_showing = true;
    m_originalChoice->setChecked(m_mode == ExtractionMode::OriginalLocation);
    m_chosenChoice->setChecked(m_mode == ExtractionMode::ChosenLocation);
    m_verifyChoice->setChecked(m_mode == ExtractionMode::VerifyOnly);
    m_folderField->setText(m_mode == ExtractionMode::ChosenLocation ? QString::fromStdString(m_folder) : QString());
    m_showing = false;
}

// Reads the checkbox directly; showModal never resets it, so the permission choice carries over
// between openings.
NewFileAccess DecryptLocationWindow::access() const
{
    return m_umaskChoice->isChecked() ? NewFileAccess::Umask : NewFileAccess::OwnerOnly;
}

// Starts the picker at the current folder. A cancelled picker returns an empty string and leaves
// folder and mode untouched. Otherwise the folder is stored, the mode switches to ChosenLocation,
// and showMode redraws the radios and the field.
void DecryptLocationWindow::chooseLocation()
{
    const QString start = m_folder.empty() ? QString() : QString::fromStdString(m_folder);
    const QString chosen = m_folderPicker(this, latin(kPickerTitle), start);
    if (chosen.isEmpty())
        return;
    m_folder = chosen.toStdString();
    m_mode = ExtractionMode::ChosenLocation;
    showMode();
}

// Leaves m_mode as it is. If ChosenLocation stays selected, tryAccept then refuses until a folder
// is typed or picked. clear() does not emit textEdited, so the mode handlers are not triggered.
void DecryptLocationWindow::clearLocation()
{
    m_folder.clear();
    m_folderField->clear();
}

// The only check is an empty folder in ChosenLocation mode. The other modes accept even when
// m_folder is empty, and whether the folder exists is not examined here.
void DecryptLocationWindow::tryAccept()
{
    if (m_mode == ExtractionMode::ChosenLocation && m_folder.empty()) {
        m_port.ShowMessageBox(latin(kNoLocationMessage).toStdString(), kButtonOk, MessageKind::Caution);
        m_folderField->setFocus(Qt::OtherFocusReason);
        return;
    }
    accept();
}

bool DecryptLocationWindow::handleKey(QObject* watched, QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = withoutKeypad(event);
    // Plain Enter accepts only from the folder field; elsewhere it is not consumed and reaches the
    // focused control. Enter with Shift, Ctrl or both accepts from any control. For example,
    // Ctrl+Shift+Enter on a radio button leaves no other modifier and accepts, while Alt+Enter
    // leaves Alt set and falls through.
    if (isEnter(event) &&
        (modifiers == Qt::NoModifier ? watched == m_folderField
                                     : (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)) == 0)) {
        tryAccept();
        return true;
    }
    // Only Shift+Esc is taken. Plain Esc is not handled here, so it reaches QDialog, which rejects
    // the dialog.
    if (event->key() == Qt::Key_Escape && modifiers == Qt::ShiftModifier) {
        clearLocation();
        return true;
    }
    // Insert opens the picker from any control, matching the "Choose location" button.
    if (event->key() == Qt::Key_Insert && modifiers == Qt::NoModifier) {
        chooseLocation();
        return true;
    }
    // Ctrl+U flips the umask checkbox wherever the focus is.
    if (event->key() == Qt::Key_U && modifiers == Qt::ControlModifier) {
        m_umaskChoice->toggle();
        return true;
    }
    // Typing anywhere writes into the folder field: digits, letters and the signs after them,
    // and the slash every full path here begins with.
    const bool typed =
        event->key() == Qt::Key_Slash || (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_AsciiTilde);
    // A copy of the event is sent, and the original is swallowed by returning true so the radio or
    // button never sees the key. The copy passes through this filter again with watched equal to
    // m_folderField, so it is not forwarded a second time. Because the field receives it as a real
    // key, textEdited fires and the mode turns to ChosenLocation. Keys held with Shift, such as
    // capitals, are left to the focused control.
    if (watched != m_folderField && modifiers == Qt::NoModifier && typed) {
        m_folderField->setFocus(Qt::OtherFocusReason);
        QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
        QApplication::sendEvent(m_folderField, &copy);
        return true;
    }
    return false;
}

// Only key presses are examined. A key that handleKey consumes returns true and goes no further;
// all other events follow QDialog's usual handling.
bool DecryptLocationWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && handleKey(watched, static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Resizes on every showing, to the size hint widened to at least two fifths of the work area and
// capped at the work area. For example, with a 1920-pixel-wide work area and a 500-pixel hint, the
// window becomes 768 pixels wide and keeps its hinted height.
void DecryptLocationWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QRect work = workAreaOf(*this);
    resize(sizeHint().expandedTo(QSize(work.width() * 2 / 5, 0)).boundedTo(work.size()));
    centreInWorkArea(*this);
}

} // namespace zorv
