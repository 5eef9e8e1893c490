#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QPushButton>
#include <QRadioButton>

#include "ArchiveReadingFixture.h"
#include "ScopedUmask.h"
#include "ui/archive/DecryptLocationWindow.h"
#include "ui/archive/reading/ArchiveReadingCommands.h"

namespace zorv::test {
namespace {

constexpr const char* kClean = "MAC: OK - Decryption finished successfully";

// The location window: a folder typed into its field (which chooses "Decrypt to chosen
// location:") and accepted with Enter there, or the original places accepted with Ctrl+Enter.
std::function<void(QWidget*)> decryptTo(std::string chosenFolder)
{
    return [chosenFolder = std::move(chosenFolder)](QWidget* modal) {
        auto* window = qobject_cast<DecryptLocationWindow*>(modal);
        ASSERT_NE(window, nullptr) << "not the location window: " << modal->windowTitle().toStdString();
        if (chosenFolder.empty()) {
            EXPECT_TRUE(window->originalChoice()->isChecked());
            QTest::keyClick(window->originalChoice(), Qt::Key_Return, Qt::ControlModifier);
            return;
        }
        window->folderField()->setFocus();
        QTest::keyClick(window->folderField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(window->folderField(), QString::fromStdString(chosenFolder));
        EXPECT_TRUE(window->chosenChoice()->isChecked());
        QTest::keyClick(window->folderField(), Qt::Key_Return);
    };
}

using OpenAndDecrypt = ArchiveReadingFixture;

TEST_F(OpenAndDecrypt, WrongKeyThenRetryOpensAndMarkedFolderAndFileDecryptToChosenFolder)
{
    const std::string archive = folder.file("arch1.dat");
    createArchive(archive, {"-c", "-v", "200KB", "--comment", "for the files"});
    chooseInOpenDialog(archive);

    port.expectQuestion("MAC: Error in decrypting both copies of header of archive " + archive +
                            ". Incorrect key used or archive corrupted",
                        kButtonRetry);
    answerModals({typeKey("not the key"), typeKey(kKey)});
    press(Qt::Key_Insert, Qt::ControlModifier);

    ASSERT_EQ(window->mode(), ListMode::Decryption);
    EXPECT_EQ(names(), (QStringList{"docs", "note.txt", "other.txt"}));
    EXPECT_TRUE(ui().compress->isChecked());
    EXPECT_TRUE(port.allQuestionsAsked());
    EXPECT_NE(std::find(port.progressHeadlines().begin(), port.progressHeadlines().end(),
                        "Opening archive - decrypting file-name-block into RAM..."),
              port.progressHeadlines().end());
    EXPECT_EQ(context.keys().KeyAccumulator()[0] | context.keys().KeyAccumulator()[1], 0); // only the archive keeps it

    choose("docs");
    press(Qt::Key_Space);
    choose("note.txt");
    press(Qt::Key_Space);
    const std::string out = folder.file("out/new"); // not there yet: made by the extraction
    answerModals({decryptTo(out)});
    press(Qt::Key_Return, Qt::ControlModifier);

    EXPECT_TRUE(saidLast(kClean)) << port.messages().back().text;
    EXPECT_EQ(window->mode(), ListMode::Files); // a clean run to disk closes the archive
    EXPECT_FALSE(context.openArchive().open);
    EXPECT_TRUE(names().isEmpty());
    EXPECT_FALSE(ui().compress->isChecked());
    for (const char* name : {"docs/a.bin", "docs/sub/b.txt", "docs/empty.txt", "note.txt"}) {
        const std::string original = folder.file(std::string("src/") + name);
        const std::string copy = out + "/" + name;
        EXPECT_EQ(cli::test::readFileIfPresent(copy), cli::test::readFileIfPresent(original)) << name;
        EXPECT_EQ(modifiedAt(copy), modifiedAt(original)) << name;
    }
    EXPECT_TRUE(fs::is_directory(out + "/docs/hollow"));
    EXPECT_FALSE(fs::exists(out + "/other.txt"));
    EXPECT_EQ(fs::status(out + "/docs/sub/b.txt").permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_NE(fs::status(out + "/note.txt").permissions() & fs::perms::owner_write, fs::perms::none);
}

class OpenToolArchive : public ArchiveReadingFixture, public ::testing::WithParamInterface<const char*> {};

// Through the real open dialog: the name typed in it, the archive of either kind opened,
// everything marked and decrypted back to where it came from.
TEST_P(OpenToolArchive, DecryptsEverythingToItsOriginalPlace)
{
    const std::string archive = folder.file(std::string("made by tool") + GetParam());
    const std::string stub = folder.file("stub.bin");
    cli::test::writeFile(stub, cli::test::sealedStub(5));
    createArchive(archive, {"--stub", stub});
    fs::rename(folder.file("src"), folder.file("originals"));

    answerModals({[&](QWidget* modal) {
                      auto* dialog = qobject_cast<QFileDialog*>(modal);
                      ASSERT_NE(dialog, nullptr);
                      EXPECT_EQ(dialog->windowTitle(), "Select archive to open");
                      auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
                      ASSERT_NE(name, nullptr);
                      name->setText(QString::fromStdString(archive));
                      QTest::keyClick(name, Qt::Key_Return);
                  },
                  typeKey(kKey)});
    press(Qt::Key_Insert, Qt::ControlModifier);
    ASSERT_EQ(window->mode(), ListMode::Decryption);
    EXPECT_EQ(context.openArchive().selfDecrypting, std::string(GetParam()) == ".exe");

    press(Qt::Key_Space, Qt::ControlModifier);
    answerModals({decryptTo({})});
    press(Qt::Key_Return, Qt::ControlModifier);

    EXPECT_TRUE(saidLast(kClean)) << port.messages().back().text;
    for (const char* name : {"docs/a.bin", "docs/sub/b.txt", "docs/empty.txt", "note.txt", "other.txt"}) {
        const std::string original = folder.file(std::string("originals/") + name);
        const std::string copy = folder.file(std::string("src/") + name);
        EXPECT_EQ(cli::test::readFileIfPresent(copy), cli::test::readFileIfPresent(original)) << name;
        EXPECT_EQ(modifiedAt(copy), modifiedAt(original)) << name;
    }
    EXPECT_TRUE(port.allQuestionsAsked());
}

INSTANTIATE_TEST_SUITE_P(Kinds, OpenToolArchive, ::testing::Values(".dat", ".exe"));

// The location window is the same from one Decrypt to the next: a folder typed before a
// cancel is still there. Checking only writes nothing and leaves the archive open with its
// marks, for a real run.
TEST_F(OpenAndDecrypt, CancelThenCheckOnlyLeavesTheArchiveOpenWithItsMarks)
{
    const std::string archive = folder.file("arch1.dat");
    createArchive(archive, {"-c"});
    chooseInOpenDialog(archive);
    openWithKey();
    ASSERT_EQ(window->mode(), ListMode::Decryption);
    fs::remove_all(folder.file("src"));
    press(Qt::Key_Space, Qt::ControlModifier);
    const QString marked = ui().counterFields[0]->text();

    answerModals({[&](QWidget* modal) {
        auto* location = qobject_cast<DecryptLocationWindow*>(modal);
        ASSERT_NE(location, nullptr);
        QTest::keyClicks(location->folderField(), QString::fromStdString(folder.file("kept")));
        QTest::keyClick(location->folderField(), Qt::Key_Escape);
    }});
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(port.messages().empty());

    answerModals({[&](QWidget* modal) {
        auto* location = qobject_cast<DecryptLocationWindow*>(modal);
        ASSERT_NE(location, nullptr);
        EXPECT_EQ(location->folderField()->text().toStdString(), folder.file("kept"));
        location->verifyChoice()->click();
        QTest::keyClick(location->verifyChoice(), Qt::Key_Return, Qt::ControlModifier);
    }});
    press(Qt::Key_Return, Qt::ControlModifier);

    EXPECT_TRUE(saidLast(kClean)) << port.messages().back().text;
    EXPECT_FALSE(fs::exists(folder.file("src")));
    EXPECT_FALSE(fs::exists(folder.file("kept")));
    EXPECT_EQ(window->mode(), ListMode::Decryption);
    EXPECT_TRUE(context.openArchive().open);
    EXPECT_EQ(ui().counterFields[0]->text(), marked);
    EXPECT_TRUE(ui().decrypt->isEnabled());
}

// Decrypted files and folders are their owner's alone under any umask; the location window's
// check box (Ctrl+U) gives what the umask allows instead, and stays checked for the next run.
TEST_F(OpenAndDecrypt, DecryptedFilesAreTheOwnersAloneUnlessTheUmaskIsChosen)
{
    const ScopedUmask umask(022);
    const std::string archive = folder.file("arch1.dat");
    createArchive(archive);
    chooseInOpenDialog(archive);
    struct Case {
        const char* out;
        bool pressUmask;
        int folderMode, fileMode, readOnlyMode;
    };
    for (const Case& c : {Case{"private", false, 0700, 0600, 0400}, Case{"shared", true, 0755, 0644, 0444}}) {
        SCOPED_TRACE(c.out);
        openWithKey();
        ASSERT_EQ(window->mode(), ListMode::Decryption);
        press(Qt::Key_Space, Qt::ControlModifier);
        const std::string out = folder.file(c.out);
        answerModals({[&](QWidget* modal) {
            auto* location = qobject_cast<DecryptLocationWindow*>(modal);
            ASSERT_NE(location, nullptr);
            EXPECT_FALSE(location->umaskChoice()->isChecked());
            if (c.pressUmask)
                QTest::keyClick(location->originalChoice(), Qt::Key_U, Qt::ControlModifier);
            EXPECT_EQ(location->umaskChoice()->isChecked(), c.pressUmask);
            decryptTo(out)(modal);
        }});
        press(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_TRUE(saidLast(kClean)) << port.messages().back().text;
        for (const char* name : {"", "/docs", "/docs/sub", "/docs/hollow"})
            EXPECT_EQ(permissionsOf(out + name), c.folderMode) << name;
        for (const char* name : {"/docs/a.bin", "/docs/empty.txt", "/note.txt", "/other.txt"})
            EXPECT_EQ(permissionsOf(out + name), c.fileMode) << name;
        EXPECT_EQ(permissionsOf(out + "/docs/sub/b.txt"), c.readOnlyMode);
    }

    // The choice is kept for the next Decrypt.
    openWithKey();
    press(Qt::Key_Space, Qt::ControlModifier);
    answerModals({[](QWidget* modal) {
        auto* location = qobject_cast<DecryptLocationWindow*>(modal);
        ASSERT_NE(location, nullptr);
        EXPECT_TRUE(location->umaskChoice()->isChecked());
        QTest::keyClick(location->originalChoice(), Qt::Key_Escape);
    }});
    press(Qt::Key_Return, Qt::ControlModifier);
}

// A relative location is taken below the folder the dialogs start in, wherever the program
// itself was started.
TEST_F(OpenAndDecrypt, RelativeLocationIsBelowTheDefaultFolder)
{
    context.setDefaultFolder(folder.path());
    const std::string archive = folder.file("arch1.dat");
    createArchive(archive);
    chooseInOpenDialog(archive);
    openWithKey();
    choose("note.txt");
    press(Qt::Key_Space);
    answerModals({decryptTo("relative/out")});
    press(Qt::Key_Return, Qt::ControlModifier);

    EXPECT_TRUE(saidLast(kClean)) << port.messages().back().text;
    EXPECT_EQ(cli::test::readFileIfPresent(folder.file("relative/out/note.txt")), "a note\r\n");
}

// An archive that went away after it was opened: the run ends with Break at the header and
// the archive stays open, marks and all, to be tried again.
TEST_F(OpenAndDecrypt, FailedRunKeepsTheArchiveOpen)
{
    const std::string archive = folder.file("arch1.dat");
    createArchive(archive);
    chooseInOpenDialog(archive);
    openWithKey();
    ASSERT_EQ(window->mode(), ListMode::Decryption);
    choose("note.txt");
    press(Qt::Key_Space);
    fs::rename(archive, folder.file("elsewhere.dat"));

    port.expectQuestion("Error in opening archive " + archive + ". Decryption cannot proceed", kButtonBreak);
    answerModals({decryptTo(folder.file("out"))});
    press(Qt::Key_Return, Qt::ControlModifier);

    EXPECT_TRUE(saidLast("Decryption proceeded with errors and was aborted")) << port.messages().back().text;
    EXPECT_TRUE(port.allQuestionsAsked());
    EXPECT_EQ(window->mode(), ListMode::Decryption);
    EXPECT_TRUE(context.openArchive().open);
    EXPECT_EQ(entry(folder.file("src/note.txt"))->state(), kStateDecrypt);
    EXPECT_TRUE(ui().decrypt->isEnabled());
    EXPECT_EQ(window->focusWidget(), &list());
}

// Every way of giving up leaves files mode with an empty list and no key anywhere.
TEST_F(OpenAndDecrypt, GivingUpAnywhereLeavesFilesModeWithNoKey)
{
    const std::string archive = folder.file("arch1.dat");
    createArchive(archive);

    // The file dialog cancelled.
    commands.reading->setArchiveFileChooser(
        [](QWidget*, const QString&, const QString&) { return std::optional<ChosenArchiveFile>(); });
    press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(window->mode(), ListMode::Files);

    // A name that is not there, declined; then insisted on, which asks for the keys and then
    // cannot open it.
    const std::string missing = folder.file("missing.dat");
    chooseInOpenDialog(missing);
    port.expectQuestion("File " + missing + " does not exist", kButtonCancel);
    press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(window->mode(), ListMode::Files);
    port.expectQuestion("File " + missing + " does not exist", kButtonIgnore);
    port.expectQuestion("Error in opening archive " + missing, kButtonBreak);
    answerModals({typeKey(kKey)});
    press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(window->mode(), ListMode::Files);

    // The standard filter completes the name; the key window cancelled.
    chooseInOpenDialog(folder.file("arch1"), ArchiveFileFilter::Standard);
    answerModals({[](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); }});
    press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(window->mode(), ListMode::Files);

    // A wrong key, then Break.
    port.expectQuestion("MAC: Error in decrypting both copies of header of archive " + archive +
                            ". Incorrect key used or archive corrupted",
                        kButtonBreak);
    answerModals({typeKey("wrong")});
    press(Qt::Key_Insert, Qt::ControlModifier);

    EXPECT_EQ(window->mode(), ListMode::Files);
    EXPECT_TRUE(context.list().empty());
    EXPECT_FALSE(context.openArchive().open);
    EXPECT_TRUE(port.allQuestionsAsked());
    for (const std::uint8_t byte : context.keys().KeyAccumulator())
        ASSERT_EQ(byte, 0);
    for (const std::uint8_t byte : context.openArchive().key())
        ASSERT_EQ(byte, 0);
}

// The decrypting stub opens its own file without the dialog and offers no update.
TEST_F(OpenAndDecrypt, OpeningAFileDirectlyCanLeaveOutTheUpdate)
{
    const std::string archive = folder.file("arch1.dat");
    createArchive(archive);
    answerModals({[](QWidget* modal) {
        auto* keys = qobject_cast<KeyInputWindow*>(modal);
        ASSERT_NE(keys, nullptr);
        EXPECT_FALSE(keys->openForUpdateButton()->isVisible());
        EXPECT_TRUE(keys->openForDecryptionButton()->isVisible());
        QTest::keyClicks(keys->keyField(), kKey);
        QTest::keyClick(keys->keyField(), Qt::Key_Return, Qt::ShiftModifier); // no update here
        EXPECT_TRUE(keys->isVisible());
        QTest::keyClick(keys->keyField(), Qt::Key_Return);
    }});
    EXPECT_TRUE(commands.reading->openArchiveFile(archive, false));
    EXPECT_EQ(window->mode(), ListMode::Decryption);
    // The list has the keyboard and a current line that shows: Space marks the first entry
    // (the folder "docs" and what it holds) at once.
    EXPECT_TRUE(QTest::qWaitFor([this] { return QApplication::focusWidget() == ui().list; }));
    EXPECT_TRUE(list().selectionModel()->isRowSelected(0));
    EXPECT_EQ(window->listModel().counters().count[kStateDecrypt], 0);
    press(Qt::Key_Space);
    EXPECT_GT(window->listModel().counters().count[kStateDecrypt], 0);

    // The next opening offers both again.
    chooseInOpenDialog(archive);
    port.expectQuestion("Archive " + archive + " will be closed. Continue?", kButtonYes);
    answerModals({[](QWidget* modal) {
        auto* keys = qobject_cast<KeyInputWindow*>(modal);
        ASSERT_NE(keys, nullptr);
        EXPECT_TRUE(keys->openForUpdateButton()->isVisible());
        QTest::keyClicks(keys->keyField(), kKey);
        QTest::keyClick(keys->keyField(), Qt::Key_Return, Qt::ShiftModifier);
    }});
    press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(window->mode(), ListMode::Update);
    EXPECT_TRUE(port.allQuestionsAsked());
}

} // namespace
} // namespace zorv::test
