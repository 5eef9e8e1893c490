/*
 * Drives the real program, started through StartUp, from the keyboard through each flow in turn:
 * encrypt, open, archive information, decrypt, update, delete, texts encrypt and decrypt, and the
 * key module. The fixture writes the start-folder file, runs the start-up and replaces the archive
 * file chooser so that every open picks the fixture's archive. Each flow first registers on the
 * ModalScript, in order, the windows and messages it will meet, and then presses the key that
 * starts it. After each flow, expectKeyboardIn waits for the activation and proves that the
 * keyboard is live by switching the mode with Ctrl+Tab and back.
 */
#include <filesystem>
#include <fstream>
#include <optional>

#include <QApplication>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QWindow>

#include "ScopedEnvironment.h"
#include "WriteFlowFixture.h"
#include "ui/archive/DecryptLocationWindow.h"
#include "ui/archive/reading/ArchiveReadingCommands.h"
#include "ui/desktop/StartUp.h"
#include "ui/keys/generation/KeyGenerationWindow.h"
#include "ui/texts/TextsMode.h"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

// Upper bound for each wait on the window system in expectKeyboardIn. qWaitFor returns as soon as
// its condition holds, so this bound only lengthens a run that fails.
constexpr int kActivationDeadlineMs = 10000;

// The program as it starts, every window the real one, driven through every flow as a person
// drives it from the keyboard. On a desktop (a window manager on a screen) the activation
// travels through the window manager, so this runs both there and offscreen.
class KeyboardFocus : public ::testing::Test {
protected:
    KeyboardFocus()
    {
        // The config directory must exist before the start-folder file is written into it, because
        // ofstream creates no directories.
        fs::create_directories(folder.file("config"));
        // The start folder is the temporary folder, so the list and the archive live beside the
        // test's files.
        std::ofstream(files.startFolder, std::ios::binary) << folder.path() << "\r\n";
        EXPECT_TRUE(startUp.run());
        // The main window is activated and waited for, so that the first key the test presses
        // lands in it and not in another window.
        main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main()));
        // No file dialog opens: whatever its arguments, the chooser returns the fixture's archive
        // path with the AllArchives filter.
        startUp.commands().reading->setArchiveFileChooser([this](QWidget*, const QString&, const QString&) {
            return std::optional<ChosenArchiveFile>(ChosenArchiveFile{archive, ArchiveFileFilter::AllArchives});
        });
    }
    // This runs after the test body, so script.expectDone() sees every window and message that the
    // flows registered.
    ~KeyboardFocus() override { script.expectDone(); }

    MainWindow& main() const { return startUp.mainWindow(); }
    QTreeView& list() const { return *main().controls().list; }
    QWidget& pane() const { return *main().controls().textPane; }

    // A key as the person presses it: to the control that has the keyboard.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to whatever control holds the keyboard; if a flow left focus nowhere, the
        // assertion fails here instead of the key being lost.
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "no control has the keyboard";
        QTest::keyClick(focused, key, modifiers);
    }

    // Ctrl+Tab through the window system: on a desktop as a key of the keyboard (the window
    // manager's focus decides where it goes), offscreen to the main window's screen window.
    void pressCtrlTabOnTheScreen()
    {
        // The real keyboard path is taken only on xcb with xdotool installed; QProcess::execute
        // blocks until the tool exits.
        const QString typist = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (QGuiApplication::platformName() == QLatin1String("xcb") && !typist.isEmpty()) {
            QProcess::execute(typist, {QStringLiteral("key"), QStringLiteral("ctrl+Tab")});
            return;
        }
        // Here the key goes to the main window's QWindow, so the window manager plays no part.
        QTest::keyClick(main().windowHandle(), Qt::Key_Tab, Qt::ControlModifier);
    }

    // After a flow: the main window has the activation and expected the keyboard, without a
    // click and without waiting for anything but the window system; then the next key acts
    // (Ctrl+Tab switches between texts and the list, twice brings the keyboard back).
    void expectKeyboardIn(QWidget& expected, const char* after)
    {
        // Each failure message names the flow that has just ended.
        SCOPED_TRACE(after);
        const auto keyboardThere = [&] {
            return QApplication::activeWindow() == &main() && QApplication::focusWidget() == &expected;
        };
        // Both conditions must hold at once: the main window is active and the expected control
        // has the keyboard.
        ASSERT_TRUE(QTest::qWaitFor(keyboardThere, kActivationDeadlineMs)) << whereTheKeyboardIs();
        // The first Ctrl+Tab must change the mode, for example from Files to Texts, which shows
        // that the key reached the program.
        const ListMode before = main().mode();
        pressCtrlTabOnTheScreen();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main().mode() != before; }, kActivationDeadlineMs))
            << "Ctrl+Tab did nothing; " << whereTheKeyboardIs();
        // The second Ctrl+Tab must restore both the mode and the keyboard's place, so a flow that
        // left focus in the wrong control fails here.
        pressCtrlTabOnTheScreen();
        ASSERT_TRUE(QTest::qWaitFor([&] { return main().mode() == before && keyboardThere(); }, kActivationDeadlineMs))
            << "the second Ctrl+Tab did not bring the keyboard back; " << whereTheKeyboardIs();
    }
    // Builds the failure text from the class names of the active window and the focused control,
    // with "nothing" for a null one, and adds the script's last message or nothing.
    std::string whereTheKeyboardIs() const
    {
        const auto nameOf = [](const QObject* object) {
            return object != nullptr ? std::string(object->metaObject()->className()) : std::string("nothing");
        };
        return "active window: " + nameOf(QApplication::activeWindow()) +
               ", keyboard in: " + nameOf(QApplication::focusWidget()) +
               ", last message: " + (script.messages().empty() ? std::string() : script.messages().back());
    }

    void expectKeyTypedInModule()
    {
        // Inside the module, Ctrl+Space goes to the key field, then kKeyText and Return are typed
        // twice, then Shift+Return goes to whichever widget has focus.
        script.window<KeyGenerationWindow>("key generation module", [](KeyGenerationWindow& module) {
            QTest::keyClick(module.keyField(), Qt::Key_Space, Qt::ControlModifier);
            for (int typing = 0; typing < 2; ++typing) {
                QTest::keyClicks(module.keyField(), kKeyText);
                QTest::keyClick(module.keyField(), Qt::Key_Return);
            }
            QTest::keyClick(module.focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
        });
        script.message("Key successfully input from keyboard. Save key in file or write it on paper if necessary",
                       kButtonOk);
    }
    // The modifiers on the final Return decide how the window accepts the key; open() relies on
    // this to choose between the Decryption and Update modes.
    void expectKeyInput(const char* description, Qt::KeyboardModifiers accept = Qt::NoModifier)
    {
        script.window<KeyInputWindow>(description, [accept](KeyInputWindow& keys) {
            QTest::keyClicks(keys.keyField(), kKeyText);
            QTest::keyClick(keys.keyField(), Qt::Key_Return, accept);
        });
    }
    void expectInformationClosedByEscape()
    {
        script.window<ArchiveInformationWindow>("archive information", [](ArchiveInformationWindow& information) {
            QTest::keyClick(information.closeButton(), Qt::Key_Escape);
        });
    }

    // Registers, in the order they appear, the key module, the verification, the save window with
    // the archive path, the success message and the information window; only then does Ctrl+Return
    // in the list start the flow.
    void encrypt()
    {
        expectKeyTypedInModule();
        expectKeyInput("key verification");
        script.window<SaveArchiveWindow>("save archive", [this](SaveArchiveWindow& save) {
            typeInto(*save.nameField(), QString::fromStdString(archive));
            // Ctrl+Return goes to the focused widget, not to the name field, so it acts wherever
            // typeInto left focus.
            QTest::keyClick(save.focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        });
        script.message("Encryption and verification of archive successful", kButtonOk);
        expectInformationClosedByEscape();
        press(Qt::Key_Return, Qt::ControlModifier);
    }
    // Ctrl+Insert starts the open; the replaced chooser supplies the archive, and accept goes on
    // the key input window's Return.
    void open(Qt::KeyboardModifiers accept)
    {
        expectKeyInput("key input", accept);
        press(Qt::Key_Insert, Qt::ControlModifier);
    }

    // Members are built in declaration order and destroyed in reverse. The folder comes first
    // because the others take paths from it, port comes before the context built on it, and
    // startUp comes after the context and files it uses.
    TemporaryFolder folder;
    // Points XDG_CONFIG_HOME at the folder's config directory.
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", folder.file("config")};
    QtInteraction port;
    ApplicationContext context{port};
    StartUpFiles files{folder.file("config/saved-keys.txt"), folder.file("config/start-folder.txt")};
    ModalScript script;
    StartUp startUp{*qApp, context, files};
    // Path of the archive that the chooser always returns and that the encrypt flow saves to.
    std::string archive = folder.file("arch1.dat");
};

TEST_F(KeyboardFocus, EveryFlowLeavesTheKeyboardWhereTheNextKeyActs)
{
    // The file lengths, "first" of 5 bytes and "second" of 6, match the sizes given to AddLines
    // below.
    folder.writeFile("a.txt", "first");
    folder.writeFile("b.txt", "second");
    ASSERT_EQ(AddLines(context.list(), port, folder.path(), {{"a.txt", false, 5}, {"b.txt", false, 6}}).outcome,
              AddOutcome::Completed);
    // The list is refreshed and focused before the first key, since press() sends keys to the
    // focused control.
    main().refreshList();
    list().setFocus();

    encrypt();
    ASSERT_TRUE(fs::exists(archive));
    expectKeyboardIn(list(), "encrypt");

    // With no modifier, the key input's Return opens the archive for decryption, as the mode check
    // below confirms.
    open(Qt::NoModifier);
    ASSERT_EQ(main().mode(), ListMode::Decryption);
    expectKeyboardIn(list(), "open for decryption");

    // The information window is registered before Ctrl+I, which opens it.
    expectInformationClosedByEscape();
    press(Qt::Key_I, Qt::ControlModifier);
    expectKeyboardIn(list(), "archive information");

    press(Qt::Key_Space, Qt::ControlModifier);
    script.window<DecryptLocationWindow>("location", [this](DecryptLocationWindow& location) {
        location.folderField()->setFocus();
        // Ctrl+A selects the field's current text, so the typed path replaces it instead of being
        // appended to it.
        QTest::keyClick(location.folderField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(location.folderField(), QString::fromStdString(folder.file("out")));
        QTest::keyClick(location.folderField(), Qt::Key_Return);
    });
    script.message("MAC: OK - Decryption finished successfully", kButtonOk);
    // Ctrl+Return runs the decryption through the location window and the result message
    // registered above; afterwards the list shows files again.
    press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(main().mode(), ListMode::Files);
    expectKeyboardIn(list(), "decrypt");

    // Shift on the key input's Return opens the archive for update instead.
    open(Qt::ShiftModifier);
    ASSERT_EQ(main().mode(), ListMode::Update);
    expectKeyboardIn(list(), "open for update");

    // The last row is b.txt because the files were added in the order a.txt, b.txt.
    list().setCurrentIndex(list().model()->index(list().model()->rowCount() - 1, 0)); // b.txt
    press(Qt::Key_Delete);
    script.message("You chose to remove files from open archive. Continue?", kButtonYes);
    script.window<SaveArchiveWindow>("save archive", [](SaveArchiveWindow& save) {
        QTest::keyClick(save.focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    });
    script.message("Updating and verification of archive successful", kButtonOk);
    expectInformationClosedByEscape();
    // The update keeps the archive from before the update as ~arch1.dat beside it; answering OK
    // lets it be deleted.
    script.message("Archive from BEFORE update was saved as " + folder.file("~arch1.dat") +
                       " and is to be deleted. If you wish to leave it on disk, press Cancel",
                   kButtonOk);
    press(Qt::Key_Return, Qt::ControlModifier);
    expectKeyboardIn(list(), "update");

    // The archive is reopened for update and the keyboard is checked before Ctrl+D starts the
    // two-question deletion.
    open(Qt::ShiftModifier);
    expectKeyboardIn(list(), "open for update after the update");
    script.message("Are you sure to delete archive " + archive +
                       "? Press Yes to see information about the archive and confirm deletion",
                   kButtonYes);
    expectInformationClosedByEscape();
    script.message("Do you want to delete archive " + archive +
                       "? All files encrypted in it will be lost. Press Yes to delete the archive",
                   kButtonYes);
    script.message("Archive was deleted", kButtonOk);
    press(Qt::Key_D, Qt::ControlModifier);
    ASSERT_FALSE(fs::exists(archive));
    expectKeyboardIn(list(), "delete");

    // Ctrl+Tab in the list switches to Texts mode; the pane then takes the typed text directly.
    press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_EQ(main().mode(), ListMode::Texts);
    QTest::keyClicks(&pane(), "Meet at noon.");
    expectKeyTypedInModule();
    expectKeyInput("key verification");
    script.message("Keys are equal. Text will be encrypted", kButtonOk);
    press(Qt::Key_Return, Qt::ControlModifier);
    expectKeyboardIn(pane(), "texts encrypt");

    // The message left in the pane is decrypted with the same key text, which gives the MAC OK
    // report.
    expectKeyInput("key input");
    script.message("MAC: OK - Decryption finished successfully", kButtonOk);
    press(Qt::Key_Return, Qt::ShiftModifier);
    expectKeyboardIn(pane(), "texts decrypt");

    // Ctrl+Tab from the pane returns to the list; the key module is then opened with Ctrl+K and
    // closed with Escape.
    press(Qt::Key_Tab, Qt::ControlModifier);
    script.window<KeyGenerationWindow>("key generation module", [](KeyGenerationWindow& module) {
        QTest::keyClick(module.focusWidget(), Qt::Key_Escape);
    });
    press(Qt::Key_K, Qt::ControlModifier);
    expectKeyboardIn(list(), "key module");
}

} // namespace
} // namespace zorv::test
