/*
 * Checks the main window's controls in each list mode and several single behaviours of its
 * controls. A table of cases names a scene, a getter into MainWindowControls, an expected caption,
 * visibility and enablement. A parameterized test drives a fresh fixture window into the scene and
 * compares one control per case. The fixed tests cover these behaviours: the Encrypt caption
 * following the two check boxes, emptying the list, the wipe-rounds box, accessible names, tab
 * order, right-click help on a dimmed button, first placement, returning from Texts mode, and an
 * opened archive carrying its compression into the options.
 */
#include <QAccessible>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeView>

#include "MainWindowFixture.h"
#include "ui/WindowPlacement.h"
#include "ui/main/WipeRoundsBox.h"

namespace zorv::test {
namespace {

// Which state the window is driven into before a case's control is read; enter maps each value to
// the fixture calls that reach it.
enum class Scene { FilesEmpty, FilesWithItems, Decryption, Update, Texts };

// One row of the table. The control is reached through get on the window's controls, and the
// control string only feeds the generated test name.
struct ControlCase {
    Scene scene;
    const char* control;
    QWidget* (*get)(const MainWindowControls&);
    const char* caption; // nullptr: not compared
    // Checked against isVisible, so a control hidden by its frame counts as not visible even if
    // its own flag is set.
    bool visible;
    // Compared only for visible rows (see the test body), so for hidden rows it is not checked.
    bool enabled;
};

// Expands to two initializers: the member name as a string and a capture-free lambda that converts
// to the get pointer; CONTROL(encrypt) gives "encrypt" and a lambda returning c.encrypt.
#define CONTROL(member) #member, [](const MainWindowControls& c) -> QWidget* { return c.member; }
// Same for one of counterFields: COUNTER(2) gives "counter 2" and a lambda returning
// c.counterFields[2], so the index must stay within that array.
#define COUNTER(i) "counter " #i, [](const MainWindowControls& c) -> QWidget* { return c.counterFields[i]; }

// Rows are grouped by scene, and each row becomes its own test instance on a new window. A control
// with no row for a scene is not checked in that scene.
const ControlCase kControlCases[] = {
    // Files mode with an empty list.
    {Scene::FilesEmpty, CONTROL(listFrame), " Folders and Files to Encrypt of Wipe ", true, true},
    {Scene::FilesEmpty, CONTROL(filesUnselect), "Unselect [Del]", true, false},
    {Scene::FilesEmpty, CONTROL(filesSelect), "Select [Spc]", true, false},
    {Scene::FilesEmpty, CONTROL(filesSelectAll), "Select All [C Spc]", true, false},
    {Scene::FilesEmpty, CONTROL(filesUnselectAll), "Unselect All [C Del]", true, false},
    {Scene::FilesEmpty, CONTROL(encrypt), "Encrypt [C Ent]", true, false},
    {Scene::FilesEmpty, CONTROL(wipe), "Wipe [CS Ent]", true, false},
    {Scene::FilesEmpty, CONTROL(decrypt), "Decrypt [C Ent]", false, false},
    {Scene::FilesEmpty, CONTROL(update), "Update [C Ent]", false, true},
    {Scene::FilesEmpty, CONTROL(addFiles), " Add files [Ins]", true, true},
    {Scene::FilesEmpty, CONTROL(openArchive), " Open [C Ins]", true, true},
    {Scene::FilesEmpty, CONTROL(texts), "Texts [C Tab]", true, true},
    {Scene::FilesEmpty, CONTROL(compress), "Compress", true, false},
    {Scene::FilesEmpty, CONTROL(wipeAfter), "Wipe", true, false},
    {Scene::FilesEmpty, CONTROL(roundsLabel), "Wipe rounds:", true, false},
    {Scene::FilesEmpty, CONTROL(rounds), nullptr, true, false},
    {Scene::FilesEmpty, CONTROL(note), "NOTE [F1]", true, true},
    {Scene::FilesEmpty, CONTROL(about), "About [F12]", true, true},
    {Scene::FilesEmpty, CONTROL(escape), "Exit [Esc]", true, true},
    {Scene::FilesEmpty, COUNTER(0), "= 0  (0 B)", true, true},
    {Scene::FilesEmpty, COUNTER(1), "= 0  (0 B)", true, true},
    {Scene::FilesEmpty, COUNTER(2), nullptr, false, true},
    {Scene::FilesEmpty, COUNTER(3), nullptr, false, true},
    {Scene::FilesEmpty, CONTROL(textsFrame), " Text to Encrypt or Decrypt ", false, true},
    // Files mode with one selected file of 1500 bytes.
    {Scene::FilesWithItems, CONTROL(filesUnselect), "Unselect [Del]", true, true},
    {Scene::FilesWithItems, CONTROL(filesSelect), "Select [Spc]", true, true},
    {Scene::FilesWithItems, CONTROL(filesSelectAll), "Select All [C Spc]", true, true},
    {Scene::FilesWithItems, CONTROL(filesUnselectAll), "Unselect All [C Del]", true, true},
    {Scene::FilesWithItems, CONTROL(encrypt), "Encrypt [C Ent]", true, true},
    {Scene::FilesWithItems, CONTROL(wipe), "Wipe [CS Ent]", true, true},
    {Scene::FilesWithItems, CONTROL(compress), "Compress", true, true},
    {Scene::FilesWithItems, CONTROL(wipeAfter), "Wipe", true, true},
    {Scene::FilesWithItems, CONTROL(rounds), nullptr, true, true},
    {Scene::FilesWithItems, CONTROL(escape), "Clear [Esc]", true, true},
    {Scene::FilesWithItems, COUNTER(0), "= 1  (1.50 KB)", true, true},
    {Scene::FilesWithItems, COUNTER(1), "= 0  (0 B)", true, true},
    // Decryption mode, nothing marked yet.
    {Scene::Decryption, CONTROL(listFrame), " Folders and Files to Decrypt ", true, true},
    {Scene::Decryption, CONTROL(decryptionSelect), "Select [Spc]", true, true},
    {Scene::Decryption, CONTROL(decryptionUnselect), "Unselect [Del]", true, true},
    {Scene::Decryption, CONTROL(decryptionSelectAll), "Select All [C Spc]", true, true},
    {Scene::Decryption, CONTROL(decryptionUnselectAll), "Unselect All [C Del]", true, true},
    {Scene::Decryption, CONTROL(decrypt), "Decrypt [C Ent]", true, false},
    {Scene::Decryption, CONTROL(decryptionArchiveInfo), "Archive info [Ci]", true, true},
    {Scene::Decryption, CONTROL(filesSelect), nullptr, false, true},
    {Scene::Decryption, CONTROL(encrypt), nullptr, false, false},
    {Scene::Decryption, CONTROL(addFiles), " Add files [Ins]", true, false},
    {Scene::Decryption, CONTROL(openArchive), " Open [C Ins]", true, true},
    {Scene::Decryption, CONTROL(texts), "Texts [C Tab]", true, true},
    {Scene::Decryption, CONTROL(compress), nullptr, false, false},
    {Scene::Decryption, CONTROL(wipeAfter), nullptr, false, false},
    {Scene::Decryption, CONTROL(rounds), nullptr, false, false},
    {Scene::Decryption, CONTROL(note), nullptr, false, true},
    {Scene::Decryption, CONTROL(escape), "Close [Esc]", true, true},
    {Scene::Decryption, COUNTER(0), "= 0  (0 B)", true, true},
    {Scene::Decryption, COUNTER(1), nullptr, false, true},
    // Update mode, nothing planned yet.
    {Scene::Update, CONTROL(listFrame), " Folders and Files to Update in Archive ", true, true},
    {Scene::Update, CONTROL(updateRemove), "Remove [Del]", true, true},
    {Scene::Update, CONTROL(updateOverwrite), "Overwrite [Spc]", true, true},
    {Scene::Update, CONTROL(updateClear), "Clear [Bsp]", true, true},
    {Scene::Update, CONTROL(updateClearAll), "Clear All [C Bsp]", true, true},
    {Scene::Update, CONTROL(update), "Update [C Ent]", true, true},
    {Scene::Update, CONTROL(updateArchiveInfo), "Archive info [Ci]", true, true},
    {Scene::Update, CONTROL(deleteArchive), "Delete [Cd]", true, true},
    {Scene::Update, CONTROL(decrypt), nullptr, false, false},
    {Scene::Update, CONTROL(addFiles), " Add files [Ins]", true, true},
    {Scene::Update, CONTROL(compress), "Compress", true, false},
    {Scene::Update, CONTROL(wipeAfter), "Wipe", true, false},
    {Scene::Update, CONTROL(rounds), nullptr, true, false},
    {Scene::Update, CONTROL(note), "NOTE [F1]", true, true},
    {Scene::Update, CONTROL(escape), "Close [Esc]", true, true},
    {Scene::Update, COUNTER(0), "= 0  (0 B)", true, true},
    {Scene::Update, COUNTER(1), "= 0  (0 B)", true, true},
    {Scene::Update, COUNTER(2), "= 0  (0 B)", true, true},
    {Scene::Update, COUNTER(3), "= 0  (0 B)", true, true},
    // Texts mode, entered from files mode.
    {Scene::Texts, CONTROL(listFrame), nullptr, false, true},
    {Scene::Texts, CONTROL(textsFrame), " Text to Encrypt or Decrypt ", true, true},
    {Scene::Texts, CONTROL(files), "Files [C Tab]", true, true},
    {Scene::Texts, CONTROL(generateKey), "Generate key [Ck]", true, true},
    {Scene::Texts, CONTROL(addFiles), nullptr, false, true},
    {Scene::Texts, CONTROL(openArchive), nullptr, false, true},
    {Scene::Texts, CONTROL(texts), nullptr, false, true},
    {Scene::Texts, CONTROL(compress), nullptr, false, false},
    {Scene::Texts, CONTROL(note), nullptr, false, true},
    {Scene::Texts, CONTROL(about), "About [F12]", true, true},
    {Scene::Texts, CONTROL(escape), "Exit [Esc]", true, true},
};

#undef CONTROL
#undef COUNTER

// Parameterized fixture: every row builds the full MainWindowFixture window, then enter brings it
// to the row's scene.
class MainWindowControlTable : public MainWindowFixture, public ::testing::WithParamInterface<ControlCase> {
protected:
    // FilesWithItems writes a real 1500-byte file and adds it, which the table expects as "= 1
    // (1.50 KB)" in the first counter. Both archive scenes fake an open archive holding one top
    // file. Texts is reached by Ctrl+Tab from the untouched files mode.
    void enter(Scene scene)
    {
        switch (scene) {
        case Scene::FilesEmpty:
            break;
        case Scene::FilesWithItems:
            makeFile("one.txt", 1500);
            add({{"one.txt", false, 1500}});
            break;
        case Scene::Decryption:
            showArchive(ArchiveOpenMode::Decryption, {{kKindTopFile, "/data/one.txt"}});
            break;
        case Scene::Update:
            showArchive(ArchiveOpenMode::Update, {{kKindTopFile, "/data/one.txt"}});
            break;
        case Scene::Texts:
            press(Qt::Key_Tab, Qt::ControlModifier);
            break;
        }
    }
};

TEST_P(MainWindowControlTable, ShowsTheControlOfTheModeWithItsCaptionAndState)
{
    const ControlCase& expected = GetParam();
    // The scene is entered inside the test, after the fixture has shown and activated the window,
    // so focus and visibility are already settled.
    enter(expected.scene);
    const QWidget* control = expected.get(ui());
    // Stops this row before the null control would be dereferenced.
    ASSERT_NE(control, nullptr);
    if (expected.caption != nullptr) {
        EXPECT_EQ(captionOf(control), QString::fromLatin1(expected.caption));
    }
    EXPECT_EQ(control->isVisible(), expected.visible);
    // A hidden control's enabled state is left unchecked, matching the rows whose enabled value is
    // only filled in.
    if (expected.visible) {
        EXPECT_EQ(control->isEnabled(), expected.enabled);
    }
}

// Builds "Scene_control" and turns every character that is not a letter or digit into an
// underscore; FilesEmpty with "counter 0" becomes "FilesEmpty_counter_0".
std::string controlCaseName(const ::testing::TestParamInfo<ControlCase>& info)
{
    // Indexed by the enum's value, so this array must list the scenes in the same order as Scene.
    static const char* const kScenes[] = {"FilesEmpty", "FilesWithItems", "Decryption", "Update", "Texts"};
    std::string name = std::string(kScenes[static_cast<int>(info.param.scene)]) + "_" + info.param.control;
    for (char& c : name) {
        // The cast keeps std::isalnum away from negative char values, which it does not accept.
        if (std::isalnum(static_cast<unsigned char>(c)) == 0)
            c = '_';
    }
    return name;
}

// googletest rejects repeated instance names, so each scene/control pair may appear only once in
// the table.
INSTANTIATE_TEST_SUITE_P(Modes, MainWindowControlTable, ::testing::ValuesIn(kControlCases), controlCaseName);

using MainWindowControls_ = MainWindowFixture;

// The four cases run in order, and only a box whose state differs is clicked. From the start with
// both unchecked, this is one click per step: compress on, wipe on, compress off, wipe off.
TEST_F(MainWindowControls_, EncryptCaptionFollowsTheCheckBoxesAndFocusReturnsToTheList)
{
    makeFile("one.txt", 10);
    add({{"one.txt", false, 10}});
    struct Case {
        bool compress;
        bool wipe;
        const char* caption;
    };
    for (const Case& c :
         {Case{true, false, "Compress, Encrypt [C Ent]"}, Case{true, true, "Compress, Encrypt, Wipe [C Ent]"},
          Case{false, true, "Encrypt, Wipe [C Ent]"}, Case{false, false, "Encrypt [C Ent]"}}) {
        if (ui().compress->isChecked() != c.compress)
            QTest::mouseClick(ui().compress, Qt::LeftButton);
        if (ui().wipeAfter->isChecked() != c.wipe)
            QTest::mouseClick(ui().wipeAfter, Qt::LeftButton);
        // The accessible name must follow the caption, so a screen reader hears the same
        // combination.
        EXPECT_EQ(ui().encrypt->text(), c.caption);
        EXPECT_EQ(ui().encrypt->accessibleName(), c.caption);
        // A clicked check box would normally keep the focus; the window must hand it back to the
        // list after each click.
        EXPECT_TRUE(list().hasFocus());
    }
}

TEST_F(MainWindowControls_, EmptyingTheListClearsAndDisablesTheOptions)
{
    makeFile("one.txt", 10);
    add({{"one.txt", false, 10}});
    QTest::mouseClick(ui().compress, Qt::LeftButton);
    QTest::mouseClick(ui().wipeAfter, Qt::LeftButton);
    ASSERT_EQ(ui().encrypt->text(), "Compress, Encrypt, Wipe [C Ent]");

    // Queued before Escape; the scripted port answers the "cleared" question with OK, which
    // empties the list.
    port.expectQuestion("List with selected files will be cleared...", kButtonOk);
    press(Qt::Key_Escape);
    // Clearing the list also unchecks and disables both options and restores the plain captions.
    EXPECT_FALSE(ui().compress->isChecked());
    EXPECT_FALSE(ui().wipeAfter->isChecked());
    EXPECT_FALSE(ui().compress->isEnabled());
    EXPECT_EQ(ui().encrypt->text(), "Encrypt [C Ent]");
    EXPECT_EQ(ui().escape->text(), "Exit [Esc]");
}

// Cases run in order and each starts from the count the previous one kept. "7" sets 7; "0", "ab"
// and an empty field are refused and leave 7 or 99; "99" and "12" are accepted.
TEST_F(MainWindowControls_, WipeRoundsBoxKeepsOnlyCountsFromOneToNinetyNine)
{
    makeFile("one.txt", 10);
    add({{"one.txt", false, 10}});
    WipeRoundsBox& box = *ui().rounds;
    struct Case {
        const char* typed;
        std::uint16_t kept;
    };
    for (const Case& c : {Case{"7", 7}, Case{"0", 7}, Case{"ab", 7}, Case{"99", 99}, Case{"", 99}, Case{"12", 12}}) {
        // Select all, then Backspace, leaves the field empty before typing, so nothing typed
        // earlier mixes into the new entry.
        box.lineEdit()->selectAll();
        QTest::keyClick(box.lineEdit(), Qt::Key_Backspace);
        QTest::keyClicks(box.lineEdit(), QString::fromLatin1(c.typed));
        QTest::keyClick(box.lineEdit(), Qt::Key_Return);
        // Return commits the text; both the context's count and the shown text must hold the kept
        // value.
        EXPECT_EQ(context.wipeRounds(), c.kept) << c.typed;
        EXPECT_EQ(box.currentText(), QString::number(c.kept)) << c.typed;
    }
    // At most two characters are taken.
    box.lineEdit()->selectAll();
    // Typing over a selection with three digits leaves only "12", since the field takes two
    // characters at most.
    QTest::keyClicks(box.lineEdit(), QStringLiteral("123"));
    EXPECT_EQ(box.currentText(), QStringLiteral("12"));
    // Commands still reach the window from the box; typing keys stay with it.
    QTest::keyClick(&box, Qt::Key_F1);
    EXPECT_EQ(port.informationTexts().size(), 1U);
    QTest::keyClick(&box, Qt::Key_Space);
    EXPECT_EQ(context.list().findFirst(folder.file("one.txt"))->state(), kStateSelected);
    // Choosing from the list counts too.
    box.setCurrentIndex(box.findText(QStringLiteral("35")));
    emit box.activated(box.currentIndex());
    EXPECT_EQ(window->wipeRounds(), 35);
    // A screen reader hears the label's name and the count as the box's value.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&box);
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), box.accessibleName().toStdString());
    EXPECT_EQ(accessible->text(QAccessible::Value).toStdString(), "35");
}

// Walks every child widget of the window and keeps only buttons, line edits, combo boxes and tree
// views that are visible within the window. Each one needs a non-empty accessible name.
TEST_F(MainWindowControls_, EveryControlHasANameAndTheStatusLineInvitesTheRightClick)
{
    EXPECT_EQ(ui().statusLine->text(), "Press right mouse button for more information");
    EXPECT_TRUE(ui().statusLine->isVisible());
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    int named = 0;
    for (const QWidget* control : controls) {
        const bool isControl = qobject_cast<const QAbstractButton*>(control) != nullptr ||
                               qobject_cast<const QLineEdit*>(control) != nullptr ||
                               qobject_cast<const QComboBox*>(control) != nullptr ||
                               qobject_cast<const QTreeView*>(control) != nullptr;
        // Skips widgets inside a line edit or combo box, such as a combo box's own edit field,
        // whose name comes from the outer control.
        if (!isControl || qobject_cast<const QLineEdit*>(control->parentWidget()) != nullptr ||
            qobject_cast<const QComboBox*>(control->parentWidget()) != nullptr)
            continue;
        // Counter fields are named after their label, which only the mode's shown fields have.
        if (!control->isVisibleTo(window.get()))
            continue;
        // The name a screen reader reads, as the accessibility interface gives it.
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(const_cast<QWidget*>(control));
        ASSERT_NE(accessible, nullptr);
        const QString name = accessible->text(QAccessible::Name);
        EXPECT_FALSE(name.isEmpty()) << control->metaObject()->className() << " " << captionOf(control).toStdString();
        // Where a widget sets accessibleName, the interface must report exactly that. Otherwise
        // any non-empty name passes, because the expected side is the name itself.
        EXPECT_EQ(name.toStdString(),
                  (control->accessibleName().isEmpty() ? name : control->accessibleName()).toStdString())
            << control->metaObject()->className();
        ++named;
    }
    // Guards against the loop matching almost nothing, which would make the checks above pass
    // without testing.
    EXPECT_GT(named, 15);
}

TEST_F(MainWindowControls_, TabVisitsTheOptionsRowBeforeTheCommandsRowBelowIt)
{
    QList<QWidget*> chain;
    // The focus chain is circular, so it is walked a fixed 200 steps from the list; indexOf then
    // finds each control's first position after the list.
    for (QWidget* next = &list(); chain.size() < 200; next = next->nextInFocusChain())
        chain.append(next);
    // Options row first, then the commands row below it; each control must come before the next
    // one in this list.
    const std::vector<QWidget*> order = {ui().compress, ui().wipeAfter,   ui().rounds, ui().note,
                                         ui().addFiles, ui().openArchive, ui().texts,  ui().about};
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        EXPECT_LT(chain.indexOf(order[i]), chain.indexOf(order[i + 1])) << captionOf(order[i]).toStdString();
}

// The Wipe button is disabled with an empty list. The context-menu event is sent straight to it,
// and it must still explain itself through one information text and carry its tooltip.
TEST_F(MainWindowControls_, RightClickOnADimmedButtonStillExplainsIt)
{
    ASSERT_FALSE(ui().wipe->isEnabled());
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(3, 3), ui().wipe->mapToGlobal(QPoint(3, 3)));
    QApplication::sendEvent(ui().wipe, &click);
    ASSERT_EQ(port.informationTexts().size(), 1U);
    EXPECT_NE(port.informationTexts()[0].find("Wiped files cannot be recovered"), std::string::npos);
    EXPECT_EQ(ui().wipe->toolTip(), "Wipe the selected files unrecoverably (Ctrl + Shift + Enter)");
}

TEST_F(MainWindowControls_, FirstShowingFitsTheWorkAreaAndCentresTheWindow)
{
    const QRect work = workAreaOf(*window);
    const QRect frame = window->frameGeometry();
    // The whole frame, title bar included, must lie inside the screen's work area.
    EXPECT_TRUE(work.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x" << frame.height();
    // One pixel of slack allows for integer halving when the centres are computed.
    EXPECT_LE(std::abs(frame.center().x() - work.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - work.center().y()), 1);
    EXPECT_GE(window->width(), window->minimumSizeHint().width());
}

// Texts mode entered from Update must return to Update both by Ctrl+Tab and by the Files button.
TEST_F(MainWindowControls_, TextsModeReturnsToTheModeItCameFrom)
{
    showArchive(ArchiveOpenMode::Update, {{kKindTopFile, "/data/one.txt"}});
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->mode(), ListMode::Texts);
    // In Texts mode the list is hidden, so the key goes to the Files button instead of through
    // press.
    QTest::keyClick(ui().files, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->mode(), ListMode::Update);
    EXPECT_TRUE(ui().listFrame->isVisible());
    QTest::mouseClick(ui().texts, Qt::LeftButton);
    EXPECT_EQ(window->mode(), ListMode::Texts);
    QTest::mouseClick(ui().files, Qt::LeftButton);
    EXPECT_EQ(window->mode(), ListMode::Update);
}

} // namespace
} // namespace zorv::test

namespace zorv::test {
namespace {

// presetSavedKeysWipe sets 10 rounds. Opening an archive flagged as compressed then checks and
// locks the Compress box, drops the saved-keys flag and returns the rounds to 1.
TEST_F(MainWindowControls_, AnOpenedArchiveBringsItsCompressionAndEndsTheSavedKeysWipe)
{
    window->presetSavedKeysWipe();
    ASSERT_EQ(window->wipeRounds(), 10);
    // Set before showArchive, because showOpenArchive reads the archive's flags when it switches
    // the mode.
    context.openArchive().compressed = true;
    showArchive(ArchiveOpenMode::Update, {{kKindTopFile, "/data/one.txt"}});
    EXPECT_TRUE(ui().compress->isChecked());
    EXPECT_FALSE(ui().compress->isEnabled());
    EXPECT_FALSE(window->savedKeysFlag());
    EXPECT_EQ(window->wipeRounds(), 1);
    EXPECT_EQ(names(), (QStringList{"one.txt"}));
}

} // namespace
} // namespace zorv::test
