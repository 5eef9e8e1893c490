/*
 * Drives the main window's encryption flow from start to end on WriteFlowFixture. Each test first
 * queues the modal windows it expects on the fixture's ModalScript, in the order a person meets
 * them. It then presses Ctrl+Enter on the list, and the script answers each window from inside
 * that window's own event loop. Afterwards the tests check the disk, the list and the window
 * state, and confirm the archive with the command-line tool's verify command, using the key file
 * built from kKeyText. The queued steps must match the real order exactly, because the fixture's
 * destructor fails the test for any step that was never shown.
 */
#include <filesystem>

#include "ScopedEnvironment.h"
#include "WriteFlowFixture.h"
#include "interaction/SizeText.h"
#include "operations/StubLocation.h"
#include "ui/archive/reading/ArchiveReadingCommands.h"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

using EncryptFlow = WriteFlowFixture;

// data/ holds a.txt, sub/b.bin (1.2 MB that do not compress) and an empty file.
class EncryptTree : public WriteFlowFixture {
protected:
    // The data folder goes on the list as one folder line with size 0, so the list learns its real
    // size only from the walk before writing; the compress test depends on this.
    EncryptTree()
    {
        makeFile("data/a.txt", std::string(5000, 'a'));
        // Incompressible bytes from a fixed seed, so the compressed archive still exceeds the
        // volume size of 1 typed in the test and splits into volumes.
        makeFile("data/sub/b.bin", noise(1'200'000, 1));
        makeFile("data/empty.txt", "");
        add({{"data", true, 0}});
    }
};

// "arch1" is proposed in the default folder until an archive is written; then the open
// dialog starts at that archive.
TEST_F(EncryptFlow, TheOpenDialogStartsAtTheArchiveJustWritten)
{
    makeFile("a.txt", "content");
    QStringList asked;
    // The chooser records the folder and name it is offered and returns no file, so the open
    // command ends without opening anything and queues no modal step.
    commands.reading->setArchiveFileChooser([&asked](QWidget*, const QString& folder, const QString& name) {
        asked = {folder, name};
        return std::optional<ChosenArchiveFile>();
    });
    // Before any archive is written, the chooser is offered the temporary folder (the context's
    // default folder) and the name arch1.
    press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(asked, (QStringList{QString::fromStdString(folder.path()), "arch1"}));

    fs::create_directories(folder.file("out"));
    const std::string archive = folder.file("out/new.dat");
    add({{"a.txt", false, 7}});
    expectKeyVerification(kKeyText);
    // typeInto selects the proposed name first, so the full path replaces it instead of being
    // appended.
    expectSaveWindow([&](SaveArchiveWindow& save) { typeInto(*save.nameField(), QString::fromStdString(archive)); });
    script.message("Encryption and verification of archive successful", kButtonOk);
    expectInformation();
    press(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(fs::exists(archive));

    // The same chooser is now offered the folder and file name of the archive just written.
    press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(asked, (QStringList{QString::fromStdString(folder.file("out")), "new.dat"}));
}

TEST_F(EncryptTree, CompressedInTwoVolumesWithACommentTheArchiveVerifiesUnderTheSameKey)
{
    const std::string archive = folder.file("arch1.dat");
    ui().compress->setFocus();
    // Space on the focused compress box checks it, and the encrypt button's caption then names
    // both steps.
    QTest::keyClick(ui().compress, Qt::Key_Space);
    EXPECT_EQ(ui().encrypt->text(), "Compress, Encrypt [C Ent]");

    // The folder's size comes from the walk before writing; until then the list knows none.
    const QString walkedSize = QString::fromStdString(SizeText(5000 + 1'200'000));
    // Column 1 of the first row is the size cell of the data folder line.
    const auto shownSize = [this] { return list().model()->index(0, 1).data().toString(); };
    EXPECT_NE(shownSize(), walkedSize);
    expectKeyVerification(kKeyText);
    expectSaveWindow([&](SaveArchiveWindow& save) {
        EXPECT_EQ(save.acceptButton()->text(), " Encrypt [C Ent]");
        EXPECT_TRUE(save.keyStatusLine()->isVisible());
        EXPECT_EQ(save.keyStatusLine()->text(), "Key verification successful");
        EXPECT_EQ(save.nameField()->text().toStdString(), archive);
        // Volume size 1 splits the roughly 1.2 MB of incompressible data, which the information
        // window reports as 2 volumes.
        typeInto(*save.sizeField(), "1");
        save.commentField()->setFocus();
        QTest::keyClicks(save.commentField(), "made by the test");
    });
    script.message("Encryption and verification of archive successful", kButtonOk);
    // The information window appears while the operation is still running, so the main window is
    // still disabled and already shows the size from the walk.
    expectInformation([&](ArchiveInformationWindow& information) {
        // Still writing: the main window stays locked and shows the walked size.
        EXPECT_FALSE(window->centralWidget()->isEnabled());
        EXPECT_EQ(shownSize(), walkedSize);
        EXPECT_EQ(information.nameField()->text().toStdString(), archive);
        EXPECT_EQ(information.countField()->text(), "2");
        EXPECT_EQ(information.compressionField()->text(), "YES");
        EXPECT_EQ(information.commentField()->toPlainText(), "made by the test");
    });
    press(Qt::Key_Return, Qt::ControlModifier);

    // Keys are generated exactly once, although the key input window also appeared for
    // verification.
    EXPECT_EQ(keyGenerations, 1);
    // With two volumes, the file with suffix 1 must exist and no file with suffix 2 may exist.
    EXPECT_TRUE(fs::exists(archive + "1"));
    EXPECT_FALSE(fs::exists(archive + "2"));
    const CliRun verified = cli("verify", archive);
    EXPECT_EQ(verified.status, 0) << verified.output;
    // Back in files mode, ready for the next selection; the sources stay.
    EXPECT_EQ(window->mode(), ListMode::Files);
    EXPECT_TRUE(names().isEmpty());
    EXPECT_FALSE(ui().compress->isChecked());
    EXPECT_TRUE(fs::exists(folder.file("data/a.txt")));
    // The written archive becomes the name proposed for the next archive.
    EXPECT_EQ(context.defaultArchiveName(), archive);
    EXPECT_TRUE(std::all_of(context.keys().KeyAccumulator().begin(), context.keys().KeyAccumulator().end(),
                            [](std::uint8_t byte) { return byte == 0; }));
}

// Each row: what the person does in the key input window, and what follows.
TEST_F(EncryptFlow, KeyVerificationDecidesWhetherAndHowTheEncryptionGoesOn)
{
    // A null field marks a step that does not happen; the loop queues only the script steps that a
    // row's non-null fields call for.
    struct Case {
        const char* title;
        const char* typed;   // nullptr: Cancel
        const char* status;  // the save window's key line; nullptr: the window does not come
        const char* message; // shown after the key input window; nullptr: none
    };
    // A cancelled verification still leads to the save window and a written archive. Only
    // different keys end the flow, with a message and before anything is written.
    const Case cases[] = {
        {"same keys", kKeyText, "Key verification successful", nullptr},
        {"cancelled", nullptr, "Key verification aborted", nullptr},
        {"different keys", "another key", nullptr,
         "Keys are different. Please re-input them. Encryption will not proceed"},
    };
    makeFile("a.txt", "content");
    // All rows run on one fixture, so each row must leave things ready for the next: a success
    // removes the archive and empties the list, and a refusal leaves a.txt, which resetToFilesMode
    // clears.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.title);
        add({{"a.txt", false, 7}});
        const std::string archive = folder.file("arch1.dat");
        if (row.typed != nullptr) {
            expectKeyVerification(row.typed);
        } else {
            // Escape in the key field cancels the verification.
            script.window<KeyInputWindow>(
                "key verification", [](KeyInputWindow& keys) { QTest::keyClick(keys.keyField(), Qt::Key_Escape); });
        }
        if (row.message != nullptr)
            script.message(row.message, kButtonOk);
        if (row.status != nullptr) {
            expectSaveWindow(
                [&](SaveArchiveWindow& save) { EXPECT_EQ(save.keyStatusLine()->text().toStdString(), row.status); });
            script.message("Encryption and verification of archive successful", kButtonOk);
            expectInformation();
        }
        press(Qt::Key_Return, Qt::ControlModifier);

        // Whatever was typed the second time, the archive is under the generated keys.
        if (row.status != nullptr) {
            EXPECT_EQ(cli("verify", archive).status, 0);
            EXPECT_TRUE(names().isEmpty());
            fs::remove(archive);
        } else {
            EXPECT_FALSE(fs::exists(archive));
            EXPECT_EQ(names(), QStringList{"a.txt"});
            EXPECT_EQ(window->mode(), ListMode::Files);
            window->resetToFilesMode();
        }
        // After every row the shared key input window has its plain title again and hides its
        // verification label, so the verification mode does not carry over into later uses.
        EXPECT_EQ(window->findChild<KeyInputWindow*>()->windowTitle(), " Key input");
        EXPECT_FALSE(window->findChild<KeyInputWindow*>()->verificationLabel()->isVisibleTo(window.get()));
    }
    // Verifying used the main window's one key input window, the one opening archives and
    // the texts use, not a second one with its own "Load key" folder.
    EXPECT_EQ(window->findChildren<KeyInputWindow*>().size(), 1);
    // The keys command family owns that same window.
    EXPECT_EQ(&commands.keys->keyInput(), window->findChild<KeyInputWindow*>());
}

TEST_F(EncryptFlow, SelfDecryptingArchiveStartsWithTheProgramsStub)
{
    // An empty ZORV_STUB_FILE path marks a build without the stub.
    if (!hasStub())
        GTEST_SKIP() << "built without the decrypting stub";
    makeFile("a.txt", "content");
    add({{"a.txt", false, 7}});
    // Checking the self-decrypting box changes the proposed name to the .exe form, which the check
    // inside the save window confirms.
    const std::string archive = folder.file("arch1.exe");
    expectKeyVerification(kKeyText);
    expectSaveWindow([&](SaveArchiveWindow& save) {
        save.selfDecryptingBox()->setFocus();
        QTest::keyClick(save.selfDecryptingBox(), Qt::Key_Space);
        EXPECT_EQ(save.nameField()->text().toStdString(), archive);
    });
    script.message("Encryption and verification of archive successful", kButtonOk);
    expectInformation(
        [](ArchiveInformationWindow& information) { EXPECT_EQ(information.typeField()->text(), "Self-decrypting"); });
    press(Qt::Key_Return, Qt::ControlModifier);

    EXPECT_EQ(cli("verify", archive).status, 0);
    // The archive must begin with the exact bytes of the stub file and carry the owner execute
    // bit.
    EXPECT_TRUE(readFile(archive).starts_with(readFile(ZORV_STUB_FILE))) << "no stub in front";
    EXPECT_NE(fs::status(archive).permissions() & fs::perms::owner_exec, fs::perms::none);
}

TEST_F(EncryptFlow, WithoutAStubASelfDecryptingArchiveIsRefusedBeforeAnythingIsWritten)
{
    // Removes the stub variable for the length of the test and clears the stub the fixture set on
    // the context, so no decrypting program can be found.
    const ScopedEnvironment noStubFile(kStubFileVariable, std::nullopt);
    context.setStub(std::nullopt);
    makeFile("a.txt", "content");
    add({{"a.txt", false, 7}});
    expectKeyVerification(kKeyText);
    expectSaveWindow([](SaveArchiveWindow& save) {
        save.selfDecryptingBox()->setFocus();
        QTest::keyClick(save.selfDecryptingBox(), Qt::Key_Space);
    });
    // The refusal comes after the save window and ends the flow: no information window is queued,
    // no .exe exists and a.txt stays on the list.
    script.message("Self-decrypting archive cannot be created because the decrypting program was not found. Create "
                   "a standard archive instead",
                   kButtonOk);
    press(Qt::Key_Return, Qt::ControlModifier);

    EXPECT_FALSE(fs::exists(folder.file("arch1.exe")));
    EXPECT_EQ(names(), QStringList{"a.txt"});
}

TEST_F(EncryptFlow, WipeAfterEncryptionRemovesTheEncryptedFiles)
{
    makeFile("a.txt", "secret one");
    makeFile("b.txt", "secret two");
    add({{"a.txt", false, 10}, {"b.txt", false, 10}});
    ui().wipeAfter->setFocus();
    QTest::keyClick(ui().wipeAfter, Qt::Key_Space);
    const std::string archive = folder.file("arch1.dat");

    // The wipe question comes before key verification. A second confirmation and a result message
    // follow only after the archive is verified.
    script.message("Are you sure to wipe selected files unrecoverably after they are encrypted? Number of wipe "
                   "rounds: 1",
                   kButtonYes);
    expectKeyVerification(kKeyText);
    expectSaveWindow([](SaveArchiveWindow&) {});
    script.message("Encryption and verification of archive successful", kButtonOk);
    expectInformation();
    script.message("Encrypted files will be WIPED. Continue?", kButtonYes);
    script.message("Wiping files with 1 round successful", kButtonOk);
    press(Qt::Key_Return, Qt::ControlModifier);

    EXPECT_FALSE(fs::exists(folder.file("a.txt")));
    EXPECT_FALSE(fs::exists(folder.file("b.txt")));
    EXPECT_EQ(cli("verify", archive).status, 0);
    // The wipe option turns itself off once the wipe is done.
    EXPECT_FALSE(ui().wipeAfter->isChecked());
}

TEST_F(EncryptFlow, BreakWhileWritingLeavesNoArchive)
{
    // Eight million incompressible bytes with volume size 3 give the writing enough work for the
    // progress window to appear and be broken.
    makeFile("big.bin", noise(8'000'000, 2));
    add({{"big.bin", false, 8'000'000}});
    expectKeyVerification(kKeyText);
    expectSaveWindow([](SaveArchiveWindow& save) { typeInto(*save.sizeField(), "3"); });
    script.message("Are you sure to break operation?", kButtonBreak);
    script.message("Encryption aborted", kButtonOk);
    // Queued before the press: the poll timer fires inside the flow's nested event loops and
    // clicks Cancel once the headline matches, which brings up the break question queued above.
    breakWhenProgressShows("Encryption of files");
    press(Qt::Key_Return, Qt::ControlModifier);

    // No name starting with arch may remain, which covers any partial volume as well as the
    // archive.
    for (const auto& item : fs::directory_iterator(folder.path()))
        EXPECT_FALSE(item.path().filename().string().starts_with("arch")) << item.path();
    EXPECT_TRUE(fs::exists(folder.file("big.bin")));
    EXPECT_FALSE(port.progressWindow().isVisible());
    // The main window is enabled again after the break.
    EXPECT_TRUE(window->centralWidget()->isEnabled());
}

// The close box of the main window while the archive is written: the operation's own
// question, then either the window closes once the writing stopped and left nothing, or
// the writing goes on to its end with the window open.
struct CloseCase {
    // Used by the last argument of INSTANTIATE_TEST_SUITE_P as the suffix of each generated test's
    // name.
    const char* name;
    Button answer;
};

class CloseWhileWriting : public WriteFlowFixture, public ::testing::WithParamInterface<CloseCase> {
protected:
    void closeWhenProgressShows(const QString& headline)
    {
        // Closing the window handle sends the same close request the window's close box sends.
        whenProgressShows(headline, [this] { window->windowHandle()->close(); }); // as the close box does
    }
};

TEST_P(CloseWhileWriting, AsksTheBreakQuestionAndClosesOnlyAfterBreak)
{
    // Only Break stops the writing; No and Cancel both let it run to its end and keep the window
    // open.
    const bool broken = GetParam().answer == kButtonBreak;
    makeFile("big.bin", noise(8'000'000, 2));
    add({{"big.bin", false, 8'000'000}});
    expectKeyVerification(kKeyText);
    expectSaveWindow([](SaveArchiveWindow& save) { typeInto(*save.sizeField(), "3"); });
    script.message("Are you sure to break operation?", GetParam().answer);
    if (broken) {
        script.message("Encryption aborted", kButtonOk);
    } else {
        script.message("Encryption and verification of archive successful", kButtonOk);
        expectInformation();
    }
    closeWhenProgressShows("Encryption of files");
    press(Qt::Key_Return, Qt::ControlModifier);

    // The window is hidden only when the break was taken.
    EXPECT_EQ(window->isVisible(), !broken);
    EXPECT_FALSE(port.progressWindow().isVisible());
    bool archiveLeft = false;
    for (const auto& item : fs::directory_iterator(folder.path()))
        archiveLeft = archiveLeft || item.path().filename().string().starts_with("arch");
    EXPECT_EQ(archiveLeft, !broken);
    if (!broken) {
        EXPECT_EQ(cli("verify", folder.file("arch1.dat")).status, 0);
    }
    EXPECT_TRUE(fs::exists(folder.file("big.bin")));
}

// Three instances, one for each answer to the break question, named by the lambda after the case's
// name.
INSTANTIATE_TEST_SUITE_P(Answers, CloseWhileWriting,
                         ::testing::Values(CloseCase{"Break", kButtonBreak}, CloseCase{"No", kButtonNo},
                                           CloseCase{"Cancel", kButtonCancel}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv::test
