/*
 * Builds the modal about window: a read-only field with the executable's path, an editable
 * default-folder field with a browse button, one button per entry of kDocumentButtons, a web link
 * and a close button. The constructor puts in desktop-backed folder picker and URL opener, builds
 * the layout, gives every control its help, limits Enter to the focused button, then connects
 * signals and filters the keys of every child. Every change of the default folder goes through
 * applyFolderField, whether it comes from Enter in the field, from the picker or from Close.
 * applyFolderField reloads the field from the context and emits defaultFolderChanged only on
 * success. Escape closes without applying.
 */
#include "ui/shell/AboutWindow.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "interaction/Interaction.h"
#include "operations/ApplicationContext.h"
#include "operations/StartFolder.h"
#include "platform/Paths.h"
#include "ui/WindowPlacement.h"
#include "ui/shell/ControlHelp.h"
#include "ui/shell/DialogKeys.h"
#include "ui/shell/Documents.h"
#include "ui/shell/MakerAddress.h"
#include "ui/shell/ShellTexts.h"
#include "ui/shell/StatusLine.h"

namespace zorv {

namespace {

// These texts are only marked for extraction here and are translated in the AboutWindow context
// where they are used, so one constant serves as both the caption and the accessible name.
const char* const kCaption = QT_TRANSLATE_NOOP("AboutWindow", "ZORV Data Security version 50201 - Information");
const char* const kLocationLabel = QT_TRANSLATE_NOOP("AboutWindow", "Program's location:");
const char* const kFolderLabel = QT_TRANSLATE_NOOP("AboutWindow", "Default folder:");
const char* const kBrowseCaption = QT_TRANSLATE_NOOP("AboutWindow", "[Ins]");
const char* const kCloseCaption = QT_TRANSLATE_NOOP("AboutWindow", "Close [Esc]");
const char* const kFolderPickerTitle = QT_TRANSLATE_NOOP("AboutWindow", "Choose default folder...");

// Returns "(none)" when the configuration folder cannot be found, otherwise the folder without one
// trailing slash: "/a/b/" becomes "/a/b", while a lone "/" is kept because its size is 1.
QString configFolderForHelp()
{
    const Result<std::string> folder = configFolder();
    if (!folder.ok())
        return QCoreApplication::translate("AboutWindow", "(none)");
    QString text = QString::fromStdString(folder.value());
    if (text.size() > 1 && text.endsWith(QLatin1Char('/')))
        text.chop(1);
    return text;
}

// Empty when the executable's path is unknown, which leaves the location field blank.
QString programLocation()
{
    const Result<std::string> path = ownExecutablePath();
    return path.ok() ? QString::fromStdString(path.value()) : QString();
}

} // namespace

// The start-folder file and the document folder get their defaults here; setStartFolderFile and
// setDocumentFolder can replace them before showModal.
AboutWindow::AboutWindow(ApplicationContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_startFolderFile(StartFolderFilePath()), m_documentFolder(documentFolder())
{
    setModal(true);
    setWindowTitle(QCoreApplication::translate("AboutWindow", kCaption));
    // The default picker and opener call the real desktop dialog and desktop services;
    // setFolderPicker and setUrlOpener swap them out.
    m_folderPicker = [](QWidget* owner, const QString& title, const QString& start) {
        return QFileDialog::getExistingDirectory(owner, title, start);
    };
    m_urlOpener = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    buildLayout();
    describeControls();
    // Must come after buildLayout, since it only reaches buttons that already exist.
    pressOnlyFocusedButtonOnEnter(*this);

    connect(m_browseButton, &QPushButton::clicked, this, &AboutWindow::chooseFolder);
    for (std::size_t i = 0; i < kDocumentButtons.size(); ++i) {
        const char* fileName = kDocumentButtons[i].fileName;
        // fileName points into kDocumentButtons, whose strings live for the whole program, so the
        // lambda may keep the bare pointer.
        connect(m_documentButtons[i], &QPushButton::clicked, this, [this, fileName] { openDocument(fileName); });
    }
    // The opener's result is ignored for the web link; only openDocument reports a failure to
    // open.
    connect(m_webLink, &QLabel::linkActivated, this, [this](const QString& link) { m_urlOpener(QUrl(link)); });
    connect(m_closeButton, &QPushButton::clicked, this, &AboutWindow::closeApplyingChange);
    // Insert opens the folder browser wherever the focus is.
    for (QWidget* control : findChildren<QWidget*>())
        control->installEventFilter(this);
}

void AboutWindow::buildLayout()
{
    m_locationField = new QLineEdit(programLocation(), this);
    m_locationField->setReadOnly(true);
    m_folderField = new QLineEdit(this);
    m_browseButton = new QPushButton(QCoreApplication::translate("AboutWindow", kBrowseCaption), this);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folderField, 1);
    folderRow->addWidget(m_browseButton);

    auto* fields = new QFormLayout;
    auto* locationLabel = new QLabel(QCoreApplication::translate("AboutWindow", kLocationLabel), this);
    locationLabel->setBuddy(m_locationField);
    auto* folderLabel = new QLabel(QCoreApplication::translate("AboutWindow", kFolderLabel), this);
    folderLabel->setBuddy(m_folderField);
    fields->addRow(locationLabel, m_locationField);
    fields->addRow(folderLabel, folderRow);

    auto* documents = new QVBoxLayout;
    for (std::size_t i = 0; i < kDocumentButtons.size(); ++i) {
        m_documentButtons[i] =
            new QPushButton(QCoreApplication::translate("AboutWindow", kDocumentButtons[i].caption), this);
        documents->addWidget(m_documentButtons[i]);
    }

    const QString address = QString::fromLatin1(kMakerWebAddress);
    // The escaped address fills both %1 places, the link target and the shown text.
    m_webLink = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()), this);
    m_webLink->setTextFormat(Qt::RichText);
    // Reachable with Tab and opened with Enter, like any other control.
    m_webLink->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_webLink->setFocusPolicy(Qt::StrongFocus);
    m_webLink->setAlignment(Qt::AlignCenter);

    m_closeButton = new QPushButton(QCoreApplication::translate("AboutWindow", kCloseCaption), this);
    auto* closeRow = new QHBoxLayout;
    closeRow->addStretch();
    closeRow->addWidget(m_closeButton);
    closeRow->addStretch();

    m_statusLine = makeStatusLine(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(documents);
    layout->addSpacing(8);
    layout->addWidget(m_webLink);
    layout->addLayout(closeRow);
    layout->addWidget(m_statusLine);
}

void AboutWindow::describeControls()
{
    Interaction& port = m_context.port();
    setControlHelp(*m_locationField, port,
                   {QCoreApplication::translate("AboutWindow", kLocationLabel),
                    QCoreApplication::translate("AboutWindow", "Where this program is installed"),
                    QCoreApplication::translate("AboutWindow", "The full name of this program's executable file.")});
    // The help text ends with the configuration folder as found at construction; it is not rebuilt
    // if that folder changes later.
    setControlHelp(
        *m_folderField, port,
        {QCoreApplication::translate("AboutWindow", kFolderLabel),
         QCoreApplication::translate("AboutWindow", "Folder where all file windows start"),
         QCoreApplication::translate("AboutWindow",
                                     "Selects in which folder by default all folder browsing windows will be open. The "
                                     "selected folder name is saved in START-FOLDER.TXT file, located in the "
                                     "application's folder, here: ") +
             configFolderForHelp() + QStringLiteral(".")});
    setControlHelp(*m_browseButton, port,
                   {QCoreApplication::translate("AboutWindow", "Choose default folder [Ins]"),
                    QCoreApplication::translate("AboutWindow", "Choose the default folder"),
                    QCoreApplication::translate(
                        "AboutWindow", "Opens a folder browser in which you choose the default folder. Press Insert to "
                                       "open it from anywhere in this window.")});
    // These help texts line up by index with kDocumentButtons; both hold five entries, and the
    // loop below indexes them with the same i.
    const std::array<const char*, 5> documentHelp = {
        QT_TRANSLATE_NOOP(
            "AboutWindow",
            "Opens the user's manual: every window and mode of the program, and the command-line tool zorv-cli."),
        QT_TRANSLATE_NOOP(
            "AboutWindow",
            "Opens the description of the application's characteristics: what it protects, how, and its limits."),
        QT_TRANSLATE_NOOP(
            "AboutWindow",
            "Opens the description of the ZORV stream cipher and its key schedule as this program implements them."),
        QT_TRANSLATE_NOOP(
            "AboutWindow",
            "Opens the description of ZORV-MAC, the message authentication that protects every part of an archive."),
        QT_TRANSLATE_NOOP("AboutWindow",
                          "Opens a note on the security of the key schedule: what is argued, and what is not proved."),
    };
    for (std::size_t i = 0; i < kDocumentButtons.size(); ++i) {
        setControlHelp(*m_documentButtons[i], port,
                       {QCoreApplication::translate("AboutWindow", kDocumentButtons[i].caption),
                        QCoreApplication::translate("AboutWindow", "Opens a PDF document"),
                        QCoreApplication::translate("AboutWindow", documentHelp[i])});
    }
    setControlHelp(*m_webLink, port,
                   {QCoreApplication::translate("AboutWindow", "Maker's web page"),
                    QString::fromLatin1(kMakerWebAddress),
                    QCoreApplication::translate("AboutWindow", "Opens the maker's web page in your web browser.")});
    setControlHelp(*m_closeButton, port,
                   {QCoreApplication::translate("AboutWindow", kCloseCaption),
                    QCoreApplication::translate("AboutWindow", "Close this window"),
                    QCoreApplication::translate(
                        "AboutWindow", "Closes this window. A default folder typed in the field is applied first. Esc "
                                       "closes the window without applying it.")});
}

// Reloading the field first drops any text left unapplied from an earlier opening; exec blocks
// until the window closes.
void AboutWindow::showModal()
{
    showDefaultFolder();
    m_folderField->setFocus(Qt::OtherFocusReason);
    exec();
}

void AboutWindow::showDefaultFolder()
{
    m_folderField->setText(QString::fromStdString(m_context.defaultFolder()));
}

bool AboutWindow::applyFolderField()
{
    // Any outcome other than Changed counts as refused: its message is shown as an error and the
    // field goes back to the stored folder.
    const DefaultFolderResult result =
        ChangeDefaultFolder(m_context, m_folderField->text().toStdString(), m_startFolderFile);
    if (result.change != DefaultFolderChange::Changed) {
        m_context.port().ShowMessageBox(result.message, kButtonOk, MessageKind::Error);
        showDefaultFolder();
        return false;
    }
    // The field is reloaded from the context rather than kept as typed, so it shows the folder the
    // context now holds.
    showDefaultFolder();
    emit defaultFolderChanged();
    return true;
}

void AboutWindow::chooseFolder()
{
    // The picker starts in the stored default folder, not in whatever is typed in the field.
    const QString chosen = m_folderPicker(this, QCoreApplication::translate("AboutWindow", kFolderPickerTitle),
                                          QString::fromStdString(m_context.defaultFolder()));
    // An empty result means the picker was cancelled: the field and the folder stay as they are.
    if (chosen.isEmpty())
        return;
    m_folderField->setText(chosen);
    // A picked folder is applied at once, without waiting for Enter or Close.
    applyFolderField();
}

void AboutWindow::openDocument(const char* fileName)
{
    // m_documentFolder ends with '/', so plain concatenation gives the full path, e.g. the folder
    // followed by "zorv_mac.pdf".
    const QString path = m_documentFolder + QString::fromLatin1(fileName);
    // A missing file and a file that no application opens get different messages.
    if (!QFileInfo(path).isFile()) {
        m_context.port().ShowMessageBox(DocumentMissingText(path.toStdString()), kButtonOk, MessageKind::Error);
        return;
    }
    if (!m_urlOpener(QUrl::fromLocalFile(path)))
        m_context.port().ShowMessageBox(DocumentNotOpenedText(path.toStdString()), kButtonOk, MessageKind::Error);
}

void AboutWindow::closeApplyingChange()
{
    // Applies only when the text differs from the stored folder, so an untouched field neither
    // calls ChangeDefaultFolder nor emits defaultFolderChanged.
    if (m_folderField->text() != QString::fromStdString(m_context.defaultFolder()))
        applyFolderField();
    // The window closes even when the change was refused; its error message has already been
    // shown.
    accept();
}

bool AboutWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Enter in the field applies it and goes no further: the dialog would also press its
    // default button.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // On a button, Enter falls through this filter to the EnterOnButton filter, which runs after
    // this one because this one was installed later.
    if (watched == m_folderField && isEnterKey(key)) {
        applyFolderField();
        return true;
    }
    // Insert without modifiers opens the picker from whichever filtered control has the focus; a
    // modified Insert passes on.
    if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
        chooseFolder();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void AboutWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves whatever was typed in the field unapplied.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Sizing happens on the first show only. The width is at least two fifths of the work area and
    // at most all of it. For example, a 1920 by 1040 work area with a 500 by 400 size hint gives
    // max(500, 768) = 768 wide and min(1040, 400) = 400 high.
    if (!m_sized) {
        m_sized = true;
        const QRect work = workAreaOf(*this);
        resize(std::min(work.width(), std::max(sizeHint().width(), work.width() * 2 / 5)),
               std::min(work.height(), sizeHint().height()));
    }
    // Centring happens on every show, not only on the first.
    centreInWorkArea(*this);
}

} // namespace zorv
