/*
 * Builds the controls of texts mode but gives them no behaviour: the pane, and under it the wrap,
 * tab and font-size options, go in this widget's layout, while the nine command buttons go in a
 * separate column. Every control takes its caption, hint and right-click help from TextsModeTexts
 * through helpFor and setControlHelp. The column is made as a child of the panel's parent, not of
 * the panel, so the main window can place it on its own. The owner reaches the pane, the column
 * and each control through the panel's getters.
 */
#include "ui/texts/TextsPanel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/shell/ControlHelp.h"
#include "ui/texts/FontSizeField.h"
#include "ui/texts/TextPane.h"
#include "ui/texts/TextsModeTexts.h"

namespace zorv {

namespace {

using textsmode::ControlText;

// The pane starts in the program's sans-serif font 15 pixels high; the first size chosen
// in the size field replaces it.
constexpr int kStartPixelSize = 15;

// Every caption, hint and help in this file passes through here, so all of them are looked up in
// the TextsMode context.
QString latin(const char* text)
{
    return textsmode::shown(text);
}

// A screen reader says the caption as it is shown: "&&" is one ampersand on the button.
ControlHelpText helpFor(const ControlText& text)
{
    QString name = latin(text.caption);
    // Only the spoken name is changed here. For example, "Encrypt && Send [CS]" is read out as
    // "Encrypt & Send [CS]", while the button itself gets the raw caption and draws one ampersand.
    name.replace(QLatin1String("&&"), QLatin1String("&"));
    return {name, latin(text.hint), latin(text.help)};
}

QPushButton* button(QWidget* parent, Interaction& port, const ControlText& text)
{
    auto* made = new QPushButton(latin(text.caption), parent);
    setControlHelp(*made, port, helpFor(text));
    return made;
}

QCheckBox* checkBox(QWidget* parent, Interaction& port, const ControlText& text, bool checked)
{
    auto* made = new QCheckBox(latin(text.caption), parent);
    made->setChecked(checked);
    setControlHelp(*made, port, helpFor(text));
    return made;
}

} // namespace

TextsPanel::TextsPanel(QWidget* parent, Interaction& port) : QWidget(parent)
{
    m_pane = new TextPane(this);
    m_pane->setMinimumSize(460, 260);
    QFont start = m_pane->font();
    // Setting only the pixel size on a copy of the pane's own font keeps the font's family and
    // style and changes just the height.
    start.setPixelSize(kStartPixelSize);
    m_pane->setFont(start);
    setControlHelp(*m_pane, port, helpFor(textsmode::kPane));
    // The right click lands on the pane's viewport, which answers it the same way.
    setControlHelp(*m_pane->viewport(), port, helpFor(textsmode::kPane));

    m_wrapText = checkBox(this, port, textsmode::kWrapText, true);
    m_tabInText = checkBox(this, port, textsmode::kTabInText, false);
    m_fontSizeLabel = new QLabel(latin(textsmode::kFontSize.caption), this);
    m_fontSize = new FontSizeField(this);
    m_fontSizeLabel->setBuddy(m_fontSize);
    setControlHelp(*m_fontSize, port, helpFor(textsmode::kFontSize));
    // The label gets no name of its own, only the field's hint and help, so a right click on the
    // label explains the field it is the buddy of.
    setControlHelp(*m_fontSizeLabel, port, {{}, latin(textsmode::kFontSize.hint), latin(textsmode::kFontSize.help)});
    // The field is as wide as three digits in its own font, plus 40 pixels.
    m_fontSize->setMinimumWidth(m_fontSize->fontMetrics().horizontalAdvance(QStringLiteral("000")) + 40);

    auto* options = new QHBoxLayout;
    options->addWidget(m_wrapText);
    options->addWidget(m_tabInText);
    options->addStretch();
    options->addWidget(m_fontSizeLabel);
    options->addWidget(m_fontSize);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_pane, 1);
    layout->addLayout(options);

    // The column is kept only through this pointer; it is never added to this panel's layout.
    m_commandColumn = buildCommandColumn(port);
}

QWidget* TextsPanel::buildCommandColumn(Interaction& port)
{
    // The panel's base is already built at this point, so parentWidget() is the constructor's
    // parent; if that parent is null, the column has no parent until one is given to it.
    auto* column = new QWidget(parentWidget());
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each pair ties the member to fill to its texts. The order of the pairs is the order of the
    // buttons from top to bottom.
    const std::initializer_list<std::pair<QPushButton**, const ControlText*>> buttons = {
        {&m_encrypt, &textsmode::kEncrypt},
        {&m_decrypt, &textsmode::kDecrypt},
        {&m_encryptAndSend, &textsmode::kEncryptAndSend},
        {&m_pasteAndDecrypt, &textsmode::kPasteAndDecrypt},
        {&m_copy, &textsmode::kCopy},
        {&m_paste, &textsmode::kPaste},
        {&m_send, &textsmode::kSend},
        {&m_load, &textsmode::kLoad},
        {&m_save, &textsmode::kSave},
    };
    for (const auto& [slot, text] : buttons) {
        *slot = button(column, port, *text);
        layout->addWidget(*slot);
    }
    // The encrypting pair and the clipboard group stand apart from the file commands.
    layout->insertSpacing(4, 8);
    layout->insertSpacing(8, 8);
    return column;
}

} // namespace zorv
