/*
 * Tests for the window that chooses where decrypted files go. The session helper runs keystrokes
 * inside the modal and closes it with Escape if they left it open. It returns what showModal
 * returned, so accepting gives true and Escape gives false. Tests read mode() and folder()
 * afterwards, and run a second session to see what the window keeps.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "WindowDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "ui/archive/DecryptLocationWindow.h"

namespace zorv {
namespace {

using test::onNextModal;

class DecryptLocationWindowTest : public ::testing::Test {
protected:
    DecryptLocationWindowTest()
    {
        // Any unscripted message fails the test.
        m_port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
    }

    // Runs the window with the test's actions inside; Escape closes it when they left it open.
    bool session(const std::function<void()>& actions)
    {
        onNextModal([this, actions](QWidget*) {
            actions();
            // Some actions accept or close the window themselves, so Escape is sent only when it
            // is still up.
            if (m_window.isVisible())
                QTest::keyClick(m_window.focusWidget(), Qt::Key_Escape);
        });
        return m_window.showModal();
    }

    QWidget* focused() const { return m_window.focusWidget(); }

    ScriptedInteraction m_port;
    DecryptLocationWindow m_window{m_port};
};

TEST_F(DecryptLocationWindowTest, OriginalLocationIsTheFirstChoiceAndCtrlEnterAcceptsIt)
{
    EXPECT_TRUE(session([this] {
        EXPECT_EQ(m_window.windowTitle(), " Choose location for decrypted files");
        EXPECT_EQ(m_window.originalChoice()->text(), "Decrypt to original location");
        EXPECT_EQ(m_window.chosenChoice()->text(), "Decrypt to chosen location:");
        EXPECT_EQ(m_window.verifyChoice()->text(), "Check whether files decrypt correctly");
        EXPECT_TRUE(m_window.originalChoice()->isChecked());
        EXPECT_EQ(focused(), m_window.originalChoice());
        // Ctrl+Return accepts with the default choice, the original location.
        QTest::keyClick(focused(), Qt::Key_Return, Qt::ControlModifier);
    }));
    EXPECT_EQ(m_window.mode(), ExtractionMode::OriginalLocation);
}

TEST_F(DecryptLocationWindowTest, TypingAnywhereChoosesTheLocationAndItIsKeptForTheNextTime)
{
    EXPECT_TRUE(session([this] {
        QTest::keyClicks(focused(), "/tmp/out"); // "/" goes to the field, the rest follows it there
        // The first typed key moves focus into the folder field and selects the chosen-location
        // option.
        EXPECT_EQ(focused(), m_window.folderField());
        EXPECT_TRUE(m_window.chosenChoice()->isChecked());
        QTest::keyClick(focused(), Qt::Key_Return);
    }));
    EXPECT_EQ(m_window.mode(), ExtractionMode::ChosenLocation);
    EXPECT_EQ(m_window.folder(), "/tmp/out");
    // The second session is closed by Escape, so it returns false. It shows that the folder typed
    // last time is still in the field and has focus.
    EXPECT_FALSE(session([this] {
        EXPECT_EQ(m_window.folderField()->text(), "/tmp/out");
        EXPECT_EQ(focused(), m_window.folderField());
    }));
}

TEST_F(DecryptLocationWindowTest, ChosenLocationWithoutFolderIsRefusedAndClearForgetsTheFolder)
{
    // The picker stub checks its title and returns a fixed folder.
    m_window.setFolderPicker([](QWidget*, const QString& title, const QString&) {
        EXPECT_EQ(title, "Choose location for decrypted files...");
        return QStringLiteral("/picked");
    });
    EXPECT_FALSE(session([this] {
        // Insert opens the picker, fills the field with its result and selects the chosen
        // location.
        QTest::keyClick(focused(), Qt::Key_Insert);
        EXPECT_TRUE(m_window.chosenChoice()->isChecked());
        EXPECT_EQ(m_window.folderField()->text(), "/picked");
        // Shift+Escape clears the field and leaves the window open.
        QTest::keyClick(focused(), Qt::Key_Escape, Qt::ShiftModifier);
        EXPECT_TRUE(m_window.folderField()->text().isEmpty());
        EXPECT_TRUE(m_window.isVisible());
        // Shift+Return with an empty folder under the chosen location is refused with a caution.
        // The window stays open and focus returns to the field.
        QTest::keyClick(focused(), Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_TRUE(m_window.isVisible());
        EXPECT_EQ(focused(), m_window.folderField());
    }));
    ASSERT_EQ(m_port.messages().size(), 1u);
    EXPECT_EQ(m_port.messages()[0].text, "Choose location for decrypted files - use \"Choose location\" button");
    EXPECT_EQ(m_port.messages()[0].kind, MessageKind::Caution);
    // After the refusal the session ends with Escape, and the cleared folder is not kept.
    EXPECT_TRUE(m_window.folder().empty());
}

TEST_F(DecryptLocationWindowTest, CheckingOnlyFallsBackToOriginalLocationNextTime)
{
    EXPECT_TRUE(session([this] {
        m_window.verifyChoice()->setFocus();
        QTest::keyClick(focused(), Qt::Key_Space);
        // Space selects the check-only option, and Ctrl+Shift+Return accepts it.
        QTest::keyClick(focused(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    }));
    EXPECT_EQ(m_window.mode(), ExtractionMode::VerifyOnly);
    // Check-only is not kept for the next time. The following session starts on the original
    // location, and after Escape mode() reports that option.
    EXPECT_FALSE(session([this] { EXPECT_TRUE(m_window.originalChoice()->isChecked()); }));
    EXPECT_EQ(m_window.mode(), ExtractionMode::OriginalLocation);
}

} // namespace
} // namespace zorv
