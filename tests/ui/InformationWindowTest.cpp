/*
 * Drives the information window through its modal showing with real key and mouse events. Each
 * test registers a callback with onNextModal that reads the window while it is open and then
 * closes it; window.showText runs that callback and returns once the window is closed, and the
 * checks that follow look at the closed window. One parameterised suite repeats the same check
 * over seven closing gestures. Another checks that, with auto-close on, a move onto the panel
 * closes the window only after the mouse has moved over another part of it. The remaining tests
 * cover swapping the button for the panel, remembering the setting, and sizing the window to its
 * text.
 */
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include "WindowDriver.h"
#include "ui/InformationWindow.h"
#include "ui/QtInteraction.h"

namespace zorv {
namespace {

using test::onNextModal;
using test::parkMouseOutside;

// Three lines joined by \n, so the memo text can be compared exactly while the window is open and
// checked for emptiness after it closes.
const QString kText = "Saved key files:\n/media/usb/key1.txt\n/media/usb/key2.txt";

// Each value is one way a person can close the window; the switch in the test turns it into a key
// or mouse event sent to a particular widget.
enum class CloseGesture {
    EnterOnButton,
    EscapeOnButton,
    SpaceInMemo,
    EnterInMemo,
    EscapeInMemo,
    ClickOnWindow,
    ClickButton
};

struct CloseCase {
    const char* name;
    CloseGesture gesture;
};

// Lets gtest print a parameter by its name in failure messages, instead of dumping the struct's
// bytes.
void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << c.name;
}

class InformationWindowClosing : public ::testing::TestWithParam<CloseCase> {};

// Text and title are captured inside the callback because once showText returns the memo is
// expected to be empty.
TEST_P(InformationWindowClosing, ClosesAndEmptiesTheMemo)
{
    InformationWindow window;
    QString shownText;
    QString caption;
    onNextModal([&](QWidget*) {
        shownText = window.memo()->toPlainText();
        caption = window.windowTitle();
        switch (GetParam().gesture) {
        case CloseGesture::EnterOnButton:
            // Sent to whichever widget holds focus when the window opens; the gesture names treat
            // that widget as the close button.
            QTest::keyClick(window.focusWidget(), Qt::Key_Return);
            break;
        case CloseGesture::EscapeOnButton:
            QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
            break;
        case CloseGesture::SpaceInMemo:
            // Focus moves to the memo first, so the key is handled while the memo is focused and
            // not the button.
            window.memo()->setFocus();
            QTest::keyClick(window.memo(), Qt::Key_Space);
            break;
        case CloseGesture::EnterInMemo:
            window.memo()->setFocus();
            // Key_Enter is the keypad key, unlike the Key_Return used in EnterOnButton.
            QTest::keyClick(window.memo(), Qt::Key_Enter);
            break;
        case CloseGesture::EscapeInMemo:
            window.memo()->setFocus();
            QTest::keyClick(window.memo(), Qt::Key_Escape);
            break;
        case CloseGesture::ClickOnWindow:
            // The click goes to the window widget itself at (2, 2), not to one of the child
            // controls.
            QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(2, 2));
            break;
        case CloseGesture::ClickButton:
            QTest::mouseClick(window.closeButton(), Qt::LeftButton);
            break;
        }
    });
    // The callback above runs during this call and must close the window; if it did not, this call
    // would not return.
    window.showText(kText);

    EXPECT_EQ(shownText, kText);
    // The expected title starts with a space.
    EXPECT_EQ(caption, " Information");
    EXPECT_FALSE(window.isVisible());
    // Closing empties the memo, whichever gesture is used.
    EXPECT_TRUE(window.memo()->toPlainText().isEmpty());
}

// The name generator appends each case's own name to the test name, such as .../EnterOnButton,
// instead of an index.
INSTANTIATE_TEST_SUITE_P(Gestures, InformationWindowClosing,
                         ::testing::Values(CloseCase{"EnterOnButton", CloseGesture::EnterOnButton},
                                           CloseCase{"EscapeOnButton", CloseGesture::EscapeOnButton},
                                           CloseCase{"SpaceInMemo", CloseGesture::SpaceInMemo},
                                           CloseCase{"EnterInMemo", CloseGesture::EnterInMemo},
                                           CloseCase{"EscapeInMemo", CloseGesture::EscapeInMemo},
                                           CloseCase{"ClickOnWindow", CloseGesture::ClickOnWindow},
                                           CloseCase{"ClickButton", CloseGesture::ClickButton}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// With auto-close off, mouse moves over the memo and the close button must leave the window open;
// Escape then closes it so showText can return.
TEST(InformationWindow, ShowsTheCloseButtonAndLeavesMouseMovesAloneWithoutAutoClose)
{
    InformationWindow window;
    bool buttonShown = false;
    bool stillOpen = false;
    onNextModal([&](QWidget*) {
        buttonShown = window.closeButton()->isVisible() && !window.autoClosePanel()->isVisible();
        // The cursor starts off the window before the moves below.
        parkMouseOutside(window);
        QTest::mouseMove(window.memo()->viewport(), QPoint(5, 5));
        QTest::mouseMove(window.closeButton());
        // Read before Escape, so it reflects only the effect of the mouse moves.
        stillOpen = window.isVisible();
        QTest::keyClick(window.focusWidget(), Qt::Key_Escape);
    });
    window.showText(kText);

    EXPECT_TRUE(buttonShown);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(window.closeButton()->text(), "Close [Esc]");
    EXPECT_EQ(window.autoCloseBox()->text(), "Auto close");
}

// Where the mouse first moves to arm the auto-close panel.
enum class ArmingPlace { Memo, CheckBox, Window };

class InformationWindowAutoClose : public ::testing::TestWithParam<ArmingPlace> {};

// Models a window that opens under the cursor. Moves made straight onto the panel must not close
// it. Only after the mouse has moved over another part of the window, which is the parameter, does
// a move onto the panel close it.
TEST_P(InformationWindowAutoClose, PanelClosesOnlyAfterTheMouseHasMovedOverTheWindow)
{
    InformationWindow window;
    // Set before showText, so the panel rather than the button is shown when the window opens.
    window.setAutoClose(true);
    bool panelReplacesButton = false;
    QString panelCaption;
    bool openAfterDirectMove = false;
    bool openAfterArming = false;
    onNextModal([&](QWidget*) {
        panelReplacesButton = window.autoClosePanel()->isVisible() && !window.closeButton()->isVisible();
        panelCaption = window.autoClosePanel()->text();
        // The window opened under a mouse that goes straight to the panel: not yet.
        parkMouseOutside(window);
        // Two moves inside the panel, both before any arming move, so neither may close the
        // window.
        QTest::mouseMove(window.autoClosePanel(), QPoint(3, 3));
        QTest::mouseMove(window.autoClosePanel(), QPoint(6, 4));
        openAfterDirectMove = window.isVisible();

        switch (GetParam()) {
        case ArmingPlace::Memo:
            QTest::mouseMove(window.memo()->viewport(), QPoint(10, 10));
            break;
        case ArmingPlace::CheckBox:
            QTest::mouseMove(window.autoCloseBox(), QPoint(4, 4));
            break;
        case ArmingPlace::Window:
            QTest::mouseMove(&window, QPoint(2, 2));
            break;
        }
        openAfterArming = window.isVisible();
        // The arming move has already happened, so this move onto the panel closes the window; no
        // key is sent, so showText returns only because of this move.
        QTest::mouseMove(window.autoClosePanel());
    });
    window.showText(kText);

    EXPECT_TRUE(panelReplacesButton);
    EXPECT_EQ(panelCaption, "Close [Esc]");
    EXPECT_TRUE(openAfterDirectMove);
    EXPECT_TRUE(openAfterArming);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.memo()->toPlainText().isEmpty());
    // Closing through the panel does not clear the auto-close setting.
    EXPECT_TRUE(window.autoClose()) << "the setting is kept for the next showing";
}

INSTANTIATE_TEST_SUITE_P(Places, InformationWindowAutoClose,
                         ::testing::Values(ArmingPlace::Memo, ArmingPlace::CheckBox, ArmingPlace::Window),
                         [](const ::testing::TestParamInfo<ArmingPlace>& info) {
                             switch (info.param) {
                             case ArmingPlace::Memo:
                                 return std::string("Memo");
                             case ArmingPlace::CheckBox:
                                 return std::string("CheckBox");
                             case ArmingPlace::Window:
                                 return std::string("Window");
                             }
                             // Reached by none of the three listed values; it only gives the
                             // lambda a return on every path.
                             return std::string();
                         });

// Goes through QtInteraction, which shows its own information window through ShowInformation.
// Checking the box while the window is open swaps the button for the panel, and the box stays
// checked after closing.
TEST(InformationWindow, CheckingAutoCloseWhileOpenSwapsButtonForPanelAndIsRemembered)
{
    QtInteraction ui;
    InformationWindow& window = ui.informationWindow();
    bool panelShown = false;
    QString shownText;
    onNextModal([&](QWidget*) {
        shownText = window.memo()->toPlainText();
        // Clicking the checkbox turns auto-close on while the window is already showing.
        QTest::mouseClick(window.autoCloseBox(), Qt::LeftButton);
        panelShown = window.autoClosePanel()->isVisible() && !window.closeButton()->isVisible();
        parkMouseOutside(window);
        // The move over the checkbox arms the panel, so the next move onto the panel closes the
        // window.
        QTest::mouseMove(window.autoCloseBox(), QPoint(5, 5));
        QTest::mouseMove(window.autoClosePanel(), QPoint(4, 4));
    });
    // The \r\n in the input appears in the memo as a plain \n, as the first check below shows.
    ui.ShowInformation("Help\r\nfor this control");

    EXPECT_EQ(shownText, "Help\nfor this control");
    EXPECT_TRUE(panelShown);
    EXPECT_TRUE(window.autoClose());
    EXPECT_TRUE(window.autoCloseBox()->isChecked());
}

} // namespace
} // namespace zorv

namespace zorv {
namespace {

// A one-line help is shown in a window its size, not in a large empty one; a long text still
// gets the room it needs. Close stays in the middle of the window and the text has a name.
TEST(InformationWindow, IsSizedToItsTextWithCloseInTheMiddle)
{
    // Values read while the window is open; -1 marks a field that was never filled in.
    struct Shown {
        QSize size;
        int scrollRange = -1;
        int closeOffCentre = -1;
        QString memoName;
    };
    const auto show = [](const QString& text) {
        InformationWindow window;
        Shown shown;
        onNextModal([&](QWidget*) {
            shown.size = window.size();
            shown.scrollRange = window.memo()->verticalScrollBar()->maximum();
            const QRect close = window.closeButton()->geometry();
            // mapTo converts the button's centre from its parent's coordinates to the window's
            // coordinates, so the result is the horizontal distance in pixels between the centres
            // of the button and the window.
            shown.closeOffCentre = std::abs(window.closeButton()->parentWidget()->mapTo(&window, close.center()).x() -
                                            window.rect().center().x());
            shown.memoName = window.memo()->accessibleName();
            // Escape on the button closes the window so showText can return the collected values.
            QTest::keyClick(window.closeButton(), Qt::Key_Escape);
        });
        window.showText(text);
        return shown;
    };
    // The limits are fractions of the primary screen's available area, so they scale with the
    // screen the test runs on.
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const Shown oneLine = show(QStringLiteral("Press Space to select the line"));
    EXPECT_LT(oneLine.size.width(), work.width() / 2);
    EXPECT_LT(oneLine.size.height(), work.height() / 4);
    // A maximum of 0 means the whole text is visible without vertical scrolling.
    EXPECT_EQ(oneLine.scrollRange, 0) << "the line does not fit its window";
    EXPECT_LE(oneLine.closeOffCentre, 4);
    EXPECT_FALSE(oneLine.memoName.isEmpty());

    const Shown manyLines = show(QStringLiteral("a line of a longer list\n").repeated(20));
    // Twenty lines must make the window more than three times as tall as the one-line window, and
    // still need no scrolling.
    EXPECT_GT(manyLines.size.height(), oneLine.size.height() * 3);
    EXPECT_EQ(manyLines.scrollRange, 0) << "twenty lines do not fit their window";
}

} // namespace
} // namespace zorv
