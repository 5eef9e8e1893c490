/*
 * Builds every widget of the main window into one central widget and hands pointers to them back
 * in a MainWindowControls, which the window keeps. BuildMainWindowControls stacks three parts from
 * top to bottom: the list frame (the list, the counter grid and one column of action buttons per
 * mode), the texts frame, and the two rows of options and commands. Everything is created here and
 * nothing is hidden, so which frame and column the person sees is left to the window. Captioned
 * controls go through button, checkBox and describe, which translate caption, hint and help in the
 * "MainWindow" context and register them with setControlHelp through the port.
 */
#include "ui/main/MainWindowLayout.h"

#include <algorithm>

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "ui/main/MainWindowTexts.h"
#include "ui/main/WipeRoundsBox.h"
#include "ui/shell/ControlHelp.h"
#include "ui/texts/TextPane.h"
#include "ui/texts/TextsPanel.h"

namespace zorv {

namespace {

using mainwindow::ControlText;

// Every text on a control passes through here, so it is looked up in the main window's translation
// context before Qt shows it.
QString latin(const char* text)
{
    return mainwindow::shown(text);
}

// Hands the control's translated caption, hint and help to setControlHelp, which shows them
// through the port on a right click.
void describe(QWidget& control, Interaction& port, const ControlText& text)
{
    setControlHelp(control, port, {latin(text.caption), latin(text.hint), latin(text.help)});
}

// The caption is set when the button is made, and describe registers the same caption again as the
// title of its help.
QPushButton* button(QWidget* parent, Interaction& port, const ControlText& text)
{
    auto* made = new QPushButton(latin(text.caption), parent);
    describe(*made, port, text);
    return made;
}

QCheckBox* checkBox(QWidget* parent, Interaction& port, const ControlText& text)
{
    auto* made = new QCheckBox(latin(text.caption), parent);
    describe(*made, port, text);
    return made;
}

// A column of action buttons, the first ones at the top.
QWidget* actionColumn(QWidget* parent, std::initializer_list<QPushButton**> buttons,
                      std::initializer_list<const ControlText*> texts, Interaction& port)
{
    // Buttons and texts are paired by position: the nth slot receives a button made from the nth
    // text. The texts list is read in step with the buttons, so it needs at least as many entries.
    auto* column = new QWidget(parent);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    auto text = texts.begin();
    for (QPushButton** slot : buttons) {
        *slot = button(column, port, **text++);
        layout->addWidget(*slot);
    }
    // The stretch after the last button takes all spare height, so the buttons stay packed at the
    // top of the column.
    layout->addStretch();
    return column;
}

// A flat multi-column list. There is no root decoration and no expanding, rows are chosen whole,
// several at a time with Shift or Ctrl, and a line is never edited in place.
QTreeView* buildList(QWidget* parent, Interaction& port)
{
    auto* list = new QTreeView(parent);
    list->setRootIsDecorated(false);
    list->setItemsExpandable(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setExpandsOnDoubleClick(false);
    // Room for the picture left of each name, 34 by 16 pixels.
    list->setIconSize(QSize(34, 16));
    list->setMinimumSize(460, 260);
    // A right click on a line offers the list's commands; elsewhere it explains the list.
    setControlHelp(*list, port, {latin(mainwindow::kListName), {}, {}});
    // The list's own help carries only its name, so its full explanation reaches a screen reader
    // through the accessible description instead.
    list->setAccessibleDescription(latin(mainwindow::kListHelp));
    // A right click on the column headers shows the full help of the list.
    setControlHelp(*list->header(), port, {latin(mainwindow::kListName), {}, latin(mainwindow::kListHelp)});
    return list;
}

QGroupBox* buildListFrame(QWidget* parent, MainWindowControls& controls, Interaction& port)
{
    auto* frame = new QGroupBox(latin(mainwindow::kFilesFrame), parent);
    controls.list = buildList(frame, port);

    // Four counters, placed two to a row. For i = 0 to 3 the columns are (i % 2) * 2 and the rows
    // are i / 2: 0 goes to row 0 columns 0–1, 1 to row 0 columns 2–3, 2 to row 1 columns 0–1, and
    // 3 to row 1 columns 2–3. The labels are made without text.
    auto* counters = new QGridLayout;
    for (std::size_t i = 0; i < controls.counterFields.size(); ++i) {
        auto* label = new QLabel(frame);
        auto* field = new QLineEdit(frame);
        // Read-only and never focused, so Tab passes over the counters.
        field->setReadOnly(true);
        field->setFocusPolicy(Qt::NoFocus);
        // Wide enough for the longest form a counter shows, with its "> " sign and a size in MB.
        field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("> 0000000  (>000.0 MB)")));
        label->setBuddy(field);
        setControlHelp(*field, port, {{}, {}, latin(mainwindow::kCounterHelp)});
        controls.counterLabels[i] = label;
        controls.counterFields[i] = field;
        const int column = static_cast<int>(i % 2) * 2;
        const int row = static_cast<int>(i / 2);
        counters->addWidget(label, row, column);
        counters->addWidget(field, row, column + 1);
    }
    // Column 4 lies past both label-and-field pairs and takes all spare width, so the pairs keep
    // their natural width on the left.
    counters->setColumnStretch(4, 1);

    // The order of each list is the top-to-bottom order of the buttons. The files column puts
    // Unselect first, while the decryption column puts Select first.
    controls.filesActions =
        actionColumn(frame,
                     {&controls.filesUnselect, &controls.filesSelect, &controls.filesSelectAll,
                      &controls.filesUnselectAll, &controls.encrypt, &controls.wipe},
                     {&mainwindow::kFilesUnselect, &mainwindow::kFilesSelect, &mainwindow::kFilesSelectAll,
                      &mainwindow::kFilesUnselectAll, &mainwindow::kEncrypt, &mainwindow::kWipeButton},
                     port);
    controls.decryptionActions = actionColumn(
        frame,
        {&controls.decryptionSelect, &controls.decryptionUnselect, &controls.decryptionSelectAll,
         &controls.decryptionUnselectAll, &controls.decrypt, &controls.decryptionArchiveInfo},
        {&mainwindow::kDecryptionSelect, &mainwindow::kDecryptionUnselect, &mainwindow::kDecryptionSelectAll,
         &mainwindow::kDecryptionUnselectAll, &mainwindow::kDecrypt, &mainwindow::kArchiveInfo},
        port);
    // The update column has seven buttons. kArchiveInfo serves both this column's archive-info
    // button and the decryption column's, so two separate buttons share one text.
    controls.updateActions = actionColumn(
        frame,
        {&controls.updateRemove, &controls.updateOverwrite, &controls.updateClear, &controls.updateClearAll,
         &controls.update, &controls.updateArchiveInfo, &controls.deleteArchive},
        {&mainwindow::kUpdateRemove, &mainwindow::kUpdateOverwrite, &mainwindow::kUpdateClear,
         &mainwindow::kUpdateClearAll, &mainwindow::kUpdate, &mainwindow::kArchiveInfo, &mainwindow::kDeleteArchive},
        port);
    // The column is as wide as the widest caption Encrypt can take.
    int encryptWidth = 0;
    // Encrypt's caption changes with Compress and Wipe, so the button's minimum width is that of
    // its widest possible caption plus 24 pixels. This has to happen before the column widths
    // below are measured, because the files column's sizeHint then already includes it.
    for (const char* caption : mainwindow::kEncryptCaptions)
        encryptWidth = std::max(encryptWidth, controls.encrypt->fontMetrics().horizontalAdvance(latin(caption)));
    controls.encrypt->setMinimumWidth(encryptWidth + 24);

    // One width for the three columns, so the list keeps its width from mode to mode.
    int columnWidth = 0;
    // The widest of the three column hints becomes the fixed width of all three: hints of 150, 160
    // and 170 pixels all become 170. Whichever column is shown, the list keeps its width.
    for (const QWidget* column : {controls.filesActions, controls.decryptionActions, controls.updateActions})
        columnWidth = std::max(columnWidth, column->sizeHint().width());
    for (QWidget* column : {controls.filesActions, controls.decryptionActions, controls.updateActions})
        column->setFixedWidth(columnWidth);

    // The list takes all spare height, and the counters sit below it at their natural height.
    auto* listAndCounters = new QVBoxLayout;
    listAndCounters->addWidget(controls.list, 1);
    listAndCounters->addLayout(counters);
    auto* layout = new QHBoxLayout(frame);
    // The list-and-counters part takes the spare width. All three action columns are added to the
    // same row.
    layout->addLayout(listAndCounters, 1);
    layout->addWidget(controls.filesActions);
    layout->addWidget(controls.decryptionActions);
    layout->addWidget(controls.updateActions);
    return frame;
}

QGroupBox* buildTextsFrame(QWidget* parent, MainWindowControls& controls, Interaction& port)
{
    // The TextsPanel supplies the pane and its own command column. The pane is also kept in
    // controls.textPane, and the command column sits above Generate key and Files with 8 pixels
    // between them.
    auto* frame = new QGroupBox(latin(mainwindow::kTextsFrame), parent);
    controls.textsPanel = new TextsPanel(frame, port);
    controls.textPane = controls.textsPanel->pane();
    controls.generateKey = button(frame, port, mainwindow::kGenerateKey);
    controls.files = button(frame, port, mainwindow::kFiles);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(controls.textsPanel->commandColumn());
    buttons->addSpacing(8);
    buttons->addWidget(controls.generateKey);
    buttons->addWidget(controls.files);
    buttons->addStretch();
    auto* layout = new QHBoxLayout(frame);
    // The panel takes all spare width, and the button column keeps its natural width.
    layout->addWidget(controls.textsPanel, 1);
    layout->addLayout(buttons);
    return frame;
}

QVBoxLayout* buildBottomRows(QWidget* parent, MainWindowControls& controls, Interaction& port)
{
    // Made in the order Tab visits them: the options row, then the commands row.
    controls.compress = checkBox(parent, port, mainwindow::kCompress);
    controls.wipeAfter = checkBox(parent, port, mainwindow::kWipeAfter);
    // The label's text is the caption of kWipeRounds, while the box itself gets the hint and help
    // through describe below.
    controls.roundsLabel = new QLabel(latin(mainwindow::kWipeRounds.caption), parent);
    controls.rounds = new WipeRoundsBox(parent);
    // The accessible name is the caption without its last character: "Wipe rounds:" becomes "Wipe
    // rounds". A translated caption loses its last character in the same way.
    controls.rounds->lineEdit()->setAccessibleName(latin(mainwindow::kWipeRounds.caption).chopped(1));
    // The drop-down list of the box is a control of its own for a screen reader.
    controls.rounds->view()->setAccessibleName(latin(mainwindow::kWipeRounds.caption).chopped(1));
    // Links the label to the rounds box, so the label names the box it stands for.
    controls.roundsLabel->setBuddy(controls.rounds);
    describe(*controls.rounds, port, mainwindow::kWipeRounds);
    // The label repeats the box's hint and help but gets no caption of its own, since its visible
    // text already is that caption.
    setControlHelp(*controls.roundsLabel, port,
                   {{}, latin(mainwindow::kWipeRounds.hint), latin(mainwindow::kWipeRounds.help)});
    controls.note = button(parent, port, mainwindow::kNote);
    controls.addFiles = button(parent, port, mainwindow::kAddFiles);
    controls.openArchive = button(parent, port, mainwindow::kOpenArchive);
    controls.texts = button(parent, port, mainwindow::kTexts);
    controls.about = button(parent, port, mainwindow::kAbout);
    controls.escape = button(parent, port, mainwindow::kEscape);

    // The options row: Compress, Wipe, the rounds label and box, then NOTE, with a stretch after
    // them on the right.
    auto* options = new QHBoxLayout;
    for (QWidget* control : std::initializer_list<QWidget*>{controls.compress, controls.wipeAfter, controls.roundsLabel,
                                                            controls.rounds, controls.note})
        options->addWidget(control);
    options->addStretch();
    auto* commands = new QHBoxLayout;
    for (QWidget* control : std::initializer_list<QWidget*>{controls.addFiles, controls.openArchive, controls.texts})
        commands->addWidget(control);
    // The stretch pushes About and Exit to the right edge, away from Add files, Open and Texts.
    commands->addStretch();
    commands->addWidget(controls.about);
    commands->addWidget(controls.escape);
    auto* rows = new QVBoxLayout;
    rows->addLayout(options);
    rows->addLayout(commands);
    return rows;
}

} // namespace

// Each builder fills the same controls struct in place. Both frames get stretch 1 and the bottom
// rows keep their natural height.
MainWindowControls BuildMainWindowControls(QWidget& central, Interaction& port)
{
    MainWindowControls controls;
    // The parts are built top to bottom. Qt's default Tab order follows the order widgets are
    // created, so focus runs through the list frame, then the texts frame, then the bottom rows.
    controls.listFrame = buildListFrame(&central, controls, port);
    controls.textsFrame = buildTextsFrame(&central, controls, port);
    auto* layout = new QVBoxLayout(&central);
    layout->addWidget(controls.listFrame, 1);
    layout->addWidget(controls.textsFrame, 1);
    layout->addLayout(buildBottomRows(&central, controls, port));
    // The struct holds only pointers, so the copy handed back points at the same widgets. Those
    // widgets belong to central and its children through Qt's parent ownership.
    return controls;
}

} // namespace zorv
