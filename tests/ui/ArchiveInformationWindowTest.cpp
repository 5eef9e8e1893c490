/*
 * Tests for the archive information window, which shows an OpenArchiveState in read-only fields.
 * The fixture fills the context's open archive with a four-volume, compressed standard archive.
 * showAndCheck runs the checks inside the modal session, then closes it with Escape. The
 * justCreated and aboutToBeDeleted flags change the titles and the warning line. The last test
 * drives the archive deletion flow, which shows the window between its two confirmation questions.
 */
#include <array>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "WindowDriver.h"
#include "archive/ArchiveDeletion.h"
#include "archive/ArchiveInformation.h"
#include "archive/VolumeNames.h"
#include "interaction/ScriptedInteraction.h"
#include "list/PathRelation.h"
#include "operations/ApplicationContext.h"
#include "platform/FileSystem.h"
#include "ui/archive/ArchiveInformationWindow.h"

namespace zorv {
namespace {

using test::onNextModal;
using test::TemporaryFolder;

class ArchiveInformationWindowTest : public ::testing::Test {
protected:
    ArchiveInformationWindowTest()
    {
        m_port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
        // The context's open-archive record is filled in place, and later tests change single
        // fields of it. The file name only needs to be a path inside the temporary folder.
        OpenArchiveState& archive = m_context.openArchive();
        archive.name = m_folder.file("A.DAT");
        archive.volumeCount = 4;
        archive.volumeSize = 1'500'000;
        archive.totalLength = 5'000'000;
        archive.compressed = true;
        archive.comment = "first line\nsecond line";
        archive.open = true;
    }

    // Shows the window and runs checks inside it before Escape closes it.
    void showAndCheck(bool justCreated, bool aboutToBeDeleted, const std::function<void()>& checks)
    {
        // The checks first confirm that the window under test is the modal that opened.
        onNextModal([&](QWidget* modal) {
            EXPECT_EQ(modal, &m_window);
            checks();
            // Escape is sent to the focused widget, which starts out as the close button.
            QTest::keyClick(m_window.focusWidget(), Qt::Key_Escape);
        });
        m_window.showModal(m_context.openArchive(), justCreated, aboutToBeDeleted);
    }

    TemporaryFolder m_folder;
    ScriptedInteraction m_port;
    ApplicationContext m_context{m_port};
    ArchiveInformationWindow m_window{m_port};
};

TEST_F(ArchiveInformationWindowTest, ShowsEveryLineOfAnOpenArchiveOfFourVolumes)
{
    showAndCheck(false, false, [this] {
        EXPECT_EQ(m_window.windowTitle(), " Information about open archive");
        EXPECT_EQ(m_window.nameLabel()->text(), "File of open archive:");
        EXPECT_EQ(m_window.nameField()->text().toStdString(), m_folder.file("A.DAT"));
        EXPECT_EQ(m_window.typeField()->text(), "Standard");
        EXPECT_EQ(m_window.countField()->text(), "4");
        // With four volumes, the main file is followed by three remaining files, named with
        // suffixes 1 to 3.
        EXPECT_EQ(m_window.volumesLabel()->text(), "Remaining files of the archive (*1... *3):");
        EXPECT_TRUE(m_window.volumesList()->isEnabled());
        EXPECT_EQ(m_window.volumesList()->toPlainText().toStdString(),
                  m_folder.file("A.DAT1") + "\n" + m_folder.file("A.DAT2") + "\n" + m_folder.file("A.DAT3"));
        // Sizes use decimal megabytes with two decimals: 5,000,000 bytes shows as 5.00 MB, with
        // the exact byte count in brackets.
        EXPECT_EQ(m_window.totalSizeField()->text(), "5.00 MB  (5000000 bytes)");
        EXPECT_EQ(m_window.maximumSizeField()->text(), "1.50 MB  (1500000 bytes)");
        EXPECT_EQ(m_window.compressionField()->text(), "YES");
        EXPECT_EQ(m_window.commentField()->toPlainText(), "first line\nsecond line");
        EXPECT_TRUE(m_window.commentField()->isReadOnly());
        // The warning line stays hidden unless the window is shown for deletion.
        EXPECT_FALSE(m_window.warningLine()->isVisibleTo(&m_window));
        EXPECT_EQ(m_window.closeButton()->text(), "Close [Esc]");
        EXPECT_EQ(m_window.focusWidget(), m_window.closeButton());
        EXPECT_EQ(m_window.compressionField()->accessibleName(), "Compression:");
    });
}

TEST_F(ArchiveInformationWindowTest, AfterWritingASingleVolumeWithoutLimitTheListIsDisabledAndEmpty)
{
    OpenArchiveState& archive = m_context.openArchive();
    archive.name = m_folder.file("arch1.exe");
    archive.selfDecrypting = true;
    archive.volumeCount = 1;
    // kNoVolumeLimit shows as No Limit. A total length of -1 shows as two dashes.
    archive.volumeSize = kNoVolumeLimit;
    archive.totalLength = -1;
    archive.compressed = false;
    archive.comment.clear();
    // justCreated switches the title and the name label from "open" to "created".
    showAndCheck(true, false, [this] {
        EXPECT_EQ(m_window.windowTitle(), " Information about created archive");
        EXPECT_EQ(m_window.nameLabel()->text(), "File of created archive:");
        EXPECT_EQ(m_window.typeField()->text(), "Self-decrypting");
        EXPECT_EQ(m_window.countField()->text(), "1");
        EXPECT_EQ(m_window.volumesLabel()->text(), "Remaining files of the archive:");
        EXPECT_FALSE(m_window.volumesLabel()->isEnabled());
        EXPECT_FALSE(m_window.volumesList()->isEnabled());
        EXPECT_TRUE(m_window.volumesList()->toPlainText().isEmpty());
        EXPECT_EQ(m_window.maximumSizeField()->text(), "No Limit");
        EXPECT_EQ(m_window.totalSizeField()->text(), "--");
        EXPECT_EQ(m_window.compressionField()->text(), "NO");
    });
}

// Deleting through the real window: the warning is up only between the two questions, and
// every volume is gone afterwards.
TEST_F(ArchiveInformationWindowTest, DeletionShowsTheWarningBetweenItsQuestions)
{
    OpenArchiveState& archive = m_context.openArchive();
    archive.volumeCount = 3;
    for (int volume = 0; volume < 3; ++volume)
        m_folder.writeFile(NameOf(VolumeName(archive.name, volume)).data(), "encrypted");
    // Both questions are answered Yes, in this order. The window callback runs between them.
    m_port.expectQuestion("Are you sure to delete archive " + archive.name +
                              "? Press Yes to see information about the archive and confirm deletion",
                          kButtonYes);
    m_port.expectQuestion("Do you want to delete archive " + archive.name +
                              "? All files encrypted in it will be lost. Press Yes to delete the archive",
                          kButtonYes);
    std::array<std::uint8_t, kArchiveKeySize> key{};
    std::array<std::uint8_t, kVectorSize> vector{};
    // The cipher and buffers come from the context. The key and vector arrays are what
    // DeleteOpenArchive receives.
    VolumeSet volumes(ArchiveCrypto{m_context.cipher(), key, vector}, m_context.buffers());
    bool warned = false;
    // DeleteOpenArchive calls this function to show the information before the second question.
    // Here it opens the window with aboutToBeDeleted set.
    const ArchiveDeletionOutcome outcome = DeleteOpenArchive(volumes, m_port, archive, key, [&] {
        showAndCheck(false, true, [&] {
            warned = m_window.warningLine()->isVisibleTo(&m_window);
            EXPECT_EQ(m_window.warningLine()->text(), "CAUTION - THIS ARCHIVE IS ABOUT TO BE DELETED !");
        });
    });
    EXPECT_EQ(outcome, ArchiveDeletionOutcome::Deleted);
    EXPECT_TRUE(warned);
    // Once the deletion window has closed, the warning line is hidden again.
    EXPECT_FALSE(m_window.warningLine()->isVisibleTo(&m_window));
    EXPECT_TRUE(m_port.allQuestionsAsked());
    // The check looks up volume names from the original path, so it covers all three volumes, the
    // main file included.
    for (int volume = 0; volume < 3; ++volume)
        EXPECT_FALSE(pathExists(VolumeName(m_folder.file("A.DAT"), volume))) << volume;
}

} // namespace
} // namespace zorv
