/*
 * Shows what is known about an archive in a modal dialog of read-only label and field rows, built
 * once by the constructor through buildLayout. The rows start with the window's own texts and the
 * label texts of a default ArchiveInformation, so the layout exists before any archive is known.
 * Each showModal call runs fill, which passes the engine's fixed words through translation and
 * data through fromBytes, then sets the deletion warning's visibility and runs exec. showEvent
 * sizes the window to at least half the work area's width and centres it. Nothing is written back
 * to the archive.
 */
#include "ui/archive/ArchiveInformationWindow.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "archive/ArchiveInformation.h"
#include "archive/OpenArchiveState.h"
#include "ui/DisplayText.h"
#include "ui/WindowPlacement.h"
#include "ui/shell/ControlHelp.h"
#include "ui/shell/DialogKeys.h"
#include "ui/shell/ShellTexts.h"
#include "ui/shell/StatusLine.h"

namespace zorv {

namespace {

// Title and the two labels that fill later replaces with the engine's texts; they stand only until
// the first fill.
const char* const kLaidOutCaption =
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", " Information about the open archive");
const char* const kLaidOutNameLabel = QT_TRANSLATE_NOOP("ArchiveInformationWindow", "File of the open archive:");
const char* const kLaidOutVolumesLabel =
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "Remaining files of the open archive:");
const char* const kCloseCaption = QT_TRANSLATE_NOOP("ArchiveInformationWindow", "Close [Esc]");
const char* const kCloseHint = QT_TRANSLATE_NOOP("ArchiveInformationWindow", "Esc");
const char* const kCloseHelp =
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "Closes the window with information about the archive.");

// The archive's description comes from the engine in English, the same words the command-line
// tool prints. Its fixed words are marked here for the translators; the window shows them
// translated, and names, sizes and the comment as they are.
[[maybe_unused]] constexpr const char* kEngineWords[] = {
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", " Information about created archive"),
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", " Information about open archive"),
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "File of created archive:"),
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "File of open archive:"),
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "Archive type (standard / self-decrypting):"),
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "Self-decrypting"),
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "Standard"),
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "Number of files in the archive:"),
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "Remaining files of the archive:"),
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "Total size of the archive:"),
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "Maximum size of single file of the archive:"),
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "No Limit"),
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "Compression:"),
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "YES"),
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "NO"),
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "Comment:"),
    QT_TRANSLATE_NOOP("ArchiveInformationWindow", "CAUTION - THIS ARCHIVE IS ABOUT TO BE DELETED !"),
};

// A fixed word of the engine's description, translated; any other text is data and stays.
QString engineWords(const std::string& text)
{
    // translate gives the source text back when it has no translation, so a value missing from the
    // table above comes through unchanged, for example a maximum size given as a number.
    return QCoreApplication::translate("ArchiveInformationWindow", text.c_str());
}

// The label of the remaining volumes names their count when there are any: "... (*1... *N):".
QString volumesLabelText(const ArchiveInformation& information)
{
    // Without volumes the engine's own label is used; with three the label ends in "(*1... *3):".
    if (information.volumes.empty())
        return engineWords(information.volumesLabel);
    return QCoreApplication::translate("ArchiveInformationWindow", "Remaining files of the archive (*1... *%1):")
        .arg(information.volumes.size());
}

QLineEdit* readOnlyField(QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setReadOnly(true);
    return field;
}

QPlainTextEdit* readOnlyText(QWidget* parent)
{
    auto* text = new QPlainTextEdit(parent);
    text->setReadOnly(true);
    // Tab moves the focus on instead of staying in the text, so keyboard users can leave a
    // read-only text the same way as a line field.
    text->setTabChangesFocus(true);
    // An always-shown scroll bar keeps the text's width the same whether or not the content
    // overflows.
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return text;
}

} // namespace

ArchiveInformationWindow::ArchiveInformationWindow(Interaction& port, QWidget* parent) : QDialog(parent), m_port(port)
{
    // Modal, and showModal runs it with exec(), so the caller waits until the window is closed.
    setModal(true);
    setWindowTitle(QCoreApplication::translate("ArchiveInformationWindow", kLaidOutCaption));
    buildLayout();
    pressOnlyFocusedButtonOnEnter(*this);
    // The close button's caption, key hint and help text, all translated in this window's context.
    setControlHelp(*m_closeButton, m_port,
                   {QCoreApplication::translate("ArchiveInformationWindow", kCloseCaption),
                    QCoreApplication::translate("ArchiveInformationWindow", kCloseHint),
                    QCoreApplication::translate("ArchiveInformationWindow", kCloseHelp)});
    // Close rejects the dialog, which also ends the exec() in showModal; Escape reaches reject()
    // as well.
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ArchiveInformationWindow::buildLayout()
{
    // Only the label texts of this default-constructed value are read; the name and volumes rows
    // take the window's own texts instead.
    const ArchiveInformation labels;
    const auto label = [this](const std::string& text) { return new QLabel(engineWords(text), this); };
    m_nameLabel = new QLabel(QCoreApplication::translate("ArchiveInformationWindow", kLaidOutNameLabel), this);
    m_nameField = readOnlyField(this);
    m_typeLabel = label(labels.typeLabel);
    m_typeField = readOnlyField(this);
    m_countLabel = label(labels.countLabel);
    m_countField = readOnlyField(this);
    m_volumesLabel = new QLabel(QCoreApplication::translate("ArchiveInformationWindow", kLaidOutVolumesLabel), this);
    m_volumesList = readOnlyText(this);
    m_totalSizeLabel = label(labels.totalSizeLabel);
    m_totalSizeField = readOnlyField(this);
    m_maximumSizeLabel = label(labels.maximumSizeLabel);
    m_maximumSizeField = readOnlyField(this);
    m_compressionLabel = label(labels.compressionLabel);
    m_compressionField = readOnlyField(this);
    m_commentLabel = label(labels.commentLabel);
    m_commentField = readOnlyText(this);

    auto* form = new QFormLayout;
    form->addRow(m_nameLabel, m_nameField);
    form->addRow(m_typeLabel, m_typeField);
    form->addRow(m_countLabel, m_countField);
    form->addRow(m_volumesLabel, m_volumesList);
    form->addRow(m_totalSizeLabel, m_totalSizeField);
    form->addRow(m_maximumSizeLabel, m_maximumSizeField);
    form->addRow(m_compressionLabel, m_compressionField);
    form->addRow(m_commentLabel, m_commentField);
    // Buddies give each field its label as accessible name.
    for (const auto& [text, field] :
         std::initializer_list<std::pair<QLabel*, QWidget*>>{{m_nameLabel, m_nameField},
                                                             {m_typeLabel, m_typeField},
                                                             {m_countLabel, m_countField},
                                                             {m_volumesLabel, m_volumesList},
                                                             {m_totalSizeLabel, m_totalSizeField},
                                                             {m_maximumSizeLabel, m_maximumSizeField},
                                                             {m_compressionLabel, m_compressionField},
                                                             {m_commentLabel, m_commentField}}) {
        text->setBuddy(field);
        // The accessible name copies the label's text at this moment; fill changes the name and
        // volumes labels later and sets those two names again.
        field->setAccessibleName(text->text());
    }

    // Looked up like the engine words, in the same translation context.
    m_warningLine = new QLabel(engineWords(kDeletionWarning), this);
    QFont bold = m_warningLine->font();
    bold.setBold(true);
    m_warningLine->setFont(bold);
    m_warningLine->setStyleSheet(QStringLiteral("color: red"));
    // Hidden by default; it shows only while showModal runs with aboutToBeDeleted.
    m_warningLine->hide();

    m_closeButton = new QPushButton(QCoreApplication::translate("ArchiveInformationWindow", kCloseCaption), this);
    auto* buttonRow = new QHBoxLayout;
    // The warning sits left of the stretch, the close button at the right edge.
    buttonRow->addWidget(m_warningLine);
    buttonRow->addStretch();
    buttonRow->addWidget(m_closeButton);

    m_statusLine = makeStatusLine(this);

    auto* layout = new QVBoxLayout(this);
    // Stretch factor 1 gives any extra height to the form, not to the button row or the status
    // line.
    layout->addLayout(form, 1);
    layout->addLayout(buttonRow);
    layout->addWidget(m_statusLine);
}

void ArchiveInformationWindow::fill(const ArchiveInformation& information)
{
    // All eight fields are set on every call, so a reused window keeps nothing of the archive
    // shown before.
    setWindowTitle(engineWords(information.caption));
    m_nameLabel->setText(engineWords(information.nameLabel));
    m_nameField->setText(fromBytes(information.name));
    m_typeField->setText(engineWords(information.type));
    m_countField->setText(fromBytes(information.count));
    m_volumesLabel->setText(volumesLabelText(information));
    QStringList volumes;
    for (const std::string& volume : information.volumes)
        volumes << fromBytes(volume);
    // One volume per line; an empty list gives an empty text.
    m_volumesList->setPlainText(volumes.join(u'\n'));
    // Disabled rather than hidden, so the form keeps the same rows for every archive.
    m_volumesLabel->setEnabled(information.volumesEnabled);
    m_volumesList->setEnabled(information.volumesEnabled);
    m_totalSizeField->setText(fromBytes(information.totalSize));
    m_maximumSizeField->setText(engineWords(information.maximumSize));
    m_compressionField->setText(engineWords(information.compression));
    m_commentField->setPlainText(fromBytes(information.comment));
    // Only these two labels change text in fill, so only their fields need a new accessible name.
    for (const auto& [label, field] : std::initializer_list<std::pair<QLabel*, QWidget*>>{
             {m_nameLabel, m_nameField}, {m_volumesLabel, m_volumesList}})
        field->setAccessibleName(label->text());
    // Long names are read from their beginning.
    for (QLineEdit* field :
         {m_nameField, m_typeField, m_countField, m_totalSizeField, m_maximumSizeField, m_compressionField})
        field->setCursorPosition(0);
}

void ArchiveInformationWindow::showModal(const OpenArchiveState& archive, bool justCreated, bool aboutToBeDeleted)
{
    // DescribeArchive turns the open archive's state into the fields; justCreated is passed
    // through to it.
    showModal(DescribeArchive(archive, justCreated), aboutToBeDeleted);
}

void ArchiveInformationWindow::showModal(const ArchiveInformation& information, bool aboutToBeDeleted)
{
    fill(information);
    // Set before exec() so the warning is part of the window's first layout.
    m_warningLine->setVisible(aboutToBeDeleted);
    // Focused before exec(), so the keyboard starts on the only button that acts.
    m_closeButton->setFocus(Qt::OtherFocusReason);
    exec();
    // Hidden once exec() returns, so the warning never stays up between two calls.
    m_warningLine->hide();
}

void ArchiveInformationWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QRect work = workAreaOf(*this);
    // At least half the work area's width, the hinted height, both capped by the work area: a
    // 500x400 hint in 1920x1040 gives 960x400.
    resize(sizeHint().expandedTo(QSize(work.width() / 2, 0)).boundedTo(work.size()));
    // Centred after the base showEvent, when the window's frame is known and counts in the
    // centring.
    centreInWorkArea(*this);
}

} // namespace zorv
