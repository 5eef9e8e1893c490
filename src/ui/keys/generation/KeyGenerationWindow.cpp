/*
 * Builds and drives the modal window of the key generation module. The constructor lays out the
 * key field, the vector row, the two tabs and the side buttons, gives each control its accessible
 * text, wires every command, and then shows the module's state. KeyModule makes the decisions: the
 * window calls it and redraws everything through showState, which the module also calls back
 * through its state listener. run opens the module for a purpose and blocks in exec until done
 * closes it, then reports whether the result was Ok. The window is sized and centred only the
 * first time it is shown.
 */
#include "ui/keys/generation/KeyGenerationWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "keys/KeySet.h"
#include "operations/ApplicationContext.h"
#include "ui/DisplayText.h"
#include "ui/WindowPlacement.h"
#include "ui/keys/KeyTextValidator.h"
#include "ui/keys/KeyZoomWindow.h"
#include "ui/keys/generation/KeyCapturePanel.h"
#include "ui/keys/generation/KeyGenerationControls.h"
#include "ui/keys/generation/KeyGenerationTab.h"
#include "ui/keys/generation/KeyGenerationTexts.h"
#include "ui/keys/generation/SaveKeyTab.h"
#include "ui/shell/DialogKeys.h"
#include "ui/shell/StatusLine.h"

namespace zorv {

namespace {

using namespace keygentext;
using namespace keygen;

// Both indices follow the order of the addTab calls in buildLayout, so reordering the tabs means
// changing them too.
constexpr int kGenerationTabIndex = 0;
constexpr int kSaveTabIndex = 1;
// Room for the longest key text of 155 characters without much scrolling.
constexpr int kKeyFieldCharacters = 70;

// A button whose caption changes with the module's state: its name, hint and help follow.
void showAs(QPushButton& button, const ControlText& text)
{
    // The caption serves as both the visible text and the accessible name, so a screen reader
    // hears the new label when the caption swaps, for example between generating a key and
    // cancelling input.
    button.setText(latin(text.caption));
    button.setAccessibleName(latin(text.caption));
    button.setToolTip(latin(text.hint));
    button.setAccessibleDescription(latin(text.help));
}

} // namespace

// Members are built in declaration order, so m_clock copies clock before m_module takes it by
// move. The printing lambda holds the context by reference and reads the default folder each time
// it is called, not once here.
KeyGenerationWindow::KeyGenerationWindow(ApplicationContext& context, QWidget* parent, KeyModule::ClockSource clock)
    : QDialog(parent), m_context(context), m_clock(clock), m_module(context.keys(), context.port(), std::move(clock)),
      m_printing(context.port(), [&context] { return fromBytes(context.defaultFolder()); }),
      m_chooseKeyFile(chooseKeyFileToOpen), m_chooseSaveFile(chooseKeyFileToSave)
{
    setModal(true);
    setWindowTitle(latin(kTitle));
    // The default zoom shower builds a KeyZoomWindow on the stack for each call; setZoomShower can
    // replace it.
    m_showZoom = [](QWidget* owner, std::string_view keyText, bool horizontal) {
        KeyZoomWindow zoom(owner);
        zoom.showKey(keyText, horizontal);
    };
    // The widgets must exist before the listener is set, because showState dereferences every
    // control pointer and the module may call it at any later change. connectControls also
    // installs the event filter only on the children that exist at that moment.
    buildLayout();
    m_module.setStateListener([this] { showState(); });
    pressOnlyFocusedButtonOnEnter(*this);
    describeControls();
    connectControls();
    showState();
    showSaveOptions();
}

KeyGenerationWindow::~KeyGenerationWindow()
{
    // QWidget's destructor deletes the children, and a child giving up the focus then would
    // call back into a window that is no longer a KeyGenerationWindow.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void KeyGenerationWindow::buildLayout()
{
    Interaction& port = m_context.port();
    m_statusLine = new QLabel(this);
    m_statusLine->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    m_keyField = new QLineEdit(this);
    // Hidden by default; showKeyField switches the echo mode whenever the state is shown.
    m_keyField->setEchoMode(QLineEdit::Password);
    // One "*" per character, whatever the style would draw for hidden text.
    m_keyField->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
    // The length cap and the validator both bound typed text to KeySet's maximum key text length.
    m_keyField->setMaxLength(static_cast<int>(KeySet::kMaxKeyTextLength));
    m_keyField->setValidator(new KeyTextLengthValidator(m_keyField));
    m_keyField->setContextMenuPolicy(Qt::NoContextMenu);
    // Read-only until the module allows editing; showKeyField clears this flag only when
    // keyFieldEditable is true.
    m_keyField->setReadOnly(true);
    m_keyField->setMinimumWidth(m_keyField->fontMetrics().horizontalAdvance(QString(kKeyFieldCharacters, u'x')));

    auto* vectorTitle = new QLabel(latin(kVectorTitle), this);
    m_vectorField = new QLineEdit(this);
    m_vectorField->setReadOnly(true);
    // The width is measured from 47 wide glyphs plus a fixed margin, so the hex vector is not
    // clipped.
    m_vectorField->setMinimumWidth(m_vectorField->fontMetrics().horizontalAdvance(QString(47, u'D')) + 12);
    vectorTitle->setBuddy(m_vectorField);
    m_vectorTime = new QLabel(this);
    m_generateVector = button(this, port, kGenerateVector);
    auto* vectorRow = new QHBoxLayout;
    vectorRow->addWidget(m_vectorField);
    vectorRow->addWidget(m_vectorTime);
    vectorRow->addStretch();
    vectorRow->addWidget(m_generateVector);

    m_tabs = new QTabWidget(this);
    // The tabs are added in the order the index constants assume: generation at 0, saving at 1.
    m_generationTab = new KeyGenerationTab(port, m_tabs);
    m_saveTab = new SaveKeyTab(port, m_tabs);
    m_tabs->addTab(m_generationTab, latin(kGenerationTab));
    m_tabs->addTab(m_saveTab, latin(kSaveTab));

    m_timeToBreak = new QPlainTextEdit(this);
    m_timeToBreak->setReadOnly(true);
    m_timeToBreak->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_timeToBreak->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_timeToBreak->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QFontMetrics metrics = m_timeToBreak->fontMetrics();
    // With both scroll bars off, the panel must show every line at once. The height allows one
    // line per entry of a default-made TimeToBreakPanel, and the width fits the longest sample
    // text plus padding.
    m_timeToBreak->setFixedSize(metrics.horizontalAdvance(QStringLiteral("about 10^155 years")) + 24,
                                metrics.lineSpacing() * static_cast<int>(TimeToBreakPanel().size()) + 16);
    m_cancel = button(this, port, kCancel);
    m_reset = button(this, port, kReset);
    m_finish = button(this, port, kFinish);
    auto* side = new QVBoxLayout;
    side->addWidget(m_timeToBreak);
    side->addStretch();
    // The stretch above these three buttons pushes them to the bottom of the side column.
    for (QPushButton* ending : {m_cancel, m_reset, m_finish})
        side->addWidget(ending);

    auto* middle = new QHBoxLayout;
    middle->addWidget(m_tabs, 1);
    middle->addLayout(side);

    m_statusBar = makeStatusLine(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_statusLine);
    layout->addWidget(m_keyField);
    layout->addWidget(vectorTitle);
    layout->addLayout(vectorRow);
    // Only the middle row stretches, so any extra height goes to the tabs and not to the status or
    // key rows.
    layout->addLayout(middle, 1);
    layout->addWidget(m_statusBar);
}

void KeyGenerationWindow::describeControls()
{
    Interaction& port = m_context.port();
    describe(*m_statusLine, port, kStatusLine);
    describe(*m_keyField, port, kKeyField);
    describe(*m_vectorField, port, kVectorField);
    describe(*m_vectorTime, port, kVectorTime);
    describe(*m_timeToBreak, port, kTimeToBreak);
    // The tab widget and its tab bar get the same translated name, so either one announces itself
    // the same way.
    for (QWidget* tabs : {static_cast<QWidget*>(m_tabs), static_cast<QWidget*>(m_tabs->tabBar())})
        tabs->setAccessibleName(QCoreApplication::translate("KeyGenerationWindow", "Key generation module tabs"));
}

void KeyGenerationWindow::connectControls()
{
    KeyGenerationTab& generation = *m_generationTab;
    SaveKeyTab& saving = *m_saveTab;
    connect(m_generateVector, &QPushButton::clicked, this, &KeyGenerationWindow::makeVector);
    connect(m_cancel, &QPushButton::clicked, this, &KeyGenerationWindow::cancelModule);
    connect(m_reset, &QPushButton::clicked, this, &KeyGenerationWindow::resetModule);
    connect(m_finish, &QPushButton::clicked, this, &KeyGenerationWindow::finish);

    connect(generation.keySize, &QLineEdit::editingFinished, this, [this] { takeKeySize(); });
    connect(generation.keySizeUp, &QToolButton::clicked, this, [this] { stepKeySize(1); });
    connect(generation.keySizeDown, &QToolButton::clicked, this, [this] { stepKeySize(-1); });
    // Resetting the key size is followed by an explicit showState, so the size field and bit label
    // refresh right away.
    connect(generation.defaultSize, &QPushButton::clicked, this, [this] {
        m_module.setDefaultKeySize();
        showState();
    });
    for (QCheckBox* set : {generation.digits, generation.lowerLetters, generation.upperLetters})
        connect(set, &QCheckBox::clicked, this, [this] { characterSetClicked(); });
    // This connection is application-wide, which is why the destructor removes it before the
    // children are deleted.
    connect(qApp, &QApplication::focusChanged, this, &KeyGenerationWindow::focusChanged);
    connect(generation.showKey, &QCheckBox::toggled, this, [this] { showKeyToggled(); });
    connect(generation.enterTwice, &QCheckBox::clicked, this, &KeyGenerationWindow::enterTwiceToggled);
    connect(generation.generateKey, &QPushButton::clicked, this, &KeyGenerationWindow::generateKey);
    connect(generation.enterKey, &QPushButton::clicked, this, &KeyGenerationWindow::enterKey);
    connect(generation.loadKey, &QPushButton::clicked, this, &KeyGenerationWindow::loadKey);
    connect(generation.capture->area(), &KeyCaptureArea::moved, this, &KeyGenerationWindow::mouseMoved);

    connect(saving.saveKey, &QPushButton::clicked, this, &KeyGenerationWindow::saveKey);
    connectSaveOptions();
    connect(saving.noteF1, &QPushButton::clicked, this, [this] { showNote(kNoteOnPaper); });
    connect(saving.noteF2, &QPushButton::clicked, this, [this] { showNote(kNoteOnFloppies); });
    connect(saving.noteF3, &QPushButton::clicked, this, [this] { showNote(kNoteOnHardDisks); });
    connect(saving.printer, &QPushButton::clicked, this, &KeyGenerationWindow::choosePrinter);
    connect(saving.vertical, &QRadioButton::clicked, this, [this] { setOrientation(false); });
    connect(saving.horizontal, &QRadioButton::clicked, this, [this] { setOrientation(true); });
    connect(saving.printTemplate, &QPushButton::clicked, this, &KeyGenerationWindow::printTemplate);
    connect(saving.zoomKey, &QPushButton::clicked, this, &KeyGenerationWindow::zoomKey);
    connect(saving.joinKeys, &QPushButton::clicked, this, &KeyGenerationWindow::joinKeys);
    connect(saving.nextKey, &QPushButton::clicked, this, &KeyGenerationWindow::nextKey);

    // The module's keys work wherever the focus is; buttons and fields would take them.
    installEventFilter(this);
    // Only the widgets found at this point are filtered; a widget added later would not pass the
    // module's keys to eventFilter.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

KeyGenerationOutcome KeyGenerationWindow::run(KeyPurpose purpose)
{
    // The module is opened first so that showState reflects the new purpose. The key field and the
    // file name are cleared so that nothing from an earlier run is shown.
    m_module.open(purpose);
    m_keyField->setText(QString());
    m_saveTab->keyFile->clear();
    showState();
    m_tabs->setCurrentIndex(kGenerationTabIndex);
    m_generationTab->generateKey->setFocus(Qt::OtherFocusReason);
    // exec blocks until done, and done has already closed the module, so the result and purpose
    // read here come from the finished run.
    exec();
    return {m_module.result() == KeyModuleResult::Ok, m_module.purpose()};
}

void KeyGenerationWindow::done(int result)
{
    // However the window closes, nothing of the key stays in the field, the key set's
    // scratch space or the cipher; the accumulator and vector survive only a finish.
    m_module.close();
    m_keyField->setText(QString());
    // The module is closed and the field emptied before the base class ends exec, so run never
    // sees a half-closed module.
    QDialog::done(result);
}

void KeyGenerationWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    sizeOnFirstShowing();
}

void KeyGenerationWindow::sizeOnFirstShowing()
{
    // The flag keeps a later run from resizing or moving the window, which is made once and
    // reused.
    if (m_sized)
        return;
    m_sized = true;
    const QRect work = workAreaOf(*this);
    // The size hint is capped at the work area minus the window frame, so the framed window still
    // fits. For example, a 1280x1000 work area with a 16x40 frame limits the client area to
    // 1264x960.
    resize(sizeHint().boundedTo(work.size() - frameSizeOf(*this)));
    centreInWorkArea(*this);
}

QString KeyGenerationWindow::dialogFolder(const QString& lastChosen) const
{
    // Until a file is chosen the dialogs start in the program's default folder, which
    // start-up reads after the windows are made.
    if (!lastChosen.isEmpty())
        return lastChosen;
    const std::string& folder = m_context.defaultFolder();
    // An empty default folder falls back to the user's home folder.
    return folder.empty() ? QDir::homePath() : QString::fromStdString(folder);
}

bool KeyGenerationWindow::onSaveTab() const
{
    return m_tabs->currentIndex() == kSaveTabIndex;
}

// Nothing is cached: every label, field, check box and enable state is read again from the module
// and the key set, so this can be called after any change.
void KeyGenerationWindow::showState()
{
    const KeySet& keys = m_context.keys();
    const KeyModuleActivity activity = m_module.activity();
    const bool idle = activity == KeyModuleActivity::Idle;
    const bool typing = activity == KeyModuleActivity::Typing;

    m_statusLine->setText(QString::fromStdString(m_module.statusLine()));
    QStringList panel;
    for (const std::string& line : m_module.timeToBreakPanel())
        panel << QString::fromStdString(line);
    m_timeToBreak->setPlainText(panel.join(u'\n'));
    m_vectorField->setText(QString::fromStdString(m_module.vectorDisplay().hex));
    m_vectorTime->setText(QString::fromStdString(m_module.vectorDisplay().timeLabel));

    m_tabs->setTabEnabled(kGenerationTabIndex, m_module.keyGenerationTabEnabled());
    m_tabs->setTabEnabled(kSaveTabIndex, m_module.saveKeyTabEnabled());

    KeyGenerationTab& generation = *m_generationTab;
    for (QWidget* control :
         std::initializer_list<QWidget*>{generation.keySize, generation.keySizeUp, generation.keySizeDown,
                                         generation.defaultSize, generation.useGroup, generation.loadKey})
        control->setEnabled(idle);
    generation.keySize->setText(QString::fromStdString(m_module.keySizeText()));
    generation.keyBits->setText(QString::fromStdString(m_module.keySizeLabel()));
    const CharacterSets sets = keys.characterSets();
    generation.digits->setChecked(sets.digits);
    generation.lowerLetters->setChecked(sets.lower);
    generation.upperLetters->setChecked(sets.upper);
    generation.enterTwice->setChecked(m_module.typing().enterTwice());
    generation.enterTwice->setEnabled(m_module.typing().enterTwiceEnabled());
    // While the module is typing or capturing, the generate button becomes the cancel-input
    // command, and the enter button becomes accept while typing.
    showAs(*generation.generateKey, idle ? kGenerateKey : kCancelInput);
    showAs(*generation.enterKey, typing ? kAcceptKey : kEnterKey);
    // Entering a key is blocked only while mouse moves are being captured.
    generation.enterKey->setEnabled(activity != KeyModuleActivity::Capturing);
    generation.capture->showCapture(m_module.capture());

    m_saveTab->joinKeys->setEnabled(m_module.nextAndJoinEnabled());
    m_saveTab->nextKey->setEnabled(m_module.nextAndJoinEnabled());
    // The key field is refreshed last, after the check boxes it depends on have been set.
    showKeyField();
}

void KeyGenerationWindow::showKeyField()
{
    const bool shown = m_generationTab->showKey->isChecked();
    // The echo mode follows the Show key check box even while the field is editable.
    m_keyField->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    const bool editable = m_module.keyFieldEditable();
    m_keyField->setReadOnly(!editable);
    if (editable)
        return; // the person's typing stays as it is
    // setText, unlike clear, also drops the field's undo history, which would hold the key.
    const QString text = shown ? fromBytes(m_context.keys().KeyText()) : QString();
    // Comparing first avoids resetting the text, and with it the cursor, when nothing changed.
    // When the key is hidden the target is empty, so a hidden key never stays in the field.
    if (m_keyField->text() != text)
        m_keyField->setText(text);
}

void KeyGenerationWindow::showSaveOptions()
{
    const KeySet& keys = m_context.keys();
    // Copies and spacing are read from the key set, which keeps them across runs of the window.
    m_saveTab->copies->setText(QString::number(keys.KeyFileCopies()));
    m_saveTab->spacing->setText(QString::number(keys.CopySpacingKB()));
}

void KeyGenerationWindow::showModuleTab()
{
    // The tab the module names becomes current, and focus goes to that tab's main command so Enter
    // triggers it.
    if (m_module.tab() == KeyModuleTab::SaveKey) {
        m_tabs->setCurrentIndex(kSaveTabIndex);
        m_saveTab->saveKey->setFocus(Qt::OtherFocusReason);
    } else {
        m_tabs->setCurrentIndex(kGenerationTabIndex);
        m_generationTab->generateKey->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace zorv
