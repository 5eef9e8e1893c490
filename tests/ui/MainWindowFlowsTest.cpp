/*
 * Drives whole flows through the main window with answers scripted on the port. Covered are Escape
 * in Files mode with ignored or selected items, and closing an archive in either mode with or
 * without planned lines. Also covered are Escape from an empty Texts pane, the Wipe command on
 * real files in a temporary folder, and wiping saved key files. Each expected question is queued
 * with its answer before the key or click that raises it, and allQuestionsAsked confirms the queue
 * was used up.
 */
#include <filesystem>
#include <fstream>

#include <QPushButton>

#include "MainWindowFixture.h"
#include "ScopedEnvironment.h"
#include "ui/main/WipeRoundsBox.h"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

using MainWindowEscape = MainWindowFixture;

TEST_F(MainWindowEscape, IgnoredItemsLeaveTheListAfterOkAndStayAfterCancel)
{
    makeFile("keep.txt", 10);
    makeFile("drop.txt", 20);
    add({{"keep.txt", false, 10}, {"drop.txt", false, 20}});
    // Delete on the chosen drop.txt marks it to be ignored, so Escape asks to remove ignored files
    // instead of clearing the list.
    choose("drop.txt");
    press(Qt::Key_Delete);

    port.expectQuestion("Files qualified for ignoring will be removed from list...", kButtonCancel);
    press(Qt::Key_Escape);
    EXPECT_EQ(names(), (QStringList{"drop.txt", "keep.txt"}));

    port.expectQuestion("Files qualified for ignoring will be removed from list...", kButtonOk);
    // The OK path uses the Escape button, so key and button are shown to raise the same question.
    QTest::mouseClick(ui().escape, Qt::LeftButton);
    EXPECT_EQ(names(), (QStringList{"keep.txt"}));
    EXPECT_EQ(ui().counterFields[1]->text(), "= 0  (0 B)");
    EXPECT_TRUE(fs::exists(folder.file("drop.txt"))); // only the list changes
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(port.allQuestionsAsked());
}

// Ctrl+Delete unselects everything, so Escape offers removal of the ignored line. Once the list is
// empty, Escape closes the window without asking.
TEST_F(MainWindowEscape, UnselectAllThenEscapeOffersToEmptyTheListAndAnEmptyListCloses)
{
    makeFile("a.txt", 10);
    add({{"a.txt", false, 10}});
    press(Qt::Key_Delete, Qt::ControlModifier);
    port.expectQuestion("Files qualified for ignoring will be removed from list...", kButtonOk);
    press(Qt::Key_Escape);
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(ui().escape->text(), "Exit [Esc]");
    EXPECT_TRUE(window->isVisible());

    press(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(port.allQuestionsAsked());
}

TEST_F(MainWindowEscape, SelectedItemsAreClearedOnlyAfterOk)
{
    makeFile("a.txt", 10);
    add({{"a.txt", false, 10}});
    port.expectQuestion("List with selected files will be cleared...", kButtonCancel);
    press(Qt::Key_Escape);
    EXPECT_EQ(names(), (QStringList{"a.txt"}));
    port.expectQuestion("List with selected files will be cleared...", kButtonOk);
    press(Qt::Key_Escape);
    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(context.list().empty());
    EXPECT_TRUE(window->isVisible());
}

// One close scenario: the archive's mode, an optional key that plans the chosen line, and the
// question that Escape must then raise.
struct CloseCase {
    ArchiveOpenMode mode;
    Qt::Key planKey; // Qt::Key_unknown: nothing planned
    const char* question;
};

class MainWindowCloseArchive : public MainWindowFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(MainWindowCloseArchive, AsksWithTheArchiveNameAndClosesItAfterOk)
{
    const CloseCase& c = GetParam();
    showArchive(c.mode, {{kKindTopFile, "/data/a.txt"}});
    context.openArchive().compressed = true;
    ui().compress->setChecked(true);
    window->presetSavedKeysWipe();
    // The line is chosen first, so planKey acts on a.txt.
    choose("a.txt");
    if (c.planKey != Qt::Key_unknown)
        press(c.planKey);

    port.expectQuestion(c.question, kButtonCancel);
    press(Qt::Key_Escape);
    EXPECT_EQ(window->mode(), c.mode == ArchiveOpenMode::Update ? ListMode::Update : ListMode::Decryption);
    EXPECT_TRUE(context.openArchive().open);
    // The saved-keys wipe is given up by the first Escape, whatever the answer.
    EXPECT_FALSE(window->savedKeysFlag());
    EXPECT_EQ(window->wipeRounds(), 1);

    port.expectQuestion(c.question, kButtonOk);
    press(Qt::Key_Escape);
    // After OK the window is back in Files mode, and the archive's name, its compression and the
    // Compress box are all reset.
    EXPECT_EQ(window->mode(), ListMode::Files);
    EXPECT_FALSE(context.openArchive().open);
    EXPECT_TRUE(context.openArchive().name.empty());
    EXPECT_FALSE(context.openArchive().compressed);
    EXPECT_FALSE(ui().compress->isChecked());
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(ui().escape->text(), "Exit [Esc]");
    EXPECT_TRUE(port.allQuestionsAsked());
}

// Unplanned closes get the short question. Space in Decryption or Delete in Update plans the line
// and switches to the longer question that names the command.
INSTANTIATE_TEST_SUITE_P(
    Modes, MainWindowCloseArchive,
    ::testing::Values(
        CloseCase{ArchiveOpenMode::Decryption, Qt::Key_unknown, "Open archive /archives/arch1.dat will be closed..."},
        CloseCase{ArchiveOpenMode::Decryption, Qt::Key_Space,
                  "Open archive /archives/arch1.dat will be closed. To decrypt selected files press Cancel and then "
                  "Decrypt"},
        CloseCase{ArchiveOpenMode::Update, Qt::Key_unknown, "Open archive /archives/arch1.dat will be closed..."},
        CloseCase{ArchiveOpenMode::Update, Qt::Key_Delete,
                  "Open archive /archives/arch1.dat will be closed. To update selected files press Cancel and then "
                  "Update"}));

// Uses no fixture: a bare window is switched to Texts, and Escape on the Files button closes it
// while the text pane is empty.
TEST(MainWindowTextsEscape, LeavesTheProgramWhileThePaneIsEmpty)
{
    ScriptedInteraction port;
    ApplicationContext context(port);
    MainWindow window(context);
    InstallDesktopCommands(window, context);
    window.show();
    window.runCommand(MainCommand::ToggleTexts);
    QTest::keyClick(window.controls().files, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// The Wipe button, answered through the scripted port.
class MainWindowWipe : public MainWindowFixture {
protected:
    // Adds a file, a folder holding files two levels deep, and stay.txt. Delete on stay.txt takes
    // it out of the selection, so the wipe removes only a.txt and sub.
    void SetUp() override
    {
        makeFile("a.txt", 3000);
        makeFile("sub/b.txt", 100);
        makeFile("sub/deeper/c.txt", 7);
        makeFile("stay.txt", 5);
        add({{"a.txt", false, 3000}, {"sub", true, 0}, {"stay.txt", false, 5}});
        choose("stay.txt");
        press(Qt::Key_Delete);
    }
};

TEST_F(MainWindowWipe, ConfirmedWipeLeavesTheSelectedFilesGoneAndTheListEmpty)
{
    port.expectQuestion("Are you sure to wipe selected files unrecoverably? Number of wipe rounds: 1", kButtonYes);
    press(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);

    EXPECT_FALSE(fs::exists(folder.file("a.txt")));
    EXPECT_FALSE(fs::exists(folder.file("sub")));
    EXPECT_TRUE(fs::exists(folder.file("stay.txt")));
    // After the wipe, stay.txt must be the only entry left in the temporary folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
    ASSERT_FALSE(port.messages().empty());
    EXPECT_EQ(port.messages().back().text, "Wiping files with 1 round finished successfully");
    EXPECT_TRUE(port.allQuestionsAsked());
    EXPECT_EQ(window->mode(), ListMode::Files);
    EXPECT_TRUE(names().isEmpty());
    EXPECT_TRUE(context.list().empty());
    EXPECT_FALSE(ui().wipe->isEnabled());
    EXPECT_TRUE(window->centralWidget()->isEnabled());
}

TEST_F(MainWindowWipe, DeclinedWipeChangesNothing)
{
    port.expectQuestion("Are you sure to wipe selected files unrecoverably? Number of wipe rounds: 1", kButtonNo);
    QTest::mouseClick(ui().wipe, Qt::LeftButton);
    EXPECT_TRUE(fs::exists(folder.file("a.txt")));
    EXPECT_TRUE(fs::exists(folder.file("sub/deeper/c.txt")));
    EXPECT_EQ(names(), (QStringList{"sub", "a.txt", "stay.txt"}));
    EXPECT_TRUE(ui().wipe->isEnabled());
}

TEST_F(MainWindowWipe, AbortedAnalysisWipesNothingAndKeepsTheList)
{
    port.expectQuestion("Are you sure to wipe selected files unrecoverably? Number of wipe rounds: 1", kButtonYes);
    // The port aborts at its second progress call, which falls in the folder analysis, so nothing
    // is wiped and the list stays.
    port.abortAtProgressCall(2);
    press(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(port.messages().back().text, "Analysing folder structure aborted. No files were wiped");
    EXPECT_TRUE(fs::exists(folder.file("a.txt")));
    EXPECT_EQ(names(), (QStringList{"sub", "a.txt", "stay.txt"}));
    EXPECT_TRUE(ui().wipe->isEnabled());
}

TEST_F(MainWindowWipe, WipeIsOutOfReachWhileNothingIsSelected)
{
    press(Qt::Key_Delete, Qt::ControlModifier);
    // With nothing selected, the key raises no question; any question would fail through the
    // fixture's onUnexpected.
    press(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier); // no question may come
    EXPECT_TRUE(fs::exists(folder.file("a.txt")));
}

// Key files listed in saved-keys.txt, put on the list at start-up.
class MainWindowSavedKeys : public MainWindowFixture {
protected:
    // XDG_CONFIG_HOME points into the temporary folder for the test's lifetime, so the list file
    // sits under config/zorv-ds there.
    MainWindowSavedKeys() : config("XDG_CONFIG_HOME", folder.file("config")) {}

    std::string listFile() const { return folder.file("config/zorv-ds/saved-keys.txt"); }
    void writeList(const std::vector<std::string>& names) const
    {
        fs::create_directories(folder.file("config/zorv-ds"));
        // Binary mode keeps the written CRLF line ends exactly as given.
        std::ofstream out(listFile(), std::ios::binary);
        for (const std::string& name : names)
            out << name << "\r\n";
    }

    ScopedEnvironment config;
};

TEST_F(MainWindowSavedKeys, CleanWipeOfTheKeyFilesEmptiesTheListFileAndResetsTheRounds)
{
    makeFile("key1.txt", 200);
    makeFile("key2.txt", 200);
    writeList({folder.file("key1.txt"), folder.file("key2.txt")});
    // As start-up does it: the list is shown, then the answer OK sets the context.
    add({{"key1.txt", false, 200}, {"key2.txt", false, 200}});
    context.setSavedKeysListed(true);
    context.setWipeRounds(10);
    // The activation event makes the window take over the context's 10 rounds, as at start-up,
    // before the wipe is run.
    QEvent activation(QEvent::ActivationChange);
    QApplication::sendEvent(window.get(), &activation);
    EXPECT_EQ(ui().rounds->currentText(), "10");

    port.expectQuestion("Are you sure to wipe selected files unrecoverably? Number of wipe rounds: 10", kButtonYes);
    press(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(fs::exists(folder.file("key1.txt")));
    EXPECT_FALSE(fs::exists(folder.file("key2.txt")));
    ASSERT_TRUE(fs::exists(listFile()));
    // Every listed key file was wiped, so the list file is kept but left empty, and the rounds and
    // the listed flag reset.
    EXPECT_EQ(fs::file_size(listFile()), 0U);
    EXPECT_EQ(port.messages().back().text, "Wiping files with 10 rounds finished successfully");
    EXPECT_EQ(context.wipeRounds(), 1);
    EXPECT_EQ(ui().rounds->currentText(), "1");
    EXPECT_FALSE(context.savedKeysListed());
}

// elsewhere.txt is listed but not on the window's list, so it survives the wipe and the list file
// keeps its size.
TEST_F(MainWindowSavedKeys, ListFileStaysWhileAListedKeyFileRemains)
{
    makeFile("key1.txt", 200);
    makeFile("elsewhere.txt", 200);
    writeList({folder.file("key1.txt"), folder.file("elsewhere.txt")});
    add({{"key1.txt", false, 200}});
    window->presetSavedKeysWipe();
    const auto sizeBefore = fs::file_size(listFile());

    port.expectQuestion("Are you sure to wipe selected files unrecoverably? Number of wipe rounds: 10", kButtonYes);
    press(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(fs::exists(folder.file("key1.txt")));
    EXPECT_EQ(fs::file_size(listFile()), sizeBefore);
}

} // namespace
} // namespace zorv::test
