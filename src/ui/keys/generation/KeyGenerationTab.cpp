/*
 * Builds the "Key generation" tab as five stacked rows: the key size row, the character-set group,
 * the two option boxes, the three command buttons and the capture panel. Every control is made
 * through the keygen builders, so each one gets the caption, hint and help of its text. The
 * constructor only creates and lays out the controls; it connects nothing.
 */
#include "ui/keys/generation/KeyGenerationTab.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/keys/generation/KeyCapturePanel.h"
#include "ui/keys/generation/KeyGenerationControls.h"
#include "ui/keys/generation/KeyGenerationTexts.h"

namespace zorv {

KeyGenerationTab::KeyGenerationTab(Interaction& port, QWidget* parent) : QWidget(parent)
{
    using namespace keygentext;
    using namespace keygen;
    auto* sizeCaption = new QLabel(latin(kKeySize.caption), this);
    // Two characters are enough for the sizes 1 to 64 named in the caption.
    keySize = numberField(this, port, kKeySize, 2);
    // The buddy ties the caption label to the size field.
    sizeCaption->setBuddy(keySize);
    keySizeUp = arrowButton(this, port, Qt::UpArrow, kKeySizeUp);
    keySizeDown = arrowButton(this, port, Qt::DownArrow, kKeySizeDown);
    keyBits = new QLabel(this);
    // The label is kept at least as wide as the text for the 64-byte maximum, so the row does not
    // shift as the bit count changes.
    keyBits->setMinimumWidth(keyBits->fontMetrics().horizontalAdvance(QStringLiteral("(512 bits)")));
    describe(*keyBits, port, kKeyBits);
    defaultSize = button(this, port, kDefaultSize);

    auto* arrows = new QVBoxLayout;
    // Zero spacing stacks the two small arrows directly on top of each other.
    arrows->setSpacing(0);
    arrows->addWidget(keySizeUp);
    arrows->addWidget(keySizeDown);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeCaption);
    sizeRow->addWidget(keySize);
    sizeRow->addLayout(arrows);
    sizeRow->addWidget(keyBits);
    sizeRow->addStretch();
    sizeRow->addWidget(defaultSize);

    useGroup = new QGroupBox(latin(kUseGroup), this);
    // The group title carries spaces on both sides, so its accessible name is trimmed.
    useGroup->setAccessibleName(latin(kUseGroup).trimmed());
    digits = checkBox(useGroup, port, kDigits);
    lowerLetters = checkBox(useGroup, port, kLowerLetters);
    upperLetters = checkBox(useGroup, port, kUpperLetters);
    auto* sets = new QHBoxLayout(useGroup);
    sets->addWidget(digits);
    sets->addWidget(lowerLetters);
    sets->addWidget(upperLetters);
    sets->addStretch();

    showKey = checkBox(this, port, kShowKey);
    enterTwice = checkBox(this, port, kEnterTwice);
    // "Enter key twice" starts checked, as its help text says; "Show key" keeps the unchecked
    // state of a new check box.
    enterTwice->setChecked(true);
    auto* choices = new QHBoxLayout;
    choices->addWidget(showKey);
    choices->addWidget(enterTwice);
    choices->addStretch();

    generateKey = button(this, port, kGenerateKey);
    enterKey = button(this, port, kEnterKey);
    loadKey = button(this, port, kLoadKey);
    // The buttons keep their width when their captions change to "Cancel" and "Accept".
    for (QPushButton* made : {generateKey, enterKey, loadKey})
        made->setMinimumWidth(made->sizeHint().width());
    auto* commands = new QHBoxLayout;
    commands->addWidget(generateKey);
    commands->addWidget(enterKey);
    commands->addWidget(loadKey);
    commands->addStretch();

    capture = new KeyCapturePanel(port, this);

    // The outer layout is set on the tab itself, which then owns the row layouts added to it.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sizeRow);
    layout->addWidget(useGroup);
    layout->addLayout(choices);
    layout->addLayout(commands);
    layout->addWidget(capture);
    layout->addStretch();
}

} // namespace zorv
