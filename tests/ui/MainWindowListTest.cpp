/*
 * Drives the main window's file list through its fixture. A parameterized table checks which
 * command CommandForKey returns for each list mode, key and exact modifier set, and the remaining
 * tests press keys, click and open menus on the live list. The browsing tests build a small folder
 * tree on disk and add only its top level, so they can check in order the walk into a folder, the
 * way back through the parent line, and the counters before and after a walk. Archive tests load
 * entries with showArchive in decryption or update mode and follow how each key changes entry
 * states, counters and button states.
 */
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include "MainWindowFixture.h"
#include "ui/view/MainCommand.h"

namespace zorv::test {
namespace {

// The keyboard table, with exact modifiers.
struct KeyCase {
    ListMode mode;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // An empty command means the key, with exactly these modifiers, has no command in this mode.
    std::optional<MainCommand> command;
};

// Short names for the modifier sets, so each table row fits on one line.
constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;
constexpr Qt::KeyboardModifiers kNoMod = Qt::NoModifier;
using C = MainCommand;
const ListMode F = ListMode::Files;
const ListMode D = ListMode::Decryption;
const ListMode U = ListMode::Update;
const ListMode T = ListMode::Texts;

// Each row becomes one test instance. The same key can mean different things per mode; for
// example, plain Backspace gives Unselect in Files and Decryption modes but Clear in Update mode,
// where Delete gives Remove. The keypad Enter row carries KeypadModifier, as Qt reports it for
// that key, and still expects OpenLine.
const KeyCase kKeyCases[] = {
    {F, Qt::Key_Space, kNoMod, C::Select},
    {D, Qt::Key_Space, kNoMod, C::Select},
    {U, Qt::Key_Space, kNoMod, C::Overwrite},
    {F, Qt::Key_Space, kCtrl, C::SelectAll},
    {D, Qt::Key_Space, kCtrl, C::SelectAll},
    {U, Qt::Key_Space, kCtrl, C::OverwriteAll},
    {F, Qt::Key_Delete, kNoMod, C::Unselect},
    {F, Qt::Key_Backspace, kNoMod, C::Unselect},
    {D, Qt::Key_Delete, kNoMod, C::Unselect},
    {D, Qt::Key_Backspace, kNoMod, C::Unselect},
    {U, Qt::Key_Delete, kNoMod, C::Remove},
    {U, Qt::Key_Backspace, kNoMod, C::Clear},
    {F, Qt::Key_Delete, kCtrl, C::UnselectAll},
    {F, Qt::Key_Backspace, kCtrl, C::UnselectAll},
    {D, Qt::Key_Delete, kCtrl, C::UnselectAll},
    {D, Qt::Key_Backspace, kCtrl, C::UnselectAll},
    {U, Qt::Key_Delete, kCtrl, C::RemoveAll},
    {U, Qt::Key_Backspace, kCtrl, C::ClearAll},
    {F, Qt::Key_Return, kNoMod, C::OpenLine},
    {D, Qt::Key_Enter, Qt::KeypadModifier, C::OpenLine},
    {U, Qt::Key_Return, kNoMod, C::OpenLine},
    {F, Qt::Key_Return, kCtrl, C::Encrypt},
    {D, Qt::Key_Return, kCtrl, C::Decrypt},
    {U, Qt::Key_Return, kCtrl, C::Update},
    {F, Qt::Key_Return, kCtrlShift, C::Wipe},
    {D, Qt::Key_Return, kCtrlShift, std::nullopt},
    {U, Qt::Key_Return, kCtrlShift, std::nullopt},
    {F, Qt::Key_Insert, kNoMod, C::AddFiles},
    {D, Qt::Key_Insert, kNoMod, std::nullopt},
    {U, Qt::Key_Insert, kNoMod, C::AddFiles},
    {F, Qt::Key_Insert, kCtrl, C::OpenArchive},
    {D, Qt::Key_Insert, kCtrl, C::OpenArchive},
    {U, Qt::Key_Insert, kCtrl, C::OpenArchive},
    {F, Qt::Key_Tab, kCtrl, C::ToggleTexts},
    {D, Qt::Key_Tab, kCtrl, C::ToggleTexts},
    {U, Qt::Key_Tab, kCtrl, C::ToggleTexts},
    {T, Qt::Key_Tab, kCtrl, C::ToggleTexts},
    {F, Qt::Key_I, kCtrl, std::nullopt},
    {D, Qt::Key_I, kCtrl, C::ArchiveInfo},
    {U, Qt::Key_I, kCtrl, C::ArchiveInfo},
    {F, Qt::Key_D, kCtrl, std::nullopt},
    {D, Qt::Key_D, kCtrl, std::nullopt},
    {U, Qt::Key_D, kCtrl, C::DeleteArchive},
    {F, Qt::Key_K, kCtrl, C::GenerateKey},
    {D, Qt::Key_K, kCtrl, C::GenerateKey},
    {U, Qt::Key_K, kCtrl, C::GenerateKey},
    {F, Qt::Key_Escape, kNoMod, C::Escape},
    {D, Qt::Key_Escape, kNoMod, C::Escape},
    {U, Qt::Key_Escape, kNoMod, C::Escape},
    {T, Qt::Key_Escape, kNoMod, C::Escape},
    {F, Qt::Key_F1, kNoMod, C::Note},
    {D, Qt::Key_F1, kNoMod, std::nullopt},
    {U, Qt::Key_F1, kNoMod, C::Note},
    {F, Qt::Key_F12, kNoMod, C::About},
    {T, Qt::Key_F12, kNoMod, C::About},
    // Only exactly the written modifiers count.
    {F, Qt::Key_Space, kShift, std::nullopt},
    {F, Qt::Key_Space, kCtrlShift, std::nullopt},
    {F, Qt::Key_Space, Qt::AltModifier, std::nullopt},
    {F, Qt::Key_Return, kShift, std::nullopt},
    {F, Qt::Key_Return, kCtrl | Qt::AltModifier, std::nullopt},
    {F, Qt::Key_Delete, kCtrlShift, std::nullopt},
    {F, Qt::Key_Tab, kNoMod, std::nullopt},
    {U, Qt::Key_D, kCtrlShift, std::nullopt},
    {F, Qt::Key_K, kNoMod, std::nullopt},
    {F, Qt::Key_Escape, kCtrl, std::nullopt},
    // Texts mode leaves the list's keys to its editor.
    {T, Qt::Key_Space, kNoMod, std::nullopt},
    {T, Qt::Key_Return, kCtrl, std::nullopt},
    {T, Qt::Key_Insert, kCtrl, std::nullopt},
};

// Carries no state of its own; each instance reads its KeyCase through GetParam.
class MainWindowKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MainWindowKeyTable, KeyStandsForItsCommandInTheMode)
{
    const KeyCase& c = GetParam();
    // The optional values are compared whole, so a row with no command passes only when
    // CommandForKey also returns an empty optional.
    EXPECT_EQ(CommandForKey(c.mode, c.key, c.modifiers), c.command);
}

// ValuesIn takes the array as it stands, so a row added to kKeyCases becomes a new test with no
// other change.
INSTANTIATE_TEST_SUITE_P(Keys, MainWindowKeyTable, ::testing::ValuesIn(kKeyCases));

using MainWindowList = MainWindowFixture;

// A folder with a subfolder and files whose names differ in letter case.
class MainWindowBrowsing : public MainWindowFixture {
protected:
    // The file sizes feed every size and counter text checked below: docs holds 2000 + 10 + 31 + 6
    // = 2047 bytes, and top.txt holds 999.
    void SetUp() override
    {
        makeFile("docs/b.txt", 2000);
        makeFile("docs/A.txt", 10);
        makeFile("docs/c.txt", 31);
        makeFile("docs/Inner/deep.txt", 6);
        makeFile("top.txt", 999);
        // docs goes in with size 0 and top.txt with its 999 bytes, so the folder's contents are
        // unknown until a walk reaches it.
        add({{"docs", true, 0}, {"top.txt", false, 999}});
    }
    // Keeps the trailing slash, so a file name can be appended directly when looking up an entry.
    std::string docs() const { return folder.path() + "/docs/"; }
};

TEST_F(MainWindowBrowsing, RootShowsFoldersBeforeFilesWithSizeAndLocation)
{
    EXPECT_EQ(names(), (QStringList{"docs", "top.txt"}));
    EXPECT_EQ(cell("docs", 1), "--"); // not walked yet
    EXPECT_EQ(cell("top.txt", 1), "999 B");
    EXPECT_EQ(cell("top.txt", 2), QString::fromStdString(folder.path()));
    EXPECT_EQ(list().model()->headerData(0, Qt::Horizontal).toString(), "Folder / File Name");
    EXPECT_EQ(list().model()->headerData(1, Qt::Horizontal).toString(), "Size");
    EXPECT_EQ(list().model()->headerData(2, Qt::Horizontal).toString(), "Location");
    // The ">" marks a lower bound: only top.txt's 999 bytes are known while docs is still
    // unwalked.
    EXPECT_EQ(ui().counterFields[0]->text(), "> 2  (>999 B)");
}

TEST_F(MainWindowBrowsing, EnterWalksAPendingFolderAndTheParentLineGoesBack)
{
    choose("docs");
    press(Qt::Key_Return);
    // The walk reports progress through the scripted port, and the test checks both its first
    // headline and that it finished.
    EXPECT_EQ(port.progressHeadlines().front(), "Analysing folder structure...");
    EXPECT_TRUE(port.progressFinished());
    EXPECT_TRUE(window->centralWidget()->isEnabled());
    // Folders first, then files, letter case ignored.
    EXPECT_EQ(names(), (QStringList{" . .", "Inner", "A.txt", "b.txt", "c.txt"}));
    // Sizes are in units of 1000 bytes: 2000 B shows as 2.00 KB.
    EXPECT_EQ(cell("b.txt", 1), "2.00 KB");
    EXPECT_EQ(cell("b.txt", 2), QString::fromStdString(folder.path() + "/docs"));
    EXPECT_EQ(list().currentIndex().row(), 0);
    EXPECT_TRUE(list().hasFocus()); // the walk gave the window back with the focus on the list
    // Seven entries (docs, Inner, three files, deep.txt, top.txt) and 3046 bytes, shown as 3.05
    // KB.
    EXPECT_EQ(ui().counterFields[0]->text(), "= 7  (3.05 KB)");

    choose("Inner");
    press(Qt::Key_Return);
    EXPECT_EQ(names(), (QStringList{" . .", "deep.txt"}));

    // Going up puts the current line back on the folder that was left, which the next check
    // confirms.
    press(Qt::Key_Return); // on " . ."
    EXPECT_EQ(names(), (QStringList{" . .", "Inner", "A.txt", "b.txt", "c.txt"}));
    EXPECT_EQ(list().currentIndex().data().toString(), "Inner");

    choose(" . .");
    press(Qt::Key_Return);
    EXPECT_EQ(names(), (QStringList{"docs", "top.txt"}));
    EXPECT_EQ(list().currentIndex().data().toString(), "docs");
    // Once walked, docs shows its real size: 2047 bytes, shown as 2.05 KB.
    EXPECT_EQ(cell("docs", 1), "2.05 KB");
}

TEST_F(MainWindowBrowsing, DoubleClickOpensAFolderButNotAFile)
{
    const auto doubleClick = [this](const QString& name) {
        // Without this, visualRect could still be empty for rows not yet laid out, and the clicks
        // would miss.
        QApplication::processEvents(); // the view lays its rows out when it next gets to it
        const QModelIndex index = list().model()->index(static_cast<int>(names().indexOf(name)), 0);
        const QPoint where = list().visualRect(index).center();
        // As the system delivers it: a click, then the second press as a double click.
        QTest::mouseClick(list().viewport(), Qt::LeftButton, Qt::NoModifier, where);
        QTest::mouseDClick(list().viewport(), Qt::LeftButton, Qt::NoModifier, where);
    };
    doubleClick("top.txt");
    // A double click on a file leaves the listing unchanged.
    EXPECT_EQ(names(), (QStringList{"docs", "top.txt"}));
    doubleClick("docs");
    EXPECT_EQ(names().front(), " . .");
    doubleClick(" . .");
    EXPECT_EQ(names(), (QStringList{"docs", "top.txt"}));
}

TEST_F(MainWindowBrowsing, AnAbortedWalkLeavesTheFolderPendingAtTheRootLevel)
{
    // The scripted port aborts at its second progress call, so the walk stops partway.
    port.abortAtProgressCall(2);
    choose("docs");
    press(Qt::Key_Return);
    EXPECT_EQ(names(), (QStringList{"docs", "top.txt"}));
    // After the abort, docs is still marked as waiting for its top-level scan.
    EXPECT_EQ(entry(docs())->pendingScan(), kScanPendingTopLevel);
    // The counter keeps its lower-bound form because the walk did not complete.
    EXPECT_EQ(ui().counterFields[0]->text(), "> 2  (>999 B)");
    EXPECT_TRUE(window->centralWidget()->isEnabled());
}

TEST_F(MainWindowBrowsing, SelectionKeysChangeStatesCountersAndPictures)
{
    choose("docs");
    press(Qt::Key_Return);
    // Unselect one file: its folder now holds only part of the selection.
    choose("b.txt");
    // In Files mode, plain Delete is Unselect, which marks the file as ignored.
    press(Qt::Key_Delete);
    EXPECT_EQ(entry(docs() + "b.txt")->state(), kStateIgnored);
    EXPECT_EQ(entry(docs())->state(), kStateNewFolder);
    // Counter field 1 counts the ignored entries: one file of 2000 bytes.
    EXPECT_EQ(ui().counterFields[1]->text(), "= 1  (2.00 KB)");
    EXPECT_EQ(list().currentIndex().data().toString(), "b.txt"); // the place is kept
    const QString ignored = list().currentIndex().data(Qt::AccessibleDescriptionRole).toString();
    // The ignored state is also exposed to accessibility tools through the row's description.
    EXPECT_EQ(ignored, "file, ignored");

    press(Qt::Key_Space);
    EXPECT_EQ(entry(docs() + "b.txt")->state(), kStateSelected);
    EXPECT_EQ(entry(docs())->state(), kStateSelected); // the clean-up
    EXPECT_EQ(ui().counterFields[1]->text(), "= 0  (0 B)");

    // Ctrl+Delete unselects everything; Ctrl+Space selects it again.
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(entry(folder.path() + "/top.txt")->state(), kStateIgnored);
    EXPECT_FALSE(ui().encrypt->isEnabled());
    // With nothing selected, Encrypt is disabled and the Escape button reads "Clear [Esc]".
    EXPECT_EQ(ui().escape->text(), "Clear [Esc]");
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(entry(folder.path() + "/top.txt")->state(), kStateSelected);
    EXPECT_TRUE(ui().encrypt->isEnabled());

    // A modifier that is not in the table does nothing.
    press(Qt::Key_Delete, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(entry(folder.path() + "/top.txt")->state(), kStateSelected);
}

TEST_F(MainWindowBrowsing, TheParentLineIsNeverActedOn)
{
    choose("docs");
    press(Qt::Key_Return);
    // The chosen lines include both the parent line and b.txt.
    list().selectAll(); // the parent line comes first
    press(Qt::Key_Delete);
    // b.txt keeps its selected state even though it was among the chosen lines when Delete was
    // pressed.
    EXPECT_EQ(entry(docs() + "b.txt")->state(), kStateSelected);
}

TEST_F(MainWindowBrowsing, ButtonsAndTheLineMenuActOnTheChosenLines)
{
    choose("top.txt");
    // The button acts on the current line, just as the Delete key would.
    QTest::mouseClick(ui().filesUnselect, Qt::LeftButton);
    EXPECT_EQ(entry(folder.path() + "/top.txt")->state(), kStateIgnored);

    QStringList offered;
    // The callback runs when the next menu opens. It records the menu's entries, picks the second
    // one and closes the menu so the event returns.
    onNextMenu([&offered](QMenu& menu) {
        for (QAction* action : menu.actions())
            offered << action->text();
        menu.actions().at(1)->trigger(); // "Select"
        menu.close();
    });
    // The menu key opens the menu at the current line.
    QContextMenuEvent menuKey(QContextMenuEvent::Keyboard, QPoint(), list().mapToGlobal(QPoint()));
    QApplication::sendEvent(&list(), &menuKey);
    // The line menu offers "Unselect" first and "Select" second, matching the index triggered
    // above.
    EXPECT_EQ(offered, (QStringList{"Unselect", "Select", "Select All", "Unselect All"}));
    EXPECT_EQ(entry(folder.path() + "/top.txt")->state(), kStateSelected);

    // Below the last line the right click explains the list instead.
    const QPoint below(5, list().viewport()->height() - 2);
    QContextMenuEvent click(QContextMenuEvent::Mouse, below, list().viewport()->mapToGlobal(below));
    QApplication::sendEvent(list().viewport(), &click);
    // Exactly one information text appears, and it must mention the parent line " . .".
    ASSERT_EQ(port.informationTexts().size(), 1U);
    EXPECT_NE(port.informationTexts()[0].find(" . ."), std::string::npos);
}

struct MenuCase {
    ArchiveOpenMode mode;
    // The menu entries expected in their shown order.
    QStringList offered;
};

class MainWindowArchiveMenu : public MainWindowFixture, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MainWindowArchiveMenu, RightClickOnALineOffersTheCommandsOfTheMode)
{
    // A single top-level file gives the list one row to right-click.
    showArchive(GetParam().mode, {{kKindTopFile, "/data/a.txt"}});
    QApplication::processEvents(); // the view lays its rows out
    QStringList offered;
    onNextMenu([&offered](QMenu& menu) {
        for (QAction* action : menu.actions())
            offered << action->text();
        menu.close();
    });
    // The click goes to the centre of the first row so that it lands on a line rather than below
    // the last one.
    const QPoint onLine = list().visualRect(list().model()->index(0, 0)).center();
    QContextMenuEvent click(QContextMenuEvent::Mouse, onLine, list().viewport()->mapToGlobal(onLine));
    QApplication::sendEvent(list().viewport(), &click);
    EXPECT_EQ(offered, GetParam().offered);
}

// The decryption menu lists selection commands, while the update menu lists overwrite, remove and
// clear commands.
INSTANTIATE_TEST_SUITE_P(
    Modes, MainWindowArchiveMenu,
    ::testing::Values(MenuCase{ArchiveOpenMode::Decryption, {"Select", "Select All", "Unselect", "Unselect All"}},
                      MenuCase{ArchiveOpenMode::Update, {"Overwrite", "Remove", "Clear", "Clear All"}}));

TEST_F(MainWindowList, DecryptionSelectMarksAFolderAndItsPath)
{
    // Only the top folder and the top file are listed at first; deeper entries appear once docs is
    // opened.
    showArchive(ArchiveOpenMode::Decryption, {{kKindTopFolder, "/data/docs/"},
                                              {kKindFolder, "/data/docs/sub/"},
                                              {kKindFile, "/data/docs/sub/a.txt"},
                                              {kKindFile, "/data/docs/b.txt"},
                                              {kKindTopFile, "/data/c.txt"}});
    EXPECT_EQ(names(), (QStringList{"docs", "c.txt"}));
    choose("docs");
    press(Qt::Key_Return);
    choose("sub");
    // Selecting sub marks it and its file for decryption, turns docs to partly marked and leaves
    // b.txt untouched.
    press(Qt::Key_Space);
    EXPECT_EQ(entry("/data/docs/sub/a.txt")->state(), kStateDecrypt);
    EXPECT_EQ(entry("/data/docs/sub/")->state(), kStateDecrypt);
    EXPECT_EQ(entry("/data/docs/")->state(), kStatePartly);
    EXPECT_EQ(entry("/data/docs/b.txt")->state(), kStateNone);
    EXPECT_TRUE(ui().decrypt->isEnabled());
    // Counter field 0 reports the two marked entries.
    EXPECT_EQ(ui().counterFields[0]->text(), "= 2  (1.00 KB)");
    // Ctrl+Backspace is UnselectAll in decryption mode, so nothing is left to decrypt.
    press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_FALSE(ui().decrypt->isEnabled());
}

TEST_F(MainWindowList, UpdateKeysPlanRemovalOverwritingAndClearing)
{
    showArchive(ArchiveOpenMode::Update, {{kKindTopFile, "/data/a.txt"}, {kKindTopFile, "/data/b.txt"}});
    choose("a.txt");
    // In update mode, Delete plans a removal, Space an overwrite and Backspace clears the plan;
    // counter fields 3 and 2 count removals and overwrites.
    press(Qt::Key_Delete);
    EXPECT_EQ(entry("/data/a.txt")->state(), kStateRemove);
    EXPECT_EQ(ui().counterFields[3]->text(), "= 1  (1.00 KB)");
    press(Qt::Key_Space);
    EXPECT_EQ(entry("/data/a.txt")->state(), kStateOverwrite);
    EXPECT_EQ(ui().counterFields[2]->text(), "= 1  (1.00 KB)");
    // Enabling wipeAfter depends on there being an overwrite; clearing every plan disables it
    // again.
    EXPECT_TRUE(ui().wipeAfter->isEnabled()); // an overwritten file may be wiped afterwards
    press(Qt::Key_Backspace);
    EXPECT_EQ(entry("/data/a.txt")->state(), kStateNone);
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(entry("/data/b.txt")->state(), kStateRemove);
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_EQ(entry("/data/b.txt")->state(), kStateOverwrite);
    press(Qt::Key_Backspace, Qt::ControlModifier);
    EXPECT_EQ(entry("/data/b.txt")->state(), kStateNone);
    EXPECT_FALSE(ui().wipeAfter->isEnabled());
}

TEST_F(MainWindowList, KeysOnButtonsReachTheWindowAndTheRegistryOpensOtherWindows)
{
    int selection = 0;
    int about = 0;
    // The registered handlers count how often each command arrives, whether it comes from a key or
    // a button.
    window->commands().add(MainCommand::AddFiles, [&selection] { ++selection; });
    window->commands().add(MainCommand::About, [&about] { ++about; });
    // Keys pressed while a button has focus still reach the window's key table: Insert gives
    // AddFiles and F12 gives About.
    QTest::keyClick(ui().openArchive, Qt::Key_Insert);
    QTest::keyClick(ui().note, Qt::Key_F12);
    QTest::mouseClick(ui().addFiles, Qt::LeftButton);
    QTest::mouseClick(ui().about, Qt::LeftButton);
    // Each count is 2: one from a key and one from a click.
    EXPECT_EQ(selection, 2);
    EXPECT_EQ(about, 2);

    // F1 gives Note in the current mode and shows one information text through the port. The check
    // looks only for a phrase within that text.
    QTest::keyClick(ui().texts, Qt::Key_F1);
    ASSERT_EQ(port.informationTexts().size(), 1U);
    EXPECT_NE(port.informationTexts()[0].find("35 by some sources"), std::string::npos);

    // In decryption mode " Add files [Ins]" is dimmed and Insert does nothing.
    showArchive(ArchiveOpenMode::Decryption, {{kKindTopFile, "/data/a.txt"}});
    // Per the key table, Insert has no command in decryption mode, so the AddFiles handler count
    // stays at 2.
    press(Qt::Key_Insert);
    EXPECT_EQ(selection, 2);
}

} // namespace
} // namespace zorv::test
