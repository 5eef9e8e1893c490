/*
 * Drives SaveArchiveWindow through its modal loop with keys and clicks, and checks what it shows
 * and hands back. The fixture wires a ScriptedInteraction into an ApplicationContext whose default
 * folder and default archive name point into a temporary folder, so free-name proposals and drive
 * details come from that folder. Any unexpected call on the interaction becomes a test failure.
 * session registers the test's actions with onNextModal before showModal, so they run while the
 * window is modal. The last test runs a table of inputs through the accept checks, each row with
 * its own port, context and window.
 */
#include <sys/stat.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "WindowDriver.h"
#include "archive/ArchiveInformation.h"
#include "interaction/ScriptedInteraction.h"
#include "operations/ApplicationContext.h"
#include "platform/DriveInfo.h"
#include "platform/FileSystem.h"
#include "ui/archive/SaveArchiveWindow.h"

namespace zorv {
namespace {

using test::onNextModal;
using test::TemporaryFolder;

QString q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Selecting everything first makes the typed text replace the field's content instead of being
// added to it.
void typeInto(QLineEdit& field, const QString& text)
{
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, text);
}

class SaveArchiveWindowTest : public ::testing::Test {
protected:
    // The default archive name has no extension. The window proposes arch1.dat, or arch2.dat once
    // arch1.dat exists, as the first test shows.
    SaveArchiveWindowTest()
    {
        m_port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
        m_context.setDefaultFolder(m_folder.path());
        m_context.defaultArchiveName() = m_folder.file("arch1");
    }

    // Runs the window with the test's actions inside its modal loop; Escape closes it when
    // the actions left it open. True when the window was accepted.
    bool session(const std::function<void()>& actions)
    {
        // Registered before showModal, because the actions can only run once the window's modal
        // loop has started.
        onNextModal([this, actions](QWidget* modal) {
            EXPECT_EQ(modal, &m_window);
            actions();
            if (m_window.isVisible())
                QTest::keyClick(m_window.focusWidget(), Qt::Key_Escape);
        });
        // True only when the window was accepted. A session closed by Escape returns false.
        return m_window.showModal();
    }

    void pressCtrlEnter() { QTest::keyClick(m_window.focusWidget(), Qt::Key_Return, Qt::ControlModifier); }

    std::vector<std::string> messageTexts() const
    {
        std::vector<std::string> texts;
        for (const ScriptedInteraction::Message& message : m_port.messages())
            texts.push_back(message.text);
        return texts;
    }

    TemporaryFolder m_folder;
    ScriptedInteraction m_port;
    ApplicationContext m_context{m_port};
    SaveArchiveWindow m_window{m_context};
};

TEST_F(SaveArchiveWindowTest, ShowsItsTextsAFreeNameAndTheDriveOfTheName)
{
    m_folder.writeFile("arch1.dat");
    m_window.setKeyStatus(SaveArchiveWindow::KeyStatus::Verified);
    m_window.setComment("note");
    const Result<DriveInfo> drive = driveInfo(m_folder.path());
    ASSERT_TRUE(drive);
    session([&] {
        EXPECT_EQ(m_window.windowTitle(), " Save archive");
        EXPECT_EQ(m_window.nameField()->text(), q(m_folder.file("arch2.dat")));
        // Sizes are shown in units of 1,000,000 bytes with two decimals, as the size test below
        // shows with 1'500'000 shown as "1.50".
        EXPECT_EQ(m_window.sizeField()->text(), "100.00");
        EXPECT_EQ(m_window.acceptButton()->text(), " Encrypt [C Ent]");
        EXPECT_EQ(m_window.acceptButton()->toolTip(), "Ctrl + Enter");
        EXPECT_EQ(m_window.cancelButton()->text(), "Cancel [Esc]");
        EXPECT_EQ(m_window.cancelButton()->toolTip(), "Esc");
        EXPECT_EQ(m_window.selectFileButton()->text(), "Select file [Ins]");
        EXPECT_EQ(m_window.selfDecryptingBox()->text(), "Create self-decrypting archive in EXE file");
        EXPECT_EQ(m_window.keyStatusLine()->text(), "Key verification successful");
        EXPECT_TRUE(m_window.keyStatusLine()->isVisibleTo(&m_window));
        EXPECT_EQ(m_window.commentField()->toPlainText(), "note");
        EXPECT_EQ(m_window.presetList()->count(), 9);
        EXPECT_EQ(m_window.presetList()->itemText(8), "No Limit");
        EXPECT_EQ(m_window.fileSystemLine()->text(), q("File system on drive " + drive->mountPoint + ":"));
        EXPECT_EQ(m_window.freeSpaceLine()->text(), q("Free space on drive " + drive->mountPoint + ":"));
        EXPECT_EQ(m_window.fileSystemValue()->text(), q(drive->fileSystemName));
        EXPECT_NE(m_window.freeSpaceValue()->text(), "--");
        EXPECT_EQ(m_window.focusWidget(), m_window.acceptButton());
        EXPECT_TRUE(m_window.nameField()->accessibleDescription().startsWith("Specifies location and name"));
        // A right click on the free-space value makes the window send one information text through
        // the port, checked after the session.
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(2, 2), QPoint(2, 2));
        QApplication::sendEvent(m_window.freeSpaceValue(), &rightClick);
    });
    ASSERT_EQ(m_port.informationTexts().size(), 1u);
    EXPECT_TRUE(m_port.informationTexts()[0].starts_with("Shows the amount of free space on the disk"));
}

TEST_F(SaveArchiveWindowTest, UpdateKeepsThePreparedNameAndANameWithoutAbsolutePathShowsNoDrive)
{
    // With Update, the prepared name is kept as given rather than replaced by a free name. Its
    // .exe extension ticks the box, and focus starts in the name field.
    m_window.setPurpose(SaveArchiveWindow::Purpose::Update);
    m_window.setArchiveName(m_folder.file("old.exe"));
    m_window.setVolumeSize(kNoVolumeLimit);
    session([&] {
        EXPECT_EQ(m_window.acceptButton()->text(), " Update [C Ent]");
        EXPECT_FALSE(m_window.keyStatusLine()->isVisibleTo(&m_window));
        EXPECT_EQ(m_window.nameField()->text(), q(m_folder.file("old.exe")));
        EXPECT_TRUE(m_window.selfDecryptingBox()->isChecked());
        EXPECT_EQ(m_window.sizeField()->text(), "No Limit");
        EXPECT_EQ(m_window.focusWidget(), m_window.nameField());

        // A relative name has no drive, so both labels lose their drive part and both values show
        // "--". The .dat extension unticks the box.
        typeInto(*m_window.nameField(), "relative/arch.dat");
        QTest::keyClick(m_window.nameField(), Qt::Key_Return);
        EXPECT_EQ(m_window.fileSystemLine()->text(), "File system on drive");
        EXPECT_EQ(m_window.freeSpaceLine()->text(), "Free space on drive");
        EXPECT_EQ(m_window.fileSystemValue()->text(), "--");
        EXPECT_EQ(m_window.freeSpaceValue()->text(), "--");
        EXPECT_FALSE(m_window.selfDecryptingBox()->isChecked());
    });
}

TEST_F(SaveArchiveWindowTest, SizeFieldKeepsThePreviousSizeForWhatItCannotRead)
{
    session([&] {
        QLineEdit& size = *m_window.sizeField();
        // A comma is read as the decimal point: "1,5" becomes "1.50" and 1'500'000 bytes. Each
        // refused entry puts the last accepted size back into the field.
        typeInto(size, "1,5");
        QTest::keyClick(&size, Qt::Key_Return);
        EXPECT_EQ(size.text(), "1.50");
        EXPECT_EQ(m_window.volumeSize(), 1'500'000);
        for (const char* refused : {"0.001", "letters", "9000000000001"}) {
            typeInto(size, refused);
            QTest::keyClick(&size, Qt::Key_Return);
            EXPECT_EQ(size.text(), "1.50") << refused;
            EXPECT_EQ(m_window.volumeSize(), 1'500'000) << refused;
        }
        // This text is read as no limit and stays in the field as typed.
        typeInto(size, " Bez Limitu");
        QTest::keyClick(&size, Qt::Key_Return);
        EXPECT_EQ(size.text(), " Bez Limitu");
        EXPECT_EQ(m_window.volumeSize(), kNoVolumeLimit);

        // Choosing with the arrow keys: the fourth entry is "4.7   GB  (DVD)".
        m_window.presetList()->setFocus();
        for (int step = 0; step < 4; ++step)
            QTest::keyClick(m_window.presetList(), Qt::Key_Down);
        EXPECT_EQ(m_window.presetList()->currentIndex(), 3);
        EXPECT_EQ(size.text(), "4700.00");
        EXPECT_EQ(m_window.volumeSize(), 4'700'000'000);
    });
}

TEST_F(SaveArchiveWindowTest, TheBoxSwitchesTheExtensionAndTheDialogFilter)
{
    m_window.setPurpose(SaveArchiveWindow::Purpose::Update);
    m_window.setArchiveName(m_folder.file("A/arch3.dat"));
    session([&] {
        QCheckBox& box = *m_window.selfDecryptingBox();
        box.setFocus();
        // Space toggles the box, and each toggle swaps the name's extension between .exe and .dat
        // and sets the dialog filter to match.
        QTest::keyClick(&box, Qt::Key_Space);
        EXPECT_TRUE(box.isChecked());
        EXPECT_EQ(m_window.nameField()->text(), q(m_folder.file("A/arch3.exe")));
        EXPECT_EQ(m_window.dialogFilter(), ArchiveFilter::SelfDecrypting);
        QTest::keyClick(&box, Qt::Key_Space);
        EXPECT_FALSE(box.isChecked());
        EXPECT_EQ(m_window.nameField()->text(), q(m_folder.file("A/arch3.dat")));
        EXPECT_EQ(m_window.dialogFilter(), ArchiveFilter::Standard);
    });
}

TEST_F(SaveArchiveWindowTest, InsertOpensTheSaveDialogWithAFreeNameAndTheChosenFilterAddsItsExtension)
{
    m_folder.writeFile("arch1.dat");
    QString proposed;
    m_window.setSaveDialog([&](QWidget*, const QString& title, const QString& name, ArchiveFilter filter) {
        EXPECT_EQ(title, "Select file for the archive");
        EXPECT_EQ(filter, ArchiveFilter::Standard);
        proposed = name;
        return SaveArchiveWindow::DialogChoice{q(m_folder.file("chosen")), ArchiveFilter::SelfDecrypting};
    });
    session([&] {
        // Insert opens the dialog even from the comment field. The dialog is offered a free name,
        // and the extensionless name it returns gets .exe because SelfDecrypting was chosen, which
        // also ticks the box.
        QTest::keyClick(m_window.commentField(), Qt::Key_Insert);
        EXPECT_EQ(proposed, q(m_folder.file("arch2.dat")));
        EXPECT_EQ(m_window.nameField()->text(), q(m_folder.file("chosen.exe")));
        EXPECT_TRUE(m_window.selfDecryptingBox()->isChecked());
        EXPECT_EQ(m_window.dialogFilter(), ArchiveFilter::SelfDecrypting);
    });
}

TEST_F(SaveArchiveWindowTest, AcceptedChoiceIsHandedBackAndBecomesTheDefaultArchiveName)
{
    m_window.setKeyStatus(SaveArchiveWindow::KeyStatus::VerificationAborted);
    const bool accepted = session([&] {
        EXPECT_EQ(m_window.keyStatusLine()->text(), "Key verification aborted");
        // The size is only typed, never confirmed with Return. Accepting still reads it: "2,25"
        // becomes 2'250'000.
        typeInto(*m_window.sizeField(), "2,25"); // not left: accepting reads it all the same
        m_window.commentField()->setFocus();
        QTest::keyClicks(m_window.commentField(), "line one");
        QTest::keyClick(m_window.commentField(), Qt::Key_Return); // a line break in the comment
        QTest::keyClicks(m_window.commentField(), "two");
        // Plain Return added a line break to the comment. Ctrl+Return accepts the window.
        QTest::keyClick(m_window.commentField(), Qt::Key_Return, Qt::ControlModifier);
    });
    ASSERT_TRUE(accepted);
    EXPECT_TRUE(m_port.messages().empty());
    EXPECT_EQ(m_window.archiveName(), m_folder.file("arch1.dat"));
    EXPECT_EQ(m_window.volumeSize(), 2'250'000);
    EXPECT_EQ(m_window.comment(), "line one\ntwo");
    EXPECT_FALSE(m_window.selfDecrypting());
    EXPECT_NE(m_window.fileSystemName(), "--");
    // The accepted name becomes the context's default archive name, so the next window starts from
    // it.
    EXPECT_EQ(m_context.defaultArchiveName(), m_folder.file("arch1.dat"));
}

TEST_F(SaveArchiveWindowTest, EscapeCancels)
{
    EXPECT_FALSE(session([&] { QTest::keyClick(m_window.focusWidget(), Qt::Key_Escape); }));
}

// Each row: what the person enters, the questions they answer, and where the window sends them.
TEST_F(SaveArchiveWindowTest, AcceptChecksShowTheirMessageAndFocusTheField)
{
    enum class Outcome { Accepted, FocusName, FocusSize };
    struct Answer {
        std::string question;
        int button;
    };
    struct Case {
        const char* title;
        std::string name;
        std::int64_t preparedSize;
        const char* typedSize; // nullptr: leave the field as prepared
        bool box;
        std::vector<Answer> answers;
        std::string message; // the first message shown; "" for none
        Outcome outcome;
    };
    const std::string folder = m_folder.path();
    // existing.dat is an existing file that prompts the replace question, and sub.dat is a folder
    // bearing an archive-style name. Both are used by the rows below.
    m_folder.writeFile("existing.dat", "old");
    ::mkdir(m_folder.file("sub.dat").c_str(), 0700);
    const std::string existing = m_folder.file("existing.dat");
    // Two folder levels are missing here. The question names only the innermost one, and answering
    // Yes must create both.
    const std::string missing = m_folder.file("new/deeper/a.dat");
    const std::string replaceQuestion = "Archive " + existing + " already exists. Replace it with new archive?";
    const std::string folderQuestion = "Folder " + m_folder.file("new/deeper") + " does not exist. Create it?";
    const Case cases[] = {
        {"empty name",
         "",
         100'000'000,
         nullptr,
         false,
         {},
         "Please specify file name for created archive",
         Outcome::FocusName},
        {"size out of range",
         m_folder.file("a.dat"),
         0,
         nullptr,
         false,
         {},
         "Maximum size of single file of archive is incorrect",
         Outcome::FocusSize},
        {"box without .exe",
         m_folder.file("a.bin"),
         100'000'000,
         nullptr,
         true,
         {},
         "Self-decrypting archive must have .EXE extension (e.g. arch1.exe). Standard archive must have extension "
         "different than .EXE (e.g. arch1.dat)",
         Outcome::FocusName},
        {".exe without box",
         m_folder.file("a.EXE"),
         100'000'000,
         nullptr,
         false,
         {},
         "Self-decrypting archive must have .EXE extension (e.g. arch1.exe). Standard archive must have extension "
         "different than .EXE (e.g. arch1.dat)",
         Outcome::FocusName},
        {"self-decrypting below 0.8 MB",
         m_folder.file("a.exe"),
         100'000'000,
         "0,75",
         true,
         {},
         "Single file of self-decrypting archive must have size of at least 0.8 MB",
         Outcome::FocusSize},
        {"self-decrypting on a floppy", m_folder.file("a.exe"), 100'000'000, "1.44", true, {}, "", Outcome::Accepted},
        {"folder of that name",
         m_folder.file("sub.dat"),
         100'000'000,
         nullptr,
         false,
         {},
         "There exists folder " + m_folder.file("sub.dat") +
             " with the same name as name of archive. Change archive "
             "name",
         Outcome::FocusName},
        {"existing file kept",
         existing,
         100'000'000,
         nullptr,
         false,
         {{replaceQuestion, kButtonNo}},
         replaceQuestion,
         Outcome::FocusName},
        {"existing file replaced",
         existing,
         100'000'000,
         nullptr,
         false,
         {{replaceQuestion, kButtonYes}},
         replaceQuestion,
         Outcome::Accepted},
        {"missing folder refused",
         missing,
         100'000'000,
         nullptr,
         false,
         {{folderQuestion, kButtonCancel}},
         folderQuestion,
         Outcome::FocusName},
        {"missing folder created",
         missing,
         100'000'000,
         nullptr,
         false,
         {{folderQuestion, kButtonYes}},
         folderQuestion,
         Outcome::Accepted},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.title);
        // Each row gets its own port, context and window. Messages, queued answers and a default
        // archive name set by one row therefore cannot reach the next.
        ScriptedInteraction port;
        port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
        ApplicationContext context(port);
        context.setDefaultFolder(folder);
        SaveArchiveWindow window(context);
        window.setPurpose(SaveArchiveWindow::Purpose::Update);
        window.setArchiveName(row.name);
        window.setVolumeSize(row.preparedSize);
        // Queued answers are given to the matching questions. allQuestionsAsked below fails a row
        // whose question never came.
        for (const Answer& answer : row.answers)
            port.expectQuestion(answer.question, answer.button);
        onNextModal([&](QWidget*) {
            if (row.typedSize != nullptr)
                typeInto(*window.sizeField(), row.typedSize);
            window.selfDecryptingBox()->setChecked(row.box);
            // Ctrl+Shift+Return is treated as accepting here, just as Ctrl+Return is in the
            // fixture's tests.
            QTest::keyClick(window.focusWidget(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
            if (row.outcome != Outcome::Accepted) {
                // A refused row must leave focus on the field the message is about: the name field
                // for name problems, the size field for size problems.
                QWidget* field =
                    row.outcome == Outcome::FocusName ? static_cast<QWidget*>(window.nameField()) : window.sizeField();
                EXPECT_EQ(window.focusWidget(), field);
            }
            // A refused accept leaves the window open. Escape closes it, so showModal returns
            // false for every row not marked Accepted.
            if (window.isVisible())
                QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
        });
        EXPECT_EQ(window.showModal(), row.outcome == Outcome::Accepted);
        EXPECT_TRUE(port.allQuestionsAsked());
        // Questions are also recorded as messages, so in the question rows the first message is
        // the question itself. An empty string means nothing was shown.
        const std::string firstMessage = port.messages().empty() ? "" : port.messages().front().text;
        EXPECT_EQ(firstMessage, row.message);
    }
    // The refused row runs before the one answered Yes, so the folder can only exist if the Yes
    // answer created both levels.
    EXPECT_TRUE(isFolder(m_folder.file("new/deeper")));
}

} // namespace
} // namespace zorv
