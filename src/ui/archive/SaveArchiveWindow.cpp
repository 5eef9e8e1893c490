/*
 * Runs the modal dialog that asks where and how an archive is saved: the file name, the size of
 * each archive file, a comment, and whether the archive is self-decrypting. Setters called before
 * showModal store prepared values, and prepareForShowing turns them into field contents, proposing
 * a free file name when encrypting. While the window is open, name edits refresh the drive lines
 * and align the checkbox with the extension. The size field and presets parse into m_volumeSize,
 * the checkbox rewrites the extension, and the select button goes through m_saveDialog. tryAccept
 * runs the shared checks and confirmations, copies the comment out, and stores the name as the
 * context's default.
 */
#include "ui/archive/SaveArchiveWindow.h"

#include <algorithm>
#include <new>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "archive/ArchiveInformation.h"
#include "interaction/Interaction.h"
#include "interaction/SizeText.h"
#include "list/PathRelation.h"
#include "operations/ApplicationContext.h"
#include "operations/FolderText.h"
#include "operations/write/SaveArchiveChecks.h"
#include "operations/write/VolumeSizeText.h"
#include "platform/DriveInfo.h"
#include "platform/SecureWipe.h"
#include "ui/DisplayText.h"
#include "ui/WindowPlacement.h"
#include "ui/archive/SaveArchiveTexts.h"
#include "ui/shell/ControlHelp.h"
#include "ui/shell/DialogKeys.h"
#include "ui/shell/ShellTexts.h"
#include "ui/shell/StatusLine.h"

namespace zorv {

namespace texts = save_archive_texts;

namespace {

// Upper limit on the number of characters the size field accepts.
constexpr int kSizeFieldLength = 13;

// Translation through the SaveArchiveWindow context of the texts header.
QString latin(const char* text)
{
    return texts::shown(text);
}

// True for Enter held with Shift, Ctrl or both, and false for bare Enter or any combination that
// includes Alt or Meta. For example, Ctrl with keypad Enter is true, because the keypad flag is
// removed first.
bool isEnterWithModifier(const QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    return enter && modifiers != Qt::NoModifier && (modifiers & ~(Qt::ShiftModifier | Qt::ControlModifier)) == 0;
}

// Matches the key only when nothing but the keypad flag is held, so Shift+Insert does not count as
// Insert.
bool isBareKey(const QKeyEvent* event, Qt::Key key)
{
    return event->key() == key && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// The file dialog of the desktop: hidden files shown, nothing added to the recent documents.
std::optional<SaveArchiveWindow::DialogChoice> askForArchiveFile(QWidget* parent, const QString& title,
                                                                 const QString& proposed, ArchiveFilter filter)
{
    QFileDialog dialog(parent, title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // the window asks its own question
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    QStringList filters;
    for (const char* text : texts::kDialogFilters)
        filters << latin(text);
    dialog.setNameFilters(filters);
    // The filter's numeric value indexes the list, which relies on kDialogFilters following the
    // order of ArchiveFilter.
    dialog.selectNameFilter(filters.at(static_cast<int>(filter)));
    dialog.selectFile(proposed);
    // A cancelled dialog, or one with no file, yields nullopt, and the caller keeps its current
    // name.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // indexOf gives -1 when the selected filter text is not in the list; clamping it to 0 falls
    // back to the first filter.
    const auto chosen =
        static_cast<ArchiveFilter>(std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter())));
    return SaveArchiveWindow::DialogChoice{dialog.selectedFiles().constFirst(), chosen};
}

} // namespace

// The context is kept by reference and must outlive the window. m_saveDialog starts as
// askForArchiveFile and is called by selectFile.
SaveArchiveWindow::SaveArchiveWindow(ApplicationContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_saveDialog(askForArchiveFile)
{
    setModal(true);
    setWindowTitle(latin(texts::kCaption));
    buildLayout();
    pressOnlyFocusedButtonOnEnter(*this);
    describeControls();
    connectControls();
    // Installed after buildLayout so that every control already exists; the filter routes Insert
    // and modified Enter from any of them.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

void SaveArchiveWindow::buildLayout()
{
    m_nameLabel = new QLabel(latin(texts::kNameLabel), this);
    m_nameField = new QLineEdit(this);
    m_nameLabel->setBuddy(m_nameField);
    m_selectFileButton = new QPushButton(latin(texts::kSelectFileCaption), this);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(m_nameField, 1);
    nameRow->addWidget(m_selectFileButton);

    m_sizeLabel = new QLabel(latin(texts::kSizeLabel), this);
    // The initial text is not translated; prepareForShowing replaces it with the stored volume
    // size.
    m_sizeField = new QLineEdit(QString::fromLatin1(texts::kInitialSize), this);
    m_sizeField->setMaxLength(kSizeFieldLength);
    m_sizeLabel->setBuddy(m_sizeField);
    m_unitLabel = new QLabel(latin(texts::kUnitLabel), this);
    m_presetList = new QComboBox(this);
    for (const texts::Preset& preset : texts::kPresets)
        m_presetList->addItem(latin(preset.shown));
    // Index -1 leaves no preset selected, so any preset the person picks, even one chosen before,
    // emits activated and is applied.
    m_presetList->setCurrentIndex(-1);
    // The drop-down list is a control of its own for a screen reader.
    m_presetList->view()->setAccessibleName(latin(texts::kSizeLabel).chopped(1));
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_sizeField);
    sizeRow->addWidget(m_unitLabel);
    sizeRow->addWidget(m_presetList, 1);

    m_fileSystemLine = new QLabel(latin(texts::kFileSystemLine), this);
    m_fileSystemValue = new QLabel(QString::fromLatin1(texts::kUnknownValue), this);
    m_freeSpaceLine = new QLabel(latin(texts::kFreeSpaceLine), this);
    m_freeSpaceValue = new QLabel(QString::fromLatin1(texts::kUnknownValue), this);
    auto* driveGrid = new QGridLayout;
    driveGrid->addWidget(m_fileSystemLine, 0, 0);
    driveGrid->addWidget(m_fileSystemValue, 0, 1);
    driveGrid->addWidget(m_freeSpaceLine, 1, 0);
    driveGrid->addWidget(m_freeSpaceValue, 1, 1);
    driveGrid->setColumnStretch(1, 1);

    m_commentLabel = new QLabel(latin(texts::kCommentLabel), this);
    m_commentField = new QPlainTextEdit(this);
    // With tab changing focus, Tab leaves the comment instead of inserting a tab character.
    m_commentField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_commentField->setTabChangesFocus(true);
    m_commentLabel->setBuddy(m_commentField);
    m_selfDecryptingBox = new QCheckBox(latin(texts::kSelfDecryptingCaption), this);

    // The key status line stays hidden until setKeyStatus is called with a status other than
    // Hidden.
    m_keyStatusLine = new QLabel(this);
    QFont bold = m_keyStatusLine->font();
    bold.setBold(true);
    m_keyStatusLine->setFont(bold);
    m_keyStatusLine->hide();
    // Its text changes with the keys; the name says what the line is about.
    m_keyStatusLine->setAccessibleName(QCoreApplication::translate("SaveArchiveWindow", "Key status"));

    m_acceptButton = new QPushButton(latin(texts::kEncryptCaption), this);
    m_cancelButton = new QPushButton(latin(texts::kCancelCaption), this);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_keyStatusLine);
    buttonRow->addStretch();
    buttonRow->addWidget(m_acceptButton);
    buttonRow->addWidget(m_cancelButton);

    m_statusLine = makeStatusLine(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_nameLabel);
    layout->addLayout(nameRow);
    layout->addWidget(m_sizeLabel);
    layout->addLayout(sizeRow);
    layout->addLayout(driveGrid);
    layout->addWidget(m_commentLabel);
    layout->addWidget(m_commentField, 1);
    layout->addWidget(m_selfDecryptingBox);
    layout->addLayout(buttonRow);
    layout->addWidget(m_statusLine);
}

void SaveArchiveWindow::describeControls()
{
    Interaction& port = m_context.port();
    // Every label and its field get the same name and help, so the help reads the same whichever
    // of the two has focus.
    const auto describe = [&port](QWidget* control, const QString& name, const char* help, const char* hint = "") {
        setControlHelp(*control, port, {name, latin(hint), latin(help)});
    };
    describe(m_nameLabel, latin(texts::kNameLabel), texts::kNameHelp);
    describe(m_nameField, latin(texts::kNameLabel), texts::kNameHelp);
    describe(m_selectFileButton, latin(texts::kSelectFileCaption), texts::kSelectFileHelp);
    for (QWidget* control : std::initializer_list<QWidget*>{m_sizeLabel, m_sizeField, m_unitLabel, m_presetList})
        describe(control, latin(texts::kSizeLabel), texts::kSizeHelp);
    describe(m_fileSystemLine, latin(texts::kFileSystemLine), texts::kFileSystemHelp);
    describe(m_fileSystemValue, latin(texts::kFileSystemLine), texts::kFileSystemHelp);
    describe(m_freeSpaceLine, latin(texts::kFreeSpaceLine), texts::kFreeSpaceHelp);
    describe(m_freeSpaceValue, latin(texts::kFreeSpaceLine), texts::kFreeSpaceHelp);
    describe(m_commentLabel, latin(texts::kCommentLabel), texts::kCommentHelp);
    describe(m_commentField, latin(texts::kCommentLabel), texts::kCommentHelp);
    describe(m_selfDecryptingBox, latin(texts::kSelfDecryptingCaption), texts::kSelfDecryptingHelp);
    describe(m_acceptButton, latin(texts::kEncryptCaption), texts::kAcceptHelp, texts::kAcceptHint);
    describe(m_cancelButton, latin(texts::kCancelCaption), texts::kCancelHelp, texts::kCancelHint);
}

void SaveArchiveWindow::connectControls()
{
    // editingFinished fires on Enter or when focus leaves the field, so the drive lines follow a
    // finished name rather than each keystroke.
    connect(m_nameField, &QLineEdit::editingFinished, this, &SaveArchiveWindow::refreshDriveLines);
    connect(m_sizeField, &QLineEdit::editingFinished, this, &SaveArchiveWindow::parseSizeField);
    // activated fires only for the person's own choice in the list, never for setCurrentIndex.
    connect(m_presetList, &QComboBox::activated, this, &SaveArchiveWindow::applyPreset);
    // Only a person's click switches the extension; the window's own changes do not.
    connect(m_selfDecryptingBox, &QCheckBox::clicked, this, &SaveArchiveWindow::switchExtensionWithBox);
    connect(m_selectFileButton, &QPushButton::clicked, this, &SaveArchiveWindow::selectFile);
    connect(m_acceptButton, &QPushButton::clicked, this, &SaveArchiveWindow::tryAccept);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Call before showModal: prepareForShowing reads m_purpose to decide whether to propose a fresh
// name and where to put focus.
void SaveArchiveWindow::setPurpose(Purpose purpose)
{
    m_purpose = purpose;
    const char* caption = purpose == Purpose::Encrypt ? texts::kEncryptCaption : texts::kUpdateCaption;
    m_acceptButton->setText(latin(caption));
    m_acceptButton->setAccessibleName(latin(caption));
}

// For Hidden the line still receives the aborted text but is not shown, so only its visibility
// matters in that case.
void SaveArchiveWindow::setKeyStatus(KeyStatus status)
{
    m_keyStatus = status;
    m_keyStatusLine->setText(status == KeyStatus::Verified ? latin(texts::kKeyVerified)
                                                           : latin(texts::kKeyVerificationAborted));
    m_keyStatusLine->setVisible(status != KeyStatus::Hidden);
}

// Stored as an optional; while it is unset, prepareForShowing falls back to the context's default
// archive name.
void SaveArchiveWindow::setArchiveName(const std::string& name)
{
    m_preparedName = name;
}

// The new comment goes straight into the field, and the copy taken at an earlier accept is wiped
// so the old text does not linger in m_comment.
void SaveArchiveWindow::setComment(const std::string& comment)
{
    m_commentField->setPlainText(fromBytes(comment));
    WipeString(m_comment);
}

// Stored only. prepareForShowing writes it into the size field, and parseSizeField overwrites it
// with whatever the person enters.
void SaveArchiveWindow::setVolumeSize(std::int64_t bytes)
{
    m_volumeSize = bytes;
}

void SaveArchiveWindow::setSelfDecrypting(bool selfDecrypting)
{
    m_selfDecryptingBox->setChecked(selfDecrypting);
}

// Reads the field, not m_dialogName, so a name typed by hand is the one used.
std::string SaveArchiveWindow::archiveName() const
{
    return m_nameField->text().toStdString();
}

bool SaveArchiveWindow::selfDecrypting() const
{
    return m_selfDecryptingBox->isChecked();
}

bool SaveArchiveWindow::showModal()
{
    prepareForShowing();
    return exec() == QDialog::Accepted;
}

// Uses the prepared name, or else the context default. When encrypting, that name only supplies a
// folder: an empty folder becomes the default folder, and a free name is proposed there with the
// extension matching the checkbox at this moment, so setSelfDecrypting belongs before showModal.
// When updating, the name is shown unchanged.
void SaveArchiveWindow::prepareForShowing()
{
    std::string name = m_preparedName.value_or(m_context.defaultArchiveName());
    if (m_purpose == Purpose::Encrypt) {
        std::string folder(EnclosingFolderOf(name));
        if (folder.empty())
            folder = m_context.defaultFolder();
        const ArchiveFilter filter = selfDecrypting() ? ArchiveFilter::SelfDecrypting : ArchiveFilter::Standard;
        name = ProposeFreeArchiveName(folder, DefaultExtensionOf(filter), FolderJoin(folder, "arch.dat"));
    }
    // m_dialogName is where the file dialog starts; it changes only here and in selectFile, not
    // with typing in the field.
    m_dialogName = name;
    m_nameField->setText(fromBytes(name));
    // Runs after setText because it reads the field. Besides the drive lines, it also ticks or
    // clears the checkbox to match a .exe or .dat extension.
    refreshDriveLines();
    // The size field and the preset list are reset on every opening, so an unaccepted edit from a
    // previous opening does not carry over.
    m_sizeField->setText(fromBytes(VolumeSizeText(m_volumeSize)));
    m_presetList->setCurrentIndex(-1);
    focusField(m_purpose == Purpose::Encrypt ? static_cast<QWidget*>(m_acceptButton) : m_nameField);
}

void SaveArchiveWindow::refreshDriveLines()
{
    // Takes the current text of the name field, whether or not editing in it has finished.
    const std::string name = archiveName();
    // Only a local absolute path has a drive of its own; anything else shows nothing known.
    const Result<DriveInfo> drive = !name.empty() && name.front() == '/'
                                        ? driveInfo(name)
                                        : Result<DriveInfo>(std::make_error_code(std::errc::invalid_argument));
    // A remote drive, or any failure to read drive information, falls to the unknown branch below.
    if (drive && !drive->isRemote()) {
        const QString mount = fromBytes(drive->mountPoint);
        m_fileSystemLine->setText(latin(texts::kFileSystemLine) + u' ' + mount + u':');
        m_freeSpaceLine->setText(latin(texts::kFreeSpaceLine) + u' ' + mount + u':');
        // An empty file-system name is replaced by the unknown marker rather than shown as blank.
        m_fileSystemName = drive->fileSystemName.empty() ? texts::kUnknownValue : drive->fileSystemName;
        // A failed free-space query passes -1 to SizeText.
        m_freeSpaceValue->setText(fromBytes(SizeText(freeSpace(name).valueOr(-1))));
    } else {
        m_fileSystemLine->setText(latin(texts::kFileSystemLine));
        m_freeSpaceLine->setText(latin(texts::kFreeSpaceLine));
        m_fileSystemName = texts::kUnknownValue;
        m_freeSpaceValue->setText(QString::fromLatin1(texts::kUnknownValue));
    }
    m_fileSystemValue->setText(fromBytes(m_fileSystemName));
    // The extension tells which kind of archive the person means, unless they are busy with the box.
    if (focusWidget() != m_selfDecryptingBox) {
        if (HasExtension(name, ".exe"))
            m_selfDecryptingBox->setChecked(true);
        else if (HasExtension(name, ".dat"))
            m_selfDecryptingBox->setChecked(false);
    }
}

// For example, text that does not parse leaves m_volumeSize unchanged and puts that size back into
// the field, while a valid number is stored and then shown in VolumeSizeText's format.
void SaveArchiveWindow::parseSizeField()
{
    const std::string typed = m_sizeField->text().toStdString();
    const std::optional<std::int64_t> parsed = ParseVolumeSizeText(typed);
    if (parsed)
        m_volumeSize = *parsed;
    // "No Limit" stays as typed; any other text shows the size in force.
    if (!(parsed && *parsed == kNoVolumeLimit))
        m_sizeField->setText(fromBytes(VolumeSizeText(m_volumeSize)));
}

// Any index outside the preset table, -1 included, is ignored. A valid index goes through the same
// parsing as typed input, so m_volumeSize is set by parseSizeField.
void SaveArchiveWindow::applyPreset(int index)
{
    if (index < 0 || index >= static_cast<int>(std::size(texts::kPresets)))
        return;
    m_sizeField->setText(QString::fromLatin1(texts::kPresets[index].value));
    parseSizeField();
}

// The name changes only when its extension disagrees with the box. Ticking the box with "a.dat"
// gives "a.exe"; clearing it with "a.exe" gives "a.dat"; clearing it with any other extension
// leaves the name alone. The dialog filter follows, so the next selectFile offers the matching
// kind.
void SaveArchiveWindow::switchExtensionWithBox(bool checked)
{
    const std::string name = archiveName();
    if (checked && !HasExtension(name, ".exe")) {
        m_nameField->setText(fromBytes(WithExtension(name, ".exe")));
        m_dialogFilter = ArchiveFilter::SelfDecrypting;
    } else if (!checked && HasExtension(name, ".exe")) {
        m_nameField->setText(fromBytes(WithExtension(name, ".dat")));
        m_dialogFilter = ArchiveFilter::Standard;
    }
}

// Opens the file dialog in the folder of m_dialogName, or the default folder when that has none,
// proposing a free name built from the stem "arch" and the current filter's extension. A cancel or
// an empty name changes nothing. Otherwise the chosen filter's extension is applied, the result
// becomes both m_dialogName and the field text, and refreshDriveLines updates the drive lines and
// the checkbox.
void SaveArchiveWindow::selectFile()
{
    std::string folder(EnclosingFolderOf(m_dialogName));
    if (folder.empty())
        folder = m_context.defaultFolder();
    const std::string proposed = ProposeFreeArchiveName(folder, DefaultExtensionOf(m_dialogFilter),
                                                        FolderJoin(WithoutTrailingSeparator(folder), "arch"));
    const std::optional<DialogChoice> choice =
        m_saveDialog(this, latin(texts::kDialogTitle), fromBytes(proposed), m_dialogFilter);
    if (!choice || choice->name.isEmpty())
        return;
    m_dialogFilter = choice->filter;
    m_dialogName = WithFilterExtension(choice->name.toStdString(), choice->filter);
    m_nameField->setText(fromBytes(m_dialogName));
    refreshDriveLines();
}

// Selecting all the text of a line edit lets the first keystroke replace it.
void SaveArchiveWindow::focusField(QWidget* field)
{
    field->setFocus(Qt::OtherFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->selectAll();
}

// Steps run in order, and each one that fails stops the rest: shared validity checks, the replace
// confirmation, the folder confirmation for local paths, and the comment copy. Only a failed
// comment copy closes the window; every other failure keeps it open with focus on the field
// concerned.
void SaveArchiveWindow::tryAccept()
{
    // What was typed last counts, even when the field was not left.
    parseSizeField();
    Interaction& port = m_context.port();
    const OpenArchiveState& open = m_context.openArchive();
    // The open archive's name is passed only while an archive is open, and an empty string
    // otherwise.
    const SaveArchiveChoice choice{archiveName(), m_volumeSize, selfDecrypting(), open.open ? open.name : ""};
    if (const std::optional<SaveArchiveProblem> problem = CheckSaveArchiveChoice(choice)) {
        port.ShowMessageBox(problem->message, kButtonOk, MessageKind::Caution);
        focusField(problem->field() == SaveArchiveField::VolumeSize ? m_sizeField : m_nameField);
        return;
    }
    // Folders are only offered on a local disk; a remote path is taken as it is.
    const Result<DriveInfo> drive = driveInfo(choice.name);
    // A path counts as local only when it is absolute and its drive is readable and not remote;
    // any other path skips the folder question.
    const bool local = choice.name.front() == '/' && drive && !drive->isRemote();
    if (!ConfirmReplacingArchive(port, choice) || (local && !ConfirmArchiveFolder(port, choice.name))) {
        focusField(m_nameField);
        return;
    }
    // Running out of memory while copying the comment rejects the whole dialog rather than
    // returning to the fields.
    if (!takeComment()) {
        port.ShowMessageBox(texts::shownString(texts::kCommentMemoryError), kButtonOk, MessageKind::Error);
        reject();
        return;
    }
    refreshDriveLines();
    // Stored as the context default, so a later opening with no prepared name starts from this
    // name.
    m_context.defaultArchiveName() = choice.name;
    accept();
}

// The comment can be as long as the person likes; copying it is the one allocation here
// that may fail.
bool SaveArchiveWindow::takeComment()
{
    // Wiped before being overwritten, so the previous comment's bytes are not left in a released
    // buffer.
    WipeString(m_comment);
    try {
        // Converting the text allocates and can throw bad_alloc. That is caught here, and the
        // false result makes tryAccept reject the dialog.
        m_comment = m_commentField->toPlainText().toStdString();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Catches Insert and Shift/Ctrl+Enter from every child. The ShortcutOverride step comes first; the
// key press that follows runs selectFile or tryAccept and is swallowed.
bool SaveArchiveWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool ours = isEnterWithModifier(key) || isBareKey(key, Qt::Key_Insert);
        // Returning false after accepting lets delivery go on, so the matching KeyPress still
        // arrives at this filter.
        if (ours && event->type() == QEvent::ShortcutOverride) {
            event->accept(); // keeps the fields from taking it as their own key
            return false;
        }
        if (ours) {
            if (isBareKey(key, Qt::Key_Insert))
                selectFile();
            else
                tryAccept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Handles the same keys when they are delivered to the dialog itself rather than to one of its
// filtered children.
void SaveArchiveWindow::keyPressEvent(QKeyEvent* event)
{
    if (isEnterWithModifier(event)) {
        tryAccept();
        return;
    }
    if (isBareKey(event, Qt::Key_Insert)) {
        selectFile();
        return;
    }
    QDialog::keyPressEvent(event);
}

void SaveArchiveWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only the first showing sizes and centres the window, at least two fifths of the work area
    // wide and capped at its size. Later openings keep whatever size and position the window has
    // by then.
    if (!m_sized) {
        m_sized = true;
        const QRect work = workAreaOf(*this);
        resize(sizeHint().expandedTo(QSize(work.width() * 2 / 5, 0)).boundedTo(work.size()));
        centreInWorkArea(*this);
    }
}

} // namespace zorv
