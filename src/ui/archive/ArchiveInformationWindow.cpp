#include "ui/archive/ArchiveInformationWindow.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "archive/ArchiveInformation.h"
#include "archive/OpenArchiveState.h"
#include "ui/WindowPlacement.h"
#include "ui/shell/ControlHelp.h"
#include "ui/shell/DialogKeys.h"
#include "ui/shell/ShellTexts.h"
#include "ui/shell/StatusLine.h"

namespace zorv {

namespace {

const char* const kLaidOutCaption = " Information about the open archive";
const char* const kLaidOutNameLabel = "File of the open archive:";
const char* const kLaidOutVolumesLabel = "Remaining files of the open archive:";
const char* const kCloseCaption = "Close [Esc]";
const char* const kCloseHint = "Esc";
const char* const kCloseHelp = "Closes the window with information about the archive.";

QString fromBytes(const std::string& text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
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
    text->setTabChangesFocus(true);
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return text;
}

} // namespace

ArchiveInformationWindow::ArchiveInformationWindow(Interaction& port, QWidget* parent) : QDialog(parent), m_port(port)
{
    setModal(true);
    setWindowTitle(QString::fromLatin1(kLaidOutCaption));
    buildLayout();
    pressOnlyFocusedButtonOnEnter(*this);
    setControlHelp(
        *m_closeButton, m_port,
        {QString::fromLatin1(kCloseCaption), QString::fromLatin1(kCloseHint), QString::fromLatin1(kCloseHelp)});
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void ArchiveInformationWindow::buildLayout()
{
    const ArchiveInformation labels;
    const auto label = [this](const std::string& text) { return new QLabel(fromBytes(text), this); };
    m_nameLabel = new QLabel(QString::fromLatin1(kLaidOutNameLabel), this);
    m_nameField = readOnlyField(this);
    m_typeLabel = label(labels.typeLabel);
    m_typeField = readOnlyField(this);
    m_countLabel = label(labels.countLabel);
    m_countField = readOnlyField(this);
    m_volumesLabel = new QLabel(QString::fromLatin1(kLaidOutVolumesLabel), this);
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
        field->setAccessibleName(text->text());
    }

    m_warningLine = new QLabel(QString::fromLatin1(kDeletionWarning), this);
    QFont bold = m_warningLine->font();
    bold.setBold(true);
    m_warningLine->setFont(bold);
    m_warningLine->setStyleSheet(QStringLiteral("color: red"));
    m_warningLine->hide();

    m_closeButton = new QPushButton(QString::fromLatin1(kCloseCaption), this);
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_warningLine);
    buttonRow->addStretch();
    buttonRow->addWidget(m_closeButton);

    m_statusLine = makeStatusLine(this);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form, 1);
    layout->addLayout(buttonRow);
    layout->addWidget(m_statusLine);
}

void ArchiveInformationWindow::fill(const ArchiveInformation& information)
{
    setWindowTitle(fromBytes(information.caption));
    m_nameLabel->setText(fromBytes(information.nameLabel));
    m_nameField->setText(fromBytes(information.name));
    m_typeField->setText(fromBytes(information.type));
    m_countField->setText(fromBytes(information.count));
    m_volumesLabel->setText(fromBytes(information.volumesLabel));
    QStringList volumes;
    for (const std::string& volume : information.volumes)
        volumes << fromBytes(volume);
    m_volumesList->setPlainText(volumes.join(u'\n'));
    m_volumesLabel->setEnabled(information.volumesEnabled);
    m_volumesList->setEnabled(information.volumesEnabled);
    m_totalSizeField->setText(fromBytes(information.totalSize));
    m_maximumSizeField->setText(fromBytes(information.maximumSize));
    m_compressionField->setText(fromBytes(information.compression));
    m_commentField->setPlainText(fromBytes(information.comment));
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
    showModal(DescribeArchive(archive, justCreated), aboutToBeDeleted);
}

void ArchiveInformationWindow::showModal(const ArchiveInformation& information, bool aboutToBeDeleted)
{
    fill(information);
    m_warningLine->setVisible(aboutToBeDeleted);
    m_closeButton->setFocus(Qt::OtherFocusReason);
    exec();
    m_warningLine->hide();
}

void ArchiveInformationWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    const QRect work = workAreaOf(*this);
    resize(sizeHint().expandedTo(QSize(work.width() / 2, 0)).boundedTo(work.size()));
    centreInWorkArea(*this);
}

} // namespace zorv
