/*
 * Drives the whole program through StartUp as a user would. A folder is encrypted with a key typed
 * in the key generation module and the archive verified by the command-line tool. It is then
 * opened with a wrong key and then the right one, decrypted to a chosen folder, and opened again
 * for update. Each script.window or script.message call queues the next expected modal in order.
 * The queue is consumed when the following press runs them, and the destructor checks that none
 * was left.
 */
#include <filesystem>
#include <fstream>
#include <map>

#include <QApplication>

#include "ScopedEnvironment.h"
#include "WriteFlowFixture.h"
#include "ui/archive/DecryptLocationWindow.h"
#include "ui/archive/reading/ArchiveReadingCommands.h"
#include "ui/desktop/StartUp.h"
#include "ui/keys/generation/KeyGenerationWindow.h"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

// The program as it starts: every window the real one, the key generation module included,
// on a configuration folder whose start folder is the temporary folder.
class DesktopRoundTrip : public ::testing::Test {
protected:
    // The start folder file is written before run() reads it, so the program's dialogs start in
    // the temporary folder.
    DesktopRoundTrip()
    {
        fs::create_directories(folder.file("config"));
        std::ofstream(files.startFolder, std::ios::binary) << folder.path() << "\r\n";
        // The window is activated and awaited so that focus checks and key presses reach it.
        EXPECT_TRUE(startUp.run());
        main().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main()));
    }
    // Any scripted window or message that never appeared fails the test here.
    ~DesktopRoundTrip() override { script.expectDone(); }

    MainWindow& main() const { return startUp.mainWindow(); }
    QTreeView& list() const { return *main().controls().list; }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // With nothing focused the key goes to the list, so a press never falls on no widget.
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &list(), key, modifiers);
    }
    // The list holds the keyboard after each flow, so the next key press reaches it.
    void expectListHasFocus(const char* after) const
    {
        QApplication::processEvents(); // the activation arrives as an event
        EXPECT_EQ(QApplication::focusWidget(), &list())
            << "after " << after << ": "
            << (QApplication::focusWidget() != nullptr ? QApplication::focusWidget()->metaObject()->className()
                                                       : "nothing");
    }

    // In the module: Ctrl+Space starts typing, the key typed twice ("Enter key twice" is on
    // by default), then Shift+Enter finishes.
    void expectKeyTypedInModule(const QString& key)
    {
        // Runs inside the module when it opens: Enter after each typing confirms it.
        script.window<KeyGenerationWindow>("key generation module", [key](KeyGenerationWindow& module) {
            EXPECT_TRUE(module.generationTab() != nullptr);
            QTest::keyClick(module.keyField(), Qt::Key_Space, Qt::ControlModifier);
            for (int typing = 0; typing < 2; ++typing) {
                QTest::keyClicks(module.keyField(), key);
                QTest::keyClick(module.keyField(), Qt::Key_Return);
            }
            // Shift+Enter goes to whichever widget holds focus after the second typing.
            QTest::keyClick(module.focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
        });
        script.message("Key successfully input from keyboard. Save key in file or write it on paper if necessary",
                       kButtonOk);
    }
    // With Shift the archive opens for update; without it, for decryption.
    void expectKeyInput(const QString& key, Qt::KeyboardModifiers accept = Qt::NoModifier)
    {
        script.window<KeyInputWindow>("key input", [key, accept](KeyInputWindow& keys) {
            QTest::keyClicks(keys.keyField(), key);
            QTest::keyClick(keys.keyField(), Qt::Key_Return, accept);
        });
    }

    // The same key as kKeyText, written raw to key.txt for the command-line tool's -k option.
    std::string keyFile() const
    {
        KeyBlock block{};
        EXPECT_TRUE(buildKeyBlock(kKeyText, block));
        return folder.writeFile("key.txt", std::string(block.data(), block.size()));
    }

    // Members are built in this order, so the folder exists before the environment points into it
    // and StartUp gets a ready context and files.
    TemporaryFolder folder;
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", folder.file("config")};
    QtInteraction port;
    ApplicationContext context{port};
    StartUpFiles files{folder.file("config/saved-keys.txt"), folder.file("config/start-folder.txt")};
    ModalScript script;
    StartUp startUp{*qApp, context, files};
};

TEST_F(DesktopRoundTrip, EncryptWithATypedKeyThenOpenAndDecryptGiveTheSameFiles)
{
    fs::create_directories(folder.file("data/sub"));
    const std::map<std::string, std::string> originals = {
        {"a.txt", std::string(5000, 'a')}, {"sub/b.bin", noise(1'200'000, 1)}, {"empty.txt", ""}};
    for (const auto& [name, content] : originals)
        folder.writeFile("data/" + name, content);
    // The folder is added as one line before any window flow, then shown.
    ASSERT_EQ(AddLines(context.list(), port, folder.path(), {{"data", true, 0}}).outcome, AddOutcome::Completed);
    main().refreshList();
    list().setFocus();

    // Encrypt: compressed, two volumes of 1 MB, a comment.
    const std::string archive = folder.file("arch1.dat");
    // The click may take focus, so the list gets it back for Ctrl+Enter.
    main().controls().compress->click();
    list().setFocus();
    // Everything up to the information window is queued here and played by the Ctrl+Enter below,
    // in this order.
    expectKeyTypedInModule(kKeyText);
    script.window<KeyInputWindow>("key verification", [](KeyInputWindow& keys) {
        EXPECT_EQ(keys.windowTitle(), " Key verification");
        QTest::keyClicks(keys.keyField(), kKeyText);
        QTest::keyClick(keys.keyField(), Qt::Key_Return);
    });
    script.window<SaveArchiveWindow>("save archive", [&](SaveArchiveWindow& save) {
        EXPECT_EQ(save.keyStatusLine()->text(), "Key verification successful");
        EXPECT_EQ(save.nameField()->text().toStdString(), archive);
        // "1" in the size field gives volumes of 1 MB, so the 1.2 MB noise file needs two of them.
        typeInto(*save.sizeField(), "1");
        save.commentField()->setFocus();
        QTest::keyClicks(save.commentField(), "round trip");
        QTest::keyClick(save.focusWidget(), Qt::Key_Return, Qt::ControlModifier);
    });
    script.message("Encryption and verification of archive successful", kButtonOk);
    script.window<ArchiveInformationWindow>("archive information", [](ArchiveInformationWindow& information) {
        EXPECT_EQ(information.countField()->text(), "2");
        EXPECT_EQ(information.commentField()->toPlainText(), "round trip");
        QTest::keyClick(information.closeButton(), Qt::Key_Escape);
    });
    press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(fs::exists(archive + "1"));
    expectListHasFocus("Encrypt");
    // An independent check: the tool must accept the archive with the same key from a file.
    const CliRun verified =
        runCli({"verify", QString::fromStdString(archive), "-k", QString::fromStdString(keyFile())});
    EXPECT_EQ(verified.status, 0) << verified.output;

    // Open: a wrong key first, Retry, then the key.
    fs::rename(folder.file("data"), folder.file("originals"));
    // The open dialog is stubbed to return the archive, and stays so for the later opening for
    // update.
    startUp.commands().reading->setArchiveFileChooser([archive](QWidget*, const QString&, const QString&) {
        return std::optional<ChosenArchiveFile>(ChosenArchiveFile{archive, ArchiveFileFilter::AllArchives});
    });
    // Wrong key, Retry at the MAC message, then the key: all are played by the single Ctrl+Insert.
    expectKeyInput("not the key");
    script.message("MAC: Error in decrypting both copies of header of archive " + archive +
                       ". Incorrect key used or archive corrupted",
                   kButtonRetry);
    expectKeyInput(kKeyText);
    press(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(main().mode(), ListMode::Decryption);
    expectListHasFocus("Open");

    // Decrypt everything to a chosen folder.
    const std::string out = folder.file("out");
    press(Qt::Key_Space, Qt::ControlModifier);
    script.window<DecryptLocationWindow>("location", [&out](DecryptLocationWindow& location) {
        location.folderField()->setFocus();
        QTest::keyClick(location.folderField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(location.folderField(), QString::fromStdString(out));
        QTest::keyClick(location.folderField(), Qt::Key_Return);
    });
    script.message("MAC: OK - Decryption finished successfully", kButtonOk);
    press(Qt::Key_Return, Qt::ControlModifier);
    // A clean decryption to disk closes the archive and returns to files mode.
    EXPECT_EQ(main().mode(), ListMode::Files);
    expectListHasFocus("Decrypt");
    for (const auto& [name, content] : originals)
        EXPECT_EQ(readFile(out + "/data/" + name), content) << name;

    // Open for update: the list has the keyboard in that mode too.
    expectKeyInput(kKeyText, Qt::ShiftModifier);
    // The chooser set above still returns the archive, so only the key window is scripted.
    press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(main().mode(), ListMode::Update);
    expectListHasFocus("Open for update");
}

} // namespace
} // namespace zorv::test
