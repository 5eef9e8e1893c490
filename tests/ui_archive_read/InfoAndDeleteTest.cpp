#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "ArchiveReadingFixture.h"
#include "archive/ArchiveInformation.h"
#include "ui/archive/ArchiveInformationWindow.h"

namespace zorv::test {
namespace {

using ArchiveInfo = ArchiveReadingFixture;

// Ctrl+I shows what the opened archive's header and name told: its name, kind, volumes,
// sizes, compression and comment.
TEST_F(ArchiveInfo, ShowsTheOpenArchive)
{
    const std::string archive = folder.file("arch1.dat");
    createArchive(archive, {"-c", "-v", "200KB", "--comment", "for the files\r\nsecond line"});
    chooseInOpenDialog(archive);
    openWithKey();
    ASSERT_EQ(window->mode(), ListMode::Decryption);
    // The window must show the sum of the main file and its single further volume, name plus "1",
    // as the count "2" and the volume list below require.
    const std::int64_t total = static_cast<std::int64_t>(fs::file_size(archive) + fs::file_size(archive + "1"));

    // Queued before Ctrl+I, since the window is modal and the press returns only after Escape has
    // closed it.
    answerModals({[&](QWidget* modal) {
        auto* info = qobject_cast<ArchiveInformationWindow*>(modal);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->windowTitle(), " Information about open archive");
        EXPECT_EQ(info->nameLabel()->text(), "File of open archive:");
        EXPECT_EQ(info->nameField()->text().toStdString(), archive);
        EXPECT_EQ(info->typeField()->text(), "Standard");
        EXPECT_EQ(info->countField()->text(), "2");
        // With one further volume the range reads "*1... *1".
        EXPECT_EQ(info->volumesLabel()->text(), "Remaining files of the archive (*1... *1):");
        EXPECT_EQ(info->volumesList()->toPlainText().toStdString(), archive + "1");
        EXPECT_TRUE(info->volumesList()->isEnabled());
        EXPECT_EQ(info->totalSizeField()->text().toStdString(), ExactSizeText(total));
        // The tool's "200KB" is shown as 200 000 bytes, thousands and not 1024s.
        EXPECT_EQ(info->maximumSizeField()->text(), "200 KB  (200000 bytes)");
        EXPECT_EQ(info->compressionField()->text(), "YES");
        // Only the first line is checked; the second follows a CR LF.
        EXPECT_TRUE(info->commentField()->toPlainText().startsWith("for the files"));
        EXPECT_FALSE(info->warningLine()->isVisible());
        QTest::keyClick(info->closeButton(), Qt::Key_Escape);
    }});
    press(Qt::Key_I, Qt::ControlModifier);
    // Showing information changes nothing: the mode stays and the list keeps the keyboard.
    EXPECT_EQ(window->mode(), ListMode::Decryption);
    EXPECT_EQ(window->focusWidget(), &list());
}

struct DeleteCase {
    int firstAnswer;
    // Its name in the two expected question texts, and whether the volumes are expected gone
    // afterwards.
    int secondAnswer; // 0: the second question is not reached
    bool deleted;
};

class DeleteArchive : public ArchiveReadingFixture, public ::testing::WithParamInterface<DeleteCase> {};

// Ctrl+D in update mode: the first question, the information window with the warning, the
// second question; only Yes to both deletes every volume and returns to files mode.
TEST_P(DeleteArchive, DeletesEveryVolumeOnlyAfterBothYes)
{
    const DeleteCase& c = GetParam();
    const std::string archive = folder.file("arch1.dat");
    createArchive(archive, {"-v", "150KB"});
    // About 380 000 uncompressed bytes against 150 KB volumes must give three files, so the loop
    // below checks real volumes.
    ASSERT_TRUE(fs::exists(archive + "2"));
    chooseInOpenDialog(archive);
    openWithKey(Qt::ShiftModifier);
    ASSERT_EQ(window->mode(), ListMode::Update);

    port.expectQuestion("Are you sure to delete archive " + archive +
                            "? Press Yes to see information about the archive and confirm deletion",
                        c.firstAnswer);
    // The second question and the window with the warning come only after Yes to the first.
    if (c.secondAnswer != 0) {
        port.expectQuestion("Do you want to delete archive " + archive +
                                "? All files encrypted in it will be lost. Press Yes to delete the archive",
                            c.secondAnswer);
        answerModals({[](QWidget* modal) {
            auto* info = qobject_cast<ArchiveInformationWindow*>(modal);
            ASSERT_NE(info, nullptr);
            EXPECT_TRUE(info->warningLine()->isVisible());
            EXPECT_EQ(info->warningLine()->text(), "CAUTION - THIS ARCHIVE IS ABOUT TO BE DELETED !");
            QTest::keyClick(info->closeButton(), Qt::Key_Escape);
        }});
    }
    press(Qt::Key_D, Qt::ControlModifier);

    // A pending question here means the flow stopped before asking it.
    EXPECT_TRUE(port.allQuestionsAsked());
    EXPECT_EQ(window->focusWidget(), &list());
    // Every volume must exist exactly when the case expects no deletion.
    for (const std::string& volume : {archive, archive + "1", archive + "2"})
        EXPECT_EQ(fs::exists(volume), !c.deleted) << volume;
    if (c.deleted) {
        EXPECT_TRUE(saidLast("Archive was deleted"));
        EXPECT_EQ(window->mode(), ListMode::Files);
        EXPECT_TRUE(names().isEmpty());
        EXPECT_FALSE(context.openArchive().open);
        // After deletion the open archive's key must be zeroed byte by byte.
        for (const std::uint8_t byte : context.openArchive().key())
            ASSERT_EQ(byte, 0);
    } else {
        EXPECT_EQ(window->mode(), ListMode::Update);
        EXPECT_EQ(names(), (QStringList{"docs", "note.txt", "other.txt"}));
        EXPECT_TRUE(context.openArchive().open);
    }
}

// No or Cancel at the first question ends it there; No or Ok at the second keeps the archive, so
// only Yes confirms.
INSTANTIATE_TEST_SUITE_P(Answers, DeleteArchive,
                         ::testing::Values(DeleteCase{kButtonYes, kButtonYes, true}, DeleteCase{kButtonNo, 0, false},
                                           DeleteCase{kButtonCancel, 0, false},
                                           DeleteCase{kButtonYes, kButtonNo, false},
                                           DeleteCase{kButtonYes, kButtonOk, false}));

} // namespace
} // namespace zorv::test
