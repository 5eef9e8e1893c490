/*
 * Builds the save tab. It has a read-only key file row with its save command, an advanced group
 * with rows for the number of copies and their spacing plus a header check box and two note
 * buttons, a paper group with the printer, the orientation and the printing and zoom commands, and
 * a row to join keys or make the next one. The constructor only creates, lays out and sets the
 * starting state of these widgets. Their public pointers are connected to commands by
 * KeyGenerationWindow. The stretches between groups spread them over the tab's full height.
 */
#include "ui/keys/generation/SaveKeyTab.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/keys/generation/KeyGenerationControls.h"
#include "ui/keys/generation/KeyGenerationTexts.h"

namespace zorv {

namespace {

using namespace keygentext;
using namespace keygen;

// "Caption: [field][arrows] unit  [Default]" on one row of the options grid. The arrows sit
// against their field, as one spin box, whatever the width of the grid's column.
void addNumberRow(QGridLayout& grid, QWidget* parent, QLineEdit* field, QToolButton* up, QToolButton* down,
                  const char* unit, QPushButton* reset, const ControlText& text)
{
    // The caption is the field's buddy, so its mnemonic moves focus to the number field.
    auto* caption = new QLabel(latin(text.caption), parent);
    caption->setBuddy(field);
    auto* arrows = new QVBoxLayout;
    // Zero spacing keeps the arrows touching each other and the field, so they read as one spin
    // box.
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    auto* spinBox = new QHBoxLayout;
    spinBox->setSpacing(0);
    spinBox->addWidget(field);
    spinBox->addLayout(arrows);
    // The stretch holds the field and arrows together at the left of the column, however wide the
    // column grows.
    spinBox->addStretch();
    // Each call appends its row below the existing ones, so rows appear in call order.
    const int row = grid.rowCount();
    grid.addWidget(caption, row, 0);
    grid.addLayout(spinBox, row, 1);
    // A null unit leaves column 2 empty, as the copies row does, while the reset button still
    // lands in column 3.
    if (unit != nullptr)
        grid.addWidget(new QLabel(latin(unit), parent), row, 2);
    grid.addWidget(reset, row, 3);
}

} // namespace

SaveKeyTab::SaveKeyTab(Interaction& port, QWidget* parent) : QWidget(parent)
{
    auto* fileCaption = new QLabel(latin(kKeyFile.caption), this);
    keyFile = new QLineEdit(this);
    keyFile->setReadOnly(true);
    keyFile->setMinimumWidth(keyFile->fontMetrics().horizontalAdvance(QString(40, u'x')));
    fileCaption->setBuddy(keyFile);
    describe(*keyFile, port, kKeyFile);
    saveKey = button(this, port, kSaveKey);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(fileCaption);
    fileRow->addWidget(keyFile, 1);
    fileRow->addWidget(saveKey);

    auto* advanced = new QGroupBox(latin(kAdvancedGroup), this);
    // The group title is trimmed for the accessible name, so padding in the visible title is not
    // read aloud.
    advanced->setAccessibleName(latin(kAdvancedGroup).trimmed());
    copies = numberField(advanced, port, kCopies, 3);
    copiesUp = arrowButton(advanced, port, Qt::UpArrow, kCopiesUp);
    copiesDown = arrowButton(advanced, port, Qt::DownArrow, kCopiesDown);
    copiesDefault = button(advanced, port, kCopiesDefault);
    copiesDefault->setAccessibleName(QCoreApplication::translate("KeyGenerationWindow", "Default number of copies"));
    spacing = numberField(advanced, port, kSpacing, 5);
    spacingUp = arrowButton(advanced, port, Qt::UpArrow, kSpacingUp);
    spacingDown = arrowButton(advanced, port, Qt::DownArrow, kSpacingDown);
    spacingDefault = button(advanced, port, kSpacingDefault);
    spacingDefault->setAccessibleName(
        QCoreApplication::translate("KeyGenerationWindow", "Default space between copies"));
    auto* numbers = new QGridLayout;
    addNumberRow(*numbers, advanced, copies, copiesUp, copiesDown, nullptr, copiesDefault, kCopies);
    addNumberRow(*numbers, advanced, spacing, spacingUp, spacingDown, kSpacingUnit, spacingDefault, kSpacing);
    // The empty fifth column takes the spare width, so the number rows stay packed to the left.
    numbers->setColumnStretch(4, 1);
    withHeader = checkBox(advanced, port, kWithHeader);
    // The header option starts checked each time the tab is built.
    withHeader->setChecked(true);
    noteF2 = button(advanced, port, kNoteF2);
    noteF3 = button(advanced, port, kNoteF3);
    auto* notes = new QHBoxLayout;
    notes->addWidget(withHeader);
    notes->addStretch();
    notes->addWidget(noteF2);
    notes->addWidget(noteF3);
    auto* advancedLayout = new QVBoxLayout(advanced);
    advancedLayout->addLayout(numbers);
    advancedLayout->addLayout(notes);

    auto* paper = new QGroupBox(latin(kPaperGroup), this);
    paper->setAccessibleName(latin(kPaperGroup).trimmed());
    printerName = new QLineEdit(paper);
    printerName->setReadOnly(true);
    describe(*printerName, port, kPrinterField);
    printer = button(paper, port, kPrinter);
    vertical = radioButton(paper, port, kVertical);
    horizontal = radioButton(paper, port, kHorizontal);
    // Both radio buttons share the paper group as parent, so Qt keeps them mutually exclusive;
    // vertical is the starting choice.
    vertical->setChecked(true);
    printTemplate = button(paper, port, kPrintTemplate);
    zoomKey = button(paper, port, kZoomKey);
    noteF1 = button(paper, port, kNoteF1);
    auto* printerRow = new QHBoxLayout;
    printerRow->addWidget(printerName, 1);
    printerRow->addWidget(printer);
    auto* orientation = new QHBoxLayout;
    orientation->addWidget(vertical);
    orientation->addWidget(horizontal);
    orientation->addStretch();
    auto* paperCommands = new QHBoxLayout;
    paperCommands->addWidget(printTemplate);
    paperCommands->addWidget(zoomKey);
    paperCommands->addStretch();
    paperCommands->addWidget(noteF1);
    auto* paperLayout = new QVBoxLayout(paper);
    paperLayout->addLayout(printerRow);
    paperLayout->addLayout(orientation);
    paperLayout->addLayout(paperCommands);

    joinKeys = button(this, port, kJoinKeys);
    nextKey = button(this, port, kNextKey);
    auto* keysRow = new QHBoxLayout;
    keysRow->addWidget(joinKeys);
    keysRow->addWidget(nextKey);
    keysRow->addStretch();

    // The tab is as tall as the key generation tab beside it: the rows share the height
    // instead of leaving its lower half empty, and the keys row ends at the bottom, level
    // with the window's own commands.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fileRow);
    layout->addStretch(1);
    layout->addWidget(advanced);
    layout->addStretch(1);
    layout->addWidget(paper);
    // The double stretch above the keys row keeps that row at the bottom, with twice the gap of
    // the other spaces.
    layout->addStretch(2);
    layout->addLayout(keysRow);
}

} // namespace zorv
