/*
 * Drives the folder and file selection window with real key presses and clicks inside its modal
 * loop, then checks what the window shows and what reaches the application's entry list. The
 * fixture constructor builds a fresh data folder, points the window at it and counts listChanged
 * signals. session() opens the window modally, runs the test's actions once the modal appears and
 * closes it with Escape. Results are read back afterwards through listedEntries(), which walks the
 * context's entry chain, and through the questions and messages recorded by the scripted
 * interaction.
 */
#include <sys/stat.h>

#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "WindowDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "list/SelectionAdd.h"
#include "list/SelectionEntry.h"
#include "operations/ApplicationContext.h"
#include "ui/selection/SelectionWindow.h"

namespace zorv {
namespace {

using test::onNextModal;
using test::TemporaryFolder;

// A comparable snapshot of one entry, so a whole list can be checked with one EXPECT_EQ; the
// defaulted equality compares all three fields.
struct Listed {
    int kind;
    int state;
    std::string path;
    bool operator==(const Listed&) const = default;
};

// Lets googletest print a Listed readably in failure messages.
void PrintTo(const Listed& entry, std::ostream* out)
{
    *out << "{" << entry.kind << ", " << entry.state << ", " << entry.path << "}";
}

// The entries the main list can show (shifted and removed ones left out).
std::vector<Listed> listedEntries(const EntryList& list)
{
    std::vector<Listed> entries;
    // Follows next() from head() until it returns null, so an empty list gives an empty vector;
    // kinds rejected by isListedKind are skipped.
    for (const SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        if (isListedKind(entry->kind()))
            entries.push_back({entry->kind(), entry->state(), entry->path()});
    }
    return entries;
}

// Returns the first top-level row whose first column equals name; a missing name records a
// non-fatal failure and falls back to row 0 so the test keeps running.
int rowNamed(const QTreeWidget& list, const QString& name)
{
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        if (list.topLevelItem(row)->text(0) == name)
            return row;
    }
    ADD_FAILURE() << "no line " << name.toStdString();
    return 0;
}

// Puts the cursor on a line, as the arrow keys would, and presses a key there.
void pressOnLine(QTreeWidget& list, const QString& name, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    // ClearAndSelect with Rows leaves exactly this row current and selected, so the key below acts
    // on it.
    list.setCurrentItem(list.topLevelItem(rowNamed(list, name)), 0,
                        QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QTest::keyClick(&list, key, modifiers);
}

void typeInto(QLineEdit& field, const QString& text)
{
    // Focus and selectAll make the typed text replace the field's content rather than append to
    // it; Return commits it.
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, text);
    QTest::keyClick(&field, Qt::Key_Return);
}

// data/ holds a.txt, KEY1.TXT, f1/x.bin, f1/sub/y.bin and f2/.
class SelectionWindowTest : public ::testing::Test {
protected:
    SelectionWindowTest()
    {
        // Any interaction the script did not expect becomes a test failure.
        m_port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
        // Parents are listed before children because mkdir does not create missing parents; f2 is
        // left empty.
        for (const char* folder : {"/data", "/data/f1", "/data/f1/sub", "/data/f2"})
            ::mkdir((m_folder.path() + folder).c_str(), 0700);
        m_folder.writeFile("data/a.txt", "12345");
        m_folder.writeFile("data/KEY1.TXT", "k");
        m_folder.writeFile("data/f1/x.bin", "xx");
        m_folder.writeFile("data/f1/sub/y.bin", "yyy");
        m_window.setLocation(data());
        // Counts every listChanged emission so tests can compare it with the number of additions.
        QObject::connect(&m_window, &SelectionWindow::listChanged, [this] { ++m_listChanges; });
    }

    std::string data() const { return m_folder.path() + "/data"; }
    QTreeWidget& list() const { return *m_window.browseList(); }

    // Runs the window with the test's actions inside its modal loop, then Escape.
    void session(const std::function<void()>& actions)
    {
        // Registered before showModal, which blocks in its own loop; the trailing Escape ends that
        // loop so showModal returns.
        onNextModal([this, actions](QWidget* modal) {
            EXPECT_EQ(modal, &m_window);
            actions();
            QTest::keyClick(&list(), Qt::Key_Escape);
        });
        m_window.showModal();
    }

    // Members are built top to bottom: the folder before the constructor body uses it, the port
    // before the context that takes it, the context before the window.
    TemporaryFolder m_folder;
    ScriptedInteraction m_port;
    ApplicationContext m_context{m_port};
    SelectionWindow m_window{m_context};
    int m_listChanges = 0;
};

TEST_F(SelectionWindowTest, ShowsItsTextsAndTheLocation)
{
    session([this] {
        EXPECT_EQ(m_window.windowTitle(), " Selection of Folders / Files");
        EXPECT_EQ(m_window.addButton()->text(), "Add [Spc]");
        EXPECT_EQ(m_window.addAllButton()->text(), "Add All [C Spc]");
        EXPECT_EQ(m_window.finishButton()->text(), "Finish [Esc]");
        EXPECT_EQ(m_window.newLocationButton()->text(), "[Ins]");
        EXPECT_EQ(m_window.defaultFilterButton()->text(), "Default");
        EXPECT_EQ(list().headerItem()->text(0), "Folder / File Name");
        EXPECT_EQ(list().headerItem()->text(1), "Size");
        EXPECT_EQ(m_window.locationField()->text().toStdString(), data());
        // The parent line comes first, then folders, then files; a.txt before KEY1.TXT shows the
        // order is not a plain byte comparison of names.
        EXPECT_EQ(m_window.shownNames(), (QStringList{" . .", "f1", "f2", "a.txt", "KEY1.TXT"}));
        // Row 3 is a.txt, whose five bytes show as "5 B".
        EXPECT_EQ(list().topLevelItem(3)->text(1), "5 B");
        EXPECT_EQ(m_window.focusWidget(), &list());
        for (QWidget* control : std::initializer_list<QWidget*>{m_window.locationField(), m_window.filterField(),
                                                                m_window.addButton(), &list()})
            EXPECT_FALSE(control->accessibleName().isEmpty());
        EXPECT_EQ(m_window.popupMenu()->actions().size(), 4);
    });
    // Checked after session returns, once Escape has closed the window.
    EXPECT_FALSE(m_window.isVisible());
    EXPECT_EQ(list().topLevelItemCount(), 0); // emptied on Finish
}

TEST_F(SelectionWindowTest, AddsAFileAFolderAndAFolderAroundAnEarlierEntry)
{
    session([this] {
        // A file with Space, a folder with Enter then its file, back up, then the folder itself.
        pressOnLine(list(), "a.txt", Qt::Key_Space);
        pressOnLine(list(), "f1", Qt::Key_Return);
        EXPECT_EQ(m_window.location(), data() + "/f1");
        EXPECT_EQ(m_window.shownNames(), (QStringList{" . .", "sub", "x.bin"}));
        pressOnLine(list(), "x.bin", Qt::Key_Return); // Enter on a file adds it
        pressOnLine(list(), " . .", Qt::Key_Return);
        EXPECT_EQ(m_window.location(), data());
        EXPECT_EQ(list().currentItem()->text(0), "f1"); // back on the folder just left
        // No pressOnLine here: Space acts on the current line, which is f1 again.
        QTest::keyClick(&list(), Qt::Key_Space);
        pressOnLine(list(), "f2", Qt::Key_Space);
    });
    // f1 appears once, with a trailing slash, and x.bin, added from inside f1, is no longer among
    // the listed entries.
    EXPECT_EQ(listedEntries(m_context.list()),
              (std::vector<Listed>{{kKindTopFile, kStateSelected, data() + "/a.txt"},
                                   {kKindTopFolder, kStateSelected, data() + "/f1/"},
                                   {kKindTopFolder, kStateSelected, data() + "/f2/"}}));
    // One change per addition: a.txt, x.bin, f1 and f2.
    EXPECT_EQ(m_listChanges, 4);
    EXPECT_TRUE(m_port.messages().empty());
}

TEST_F(SelectionWindowTest, AddAllTakesEveryLineButTheParent)
{
    session([this] {
        // Control+Space adds every shown line except the parent: f1, f2, a.txt and KEY1.TXT, hence
        // four entries below.
        QTest::keyClick(&list(), Qt::Key_Space, Qt::ControlModifier);
        // Enter presses the focused button, here Finish.
        m_window.finishButton()->setFocus();
        QTest::keyClick(m_window.finishButton(), Qt::Key_Return);
        EXPECT_FALSE(m_window.isVisible());
    });
    EXPECT_EQ(listedEntries(m_context.list()).size(), 4u);
    // The location and the filter stay for the next opening.
    session([this] { EXPECT_EQ(m_window.location(), data()); });
}

TEST_F(SelectionWindowTest, InUpdateModeADuplicateFileAsksToReplaceIt)
{
    // The open archive holds a.txt as a top-level file.
    m_context.list().ChainAppend(kKindTopFile, data() + "/a.txt", 1, 5, 100, 0);
    // Answering Yes turns the existing entry's state into overwrite instead of adding a second
    // entry.
    m_port.expectQuestion(ReplaceQuestion(data() + "/a.txt"), kButtonYes);
    session([this] { pressOnLine(list(), "a.txt", Qt::Key_Space); });
    // Fails if the scripted question was never asked.
    EXPECT_TRUE(m_port.allQuestionsAsked());
    EXPECT_EQ(listedEntries(m_context.list()),
              (std::vector<Listed>{{kKindTopFile, kStateOverwrite, data() + "/a.txt"}}));
}

// name becomes the test's suffix through the name generator below.
struct LocationCase {
    const char* name;
    const char* typed; // "<data>" stands for the test's data folder
    const char* expected;
};

class SelectionLocationField : public SelectionWindowTest, public ::testing::WithParamInterface<LocationCase> {};

TEST_P(SelectionLocationField, MovesOnlyToAnExistingAbsoluteFolder)
{
    const auto expand = [this](QString text) {
        return text.replace(QStringLiteral("<data>"), QString::fromStdString(data()));
    };
    const LocationCase& c = GetParam();
    session([&] {
        typeInto(*m_window.locationField(), expand(QString::fromUtf8(c.typed)));
        // Rejected input keeps the window at the data folder and puts that folder back into the
        // field.
        EXPECT_EQ(QString::fromStdString(m_window.location()), expand(QString::fromUtf8(c.expected)));
        EXPECT_EQ(m_window.locationField()->text(), expand(QString::fromUtf8(c.expected)));
    });
}

// Trailing and doubled slashes are trimmed; a missing path, a file, a bare letter or a relative
// name all leave the location unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, SelectionLocationField,
    ::testing::Values(LocationCase{"Folder", "<data>/f1", "<data>/f1"},
                      LocationCase{"TrailingAndDoubledSlashes", "<data>//f1/sub/", "<data>/f1/sub"},
                      LocationCase{"Root", "/", "/"}, LocationCase{"Missing", "<data>/gone", "<data>"},
                      LocationCase{"AFile", "<data>/a.txt", "<data>"}, LocationCase{"DriveLetter", "c", "<data>"},
                      LocationCase{"Relative", "f1", "<data>"}),
    [](const ::testing::TestParamInfo<LocationCase>& info) { return std::string(info.param.name); });

TEST_F(SelectionWindowTest, TheRootHasNoParentLine)
{
    m_window.setLocation("/");
    // value(0) yields an empty string on an empty list instead of failing, so the check holds even
    // if the root shows nothing.
    session([this] { EXPECT_NE(m_window.shownNames().value(0), " . ."); });
}

TEST_F(SelectionWindowTest, TheFilterListsAllFoldersButOnlyMatchingFiles)
{
    session([this] {
        // Folders stay listed whatever the pattern; only file names are matched, with ? as one
        // character and [a-b] as a range.
        typeInto(*m_window.filterField(), QStringLiteral("KEY*.TX?"));
        EXPECT_EQ(m_window.shownNames(), (QStringList{" . .", "f1", "f2", "KEY1.TXT"}));
        typeInto(*m_window.filterField(), QStringLiteral("[a-b]*"));
        EXPECT_EQ(m_window.shownNames(), (QStringList{" . .", "f1", "f2", "a.txt"}));
        QTest::mouseClick(m_window.defaultFilterButton(), Qt::LeftButton);
        EXPECT_EQ(m_window.filterField()->text(), "*.*");
        EXPECT_EQ(m_window.shownNames(), (QStringList{" . .", "f1", "f2", "a.txt", "KEY1.TXT"}));
    });
}

TEST_F(SelectionWindowTest, InsertChoosesANewLocationInTheFolderPicker)
{
    QString askedTitle;
    QString askedStart;
    // Stands in for the folder dialog: records the title and start folder and answers f1 with a
    // trailing slash, which the window stores without it.
    m_window.setFolderPicker([&](QWidget*, const QString& title, const QString& start) {
        askedTitle = title;
        askedStart = start;
        return QString::fromStdString(data() + "/f1/");
    });
    session([this] {
        QTest::keyClick(&list(), Qt::Key_Insert);
        EXPECT_EQ(m_window.location(), data() + "/f1");
        EXPECT_EQ(m_window.shownNames(), (QStringList{" . .", "sub", "x.bin"}));
    });
    EXPECT_EQ(askedTitle, "Choose new location...");
    EXPECT_EQ(askedStart.toStdString(), data());
}

TEST_F(SelectionWindowTest, RightClickOnAControlShowsItsHelp)
{
    session([this] {
        // A mouse-originated context menu event; the help text is captured by the scripted port as
        // information.
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
        QApplication::sendEvent(m_window.filterField(), &click);
    });
    ASSERT_EQ(m_port.informationTexts().size(), 1u);
    EXPECT_NE(m_port.informationTexts()[0].find("*.* lists every file"), std::string::npos);
}

} // namespace
} // namespace zorv
