/*
 * Tests updating an open archive from the main window. The fixture creates arch.dat from data/
 * with the command-line tool under the key file, saves its bytes, and opens it for update with the
 * keys entered into the context's key set. Each test plans removals, overwrites or additions on
 * the list, answers the scripted questions, and checks the result with the tool's list, extract or
 * verify commands, or by comparing bytes with the saved copy. planChanges queues the selection
 * window step itself, so tests queue their later steps after calling it.
 */
#include <filesystem>

#include <QTreeWidget>

#include "WriteFlowFixture.h"
#include "operations/OpenedArchive.h"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

// data/ holds a.txt, b.txt and sub/c.txt, encrypted by the command-line tool into
// arch.dat and opened for update in the main window.
class UpdateFlow : public WriteFlowFixture {
protected:
    UpdateFlow()
    {
        makeFile("data/a.txt", "first version");
        makeFile("data/b.txt", "to be removed");
        makeFile("data/sub/c.txt", "kept as it is");
        // extra/ is not in the archive at first; planChanges adds it through the selection window.
        makeFile("extra/d.txt", "added later");
        const CliRun created =
            runCli({"create", QString::fromStdString(archive), QString::fromStdString(folder.file("data")), "-k",
                    QString::fromStdString(keyFile())});
        EXPECT_EQ(created.status, 0) << created.output;
        // The archive's bytes before any update, compared against by the decline and break tests.
        original = readFile(archive);
        openForUpdate();
    }

    void openForUpdate()
    {
        OpenedArchive opened(context, port);
        // Runs the same entry sequence as typed keys (begin, set text, accept, end) and copies the
        // accumulated key into the span the open call supplies.
        const ArchiveKeySource keys = [this](std::span<std::uint8_t, kArchiveKeySize> key) {
            KeySet& keySet = context.keys();
            keySet.beginKeyEntry();
            keySet.setKeyText(kKeyText);
            keySet.acceptInputKeys();
            keySet.endKeyEntry(KeyWindow::InputWindow);
            std::ranges::copy(keySet.KeyAccumulator(), key.begin());
            return true;
        };
        ASSERT_EQ(opened.open(archive, ArchiveOpenMode::Update, keys), ArchiveOpenEnd::Opened);
        window->showOpenArchive();
        ASSERT_EQ(window->mode(), ListMode::Update);
    }

    // Overwrite a.txt (changed on disk since), remove b.txt, add the folder extra/ from the
    // selection window.
    void planChanges()
    {
        // Rewritten after the archive was made, so the overwrite brings in 22 bytes in place of
        // the 13 of "first version".
        makeFile("data/a.txt", "second, longer version");
        choose("data");
        press(Qt::Key_Return);
        choose("a.txt");
        press(Qt::Key_Space);
        choose("b.txt");
        press(Qt::Key_Delete);
        // Queued before Insert opens the selection window: Space picks extra, and Escape closes
        // the window, as the script step requires.
        script.window<SelectionWindow>("selection", [](SelectionWindow& selection) {
            QTreeWidget& browse = *selection.browseList();
            const QList<QTreeWidgetItem*> found = browse.findItems("extra", Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            browse.setCurrentItem(found.front());
            QTest::keyClick(&browse, Qt::Key_Space);
            QTest::keyClick(&browse, Qt::Key_Escape);
        });
        press(Qt::Key_Insert);
    }

    std::string listing(const std::string& name)
    {
        const CliRun listed = cli("list", name);
        EXPECT_EQ(listed.status, 0) << listed.output;
        return listed.output;
    }

    std::string archive = folder.file("arch.dat");
    std::string original;
};

TEST_F(UpdateFlow, AddOverwriteAndRemoveGiveThePlannedArchiveAndTheOldOneIsDeletedAfterTheOffer)
{
    planChanges();
    script.message("You chose to remove, overwrite and add files to open archive. Continue?", kButtonYes);
    expectSaveWindow([&](SaveArchiveWindow& save) {
        EXPECT_EQ(save.acceptButton()->text(), " Update [C Ent]");
        EXPECT_FALSE(save.keyStatusLine()->isVisible());
        EXPECT_EQ(save.nameField()->text().toStdString(), archive);
        EXPECT_EQ(save.sizeField()->text(), "No Limit");
    });
    script.message("Updating and verification of archive successful", kButtonOk);
    expectInformation();
    script.message("Archive from BEFORE update was saved as " + folder.file("~arch.dat") +
                       " and is to be deleted. If you wish to leave it on disk, press Cancel",
                   kButtonOk);
    press(Qt::Key_Return, Qt::ControlModifier);

    const std::string data = folder.file("data");
    const std::string extra = folder.file("extra");
    // Each line holds a type, a size and a path; a folder's size is the sum of its contents. data
    // is 22 + 13 = 35 once a.txt is overwritten and b.txt removed, sub is 13 and extra is 11.
    EXPECT_EQ(listing(archive), "D\t35\t" + data + "/\n" + "F\t22\t" + data + "/a.txt\n" + "D\t13\t" + data +
                                    "/sub/\n" + "F\t13\t" + data + "/sub/c.txt\n" + "D\t11\t" + extra + "/\n" +
                                    "F\t11\t" + extra + "/d.txt\n");
    const fs::path out = folder.file("out");
    EXPECT_EQ(cli("extract", archive, {"-o", QString::fromStdString(out.string())}).status, 0);
    EXPECT_EQ(readFile((out / "data/a.txt").string()), "second, longer version");
    // Accepting the offer with OK removes the copy from before the update, and no ~~ name is left
    // either.
    for (const char* gone : {"~arch.dat", "~~arch.dat"})
        EXPECT_FALSE(fs::exists(folder.file(gone))) << gone;
    EXPECT_EQ(window->mode(), ListMode::Files);
    EXPECT_TRUE(names().isEmpty());
    EXPECT_FALSE(context.openArchive().open);
}

// Each row: where the person stops before anything is written.
TEST_F(UpdateFlow, DecliningKeepsTheArchiveOpenWithItsPlan)
{
    struct Case {
        const char* title;
        Button answer;   // to the update question
        bool saveWindow; // the save-archive window comes (and is cancelled)
    };
    // With No, a message confirms that nothing changed. With Yes, the save window comes and Escape
    // cancels it.
    const Case cases[] = {{"question answered No", kButtonNo, false}, {"save window cancelled", kButtonYes, true}};
    choose("data");
    press(Qt::Key_Return);
    choose("b.txt");
    press(Qt::Key_Delete);
    // Both rows act on one plan: declining keeps update mode and the planned removal, so the
    // second row runs without planning again.
    for (const Case& row : cases) {
        SCOPED_TRACE(row.title);
        script.message("You chose to remove files from open archive. Continue?", row.answer);
        if (!row.saveWindow)
            script.message("Archive update did not proceed. The archive was not changed", kButtonOk);
        if (row.saveWindow) {
            script.window<SaveArchiveWindow>(
                "save archive", [](SaveArchiveWindow& save) { QTest::keyClick(save.focusWidget(), Qt::Key_Escape); });
        }
        press(Qt::Key_Return, Qt::ControlModifier);

        EXPECT_EQ(window->mode(), ListMode::Update);
        EXPECT_TRUE(context.openArchive().open);
        // counterFields[3] counts files to remove; its text starts with "= 1" for b.txt.
        EXPECT_EQ(ui().counterFields[3]->text().left(3), "= 1"); // to remove
        // Byte-for-byte equal to the archive as the tool created it.
        EXPECT_TRUE(readFile(archive) == original) << "the old archive changed";
    }
}

TEST_F(UpdateFlow, BreakWhileWritingLeavesTheOldArchiveIntactAndNoTemporaryOne)
{
    // A large incompressible file in extra/ gives the update enough work for the progress window
    // to appear and be broken.
    makeFile("extra/big.bin", noise(8'000'000, 3));
    planChanges();
    script.message("You chose to remove, overwrite and add files to open archive. Continue?", kButtonYes);
    expectSaveWindow([](SaveArchiveWindow&) {});
    script.message("Are you sure to break operation?", kButtonBreak);
    script.message("Updating aborted", kButtonOk);
    breakWhenProgressShows("Updating archive");
    press(Qt::Key_Return, Qt::ControlModifier);

    EXPECT_TRUE(readFile(archive) == original) << "the old archive changed";
    for (const auto& item : fs::directory_iterator(folder.path()))
        EXPECT_FALSE(item.path().filename().string().starts_with("~")) << item.path();
    // The untouched archive still verifies under the original key file.
    EXPECT_EQ(cli("verify", archive).status, 0);
}

} // namespace
} // namespace zorv::test
