/*
 * Tests the message box and the interaction layer around it. Each ask or ShowMessageBox call runs
 * modally; the onNextModal callback runs while the box is open, records what the box shows, then
 * answers by key, click or window close so that the call returns. The checks cover line wrapping
 * against the label width, centring in the screen's work area, titles per message kind, the button
 * order and spacing, which gestures may dismiss the box with Cancel, and the last answer that
 * QtInteraction records.
 */
#include <algorithm>
#include <vector>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include "WindowDriver.h"
#include "ui/MessageBoxWindow.h"
#include "ui/QtInteraction.h"

namespace zorv {
namespace {

using test::onNextModal;

// The primary screen's available area, which excludes panels reserved by the desktop.
QRect workArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The offered buttons as they stand in the window, left to right.
std::vector<Button> visibleButtonsLeftToRight(const MessageBoxWindow& box)
{
    // Checks each of the eleven buttons, keeps the visible ones and orders them by their x
    // position.
    std::vector<Button> shown;
    for (Button bit : {kButtonOk, kButtonYes, kButtonNo, kButtonCancel, kButtonHelp, kButtonRetry, kButtonYesToAll,
                       kButtonNoToAll, kButtonBreak, kButtonContinue, kButtonIgnore}) {
        if (box.button(bit)->isVisible())
            shown.push_back(bit);
    }
    std::sort(shown.begin(), shown.end(),
              [&box](Button a, Button b) { return box.button(a)->x() < box.button(b)->x(); });
    return shown;
}

TEST(MessageBoxWindow, LinesAreCutAfterTheLastSpaceThatFits)
{
    MessageBoxWindow box;
    // Trimming removes the final space, so the joined lines must match the text exactly, with
    // nothing dropped or added by wrapping.
    const QString text = QString("Files in this drive were not wiped. ").repeated(12).trimmed();
    QStringList shown;
    onNextModal([&](QWidget*) {
        shown = box.shownLines();
        QTest::keyClick(box.focusWidget(), Qt::Key_Escape);
    });
    // Escape answers Cancel even though only OK is offered, because an OK-only box may be
    // dismissed.
    EXPECT_EQ(box.ask(text, kButtonOk, MessageKind::Information), kButtonCancel);

    ASSERT_GT(shown.size(), 1);
    EXPECT_EQ(shown.join(QString()), text);
    const QFontMetrics metrics(box.font());
    // Every line but the last must end at a space and, without that space, fit the label width.
    for (qsizetype i = 0; i + 1 < shown.size(); ++i) {
        EXPECT_TRUE(shown[i].endsWith(QLatin1Char(' '))) << "a word is cut: " << shown[i].toStdString();
        EXPECT_LE(metrics.horizontalAdvance(shown[i].trimmed()), box.labelWidth()) << shown[i].toStdString();
    }
    EXPECT_TRUE(box.shownLines().isEmpty()) << "the label keeps the text after closing";
}

TEST(MessageBoxWindow, LongTextIsCutToTheLabelAndTheBoxCentredInTheWorkArea)
{
    MessageBoxWindow box;
    // The path has no spaces, so lines have to be cut inside words; every line, including the
    // last, must fit.
    const QString text = QString("/home/someone/Documents/").repeated(20);
    QStringList shown;
    QRect frame;
    onNextModal([&](QWidget*) {
        shown = box.shownLines();
        frame = box.frameGeometry();
        QTest::keyClick(box.focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(box.ask(text, kButtonOk, MessageKind::Error), kButtonOk);

    ASSERT_GT(shown.size(), 1);
    EXPECT_EQ(shown.join(QString()), text);
    const QFontMetrics metrics(box.font());
    for (const QString& line : shown)
        EXPECT_LE(metrics.horizontalAdvance(line), box.labelWidth()) << line.toStdString();
    const QRect work = workArea();
    EXPECT_TRUE(work.contains(frame)) << "box leaves the work area";
    // Equal margins on both sides within 1 pixel, which allows for an odd leftover pixel when
    // centring.
    EXPECT_LE(std::abs((frame.left() - work.left()) - (work.right() - frame.right())), 1);
    EXPECT_LE(std::abs((frame.top() - work.top()) - (work.bottom() - frame.bottom())), 1);
}

TEST(MessageBoxWindow, TitleFollowsTheKind)
{
    MessageBoxWindow box;
    const std::pair<MessageKind, QString> kinds[] = {{MessageKind::Error, "Error"},
                                                     {MessageKind::Caution, "Caution"},
                                                     {MessageKind::Information, "Information"},
                                                     {MessageKind::Question, "Question"}};
    for (const auto& [kind, title] : kinds) {
        QString shownTitle;
        onNextModal([&](QWidget*) {
            shownTitle = box.windowTitle();
            QTest::mouseClick(box.button(kButtonOk), Qt::LeftButton);
        });
        EXPECT_EQ(box.ask("Text", kButtonOk, kind), kButtonOk);
        EXPECT_EQ(shownTitle, title);
    }
}

struct OrderCase {
    const char* name;
    int buttons;
    std::vector<Button> leftToRight;
};

// Lets gtest print a case by its name instead of dumping its bytes.
void PrintTo(const OrderCase& c, std::ostream* os)
{
    *os << c.name;
}

class MessageBoxButtonRow : public ::testing::TestWithParam<OrderCase> {};

TEST_P(MessageBoxButtonRow, ShowsOfferedButtonsInFixedOrderAndEnterPressesTheFirst)
{
    const OrderCase& c = GetParam();
    MessageBoxWindow box;
    std::vector<Button> shown;
    QWidget* focused = nullptr;
    std::vector<QRect> geometries;
    int boxWidth = 0;
    onNextModal([&](QWidget*) {
        shown = visibleButtonsLeftToRight(box);
        for (Button bit : shown)
            geometries.push_back(box.button(bit)->geometry());
        boxWidth = box.width();
        focused = box.focusWidget();
        QTest::keyClick(focused, Qt::Key_Return);
    });
    // Return presses the focused button, which must be the first in order, so that button's value
    // is the answer.
    EXPECT_EQ(box.ask("Which one?", c.buttons, MessageKind::Question), c.leftToRight.front());

    EXPECT_EQ(shown, c.leftToRight);
    EXPECT_EQ(focused, box.button(c.leftToRight.front()));
    ASSERT_EQ(geometries.size(), c.leftToRight.size());
    for (std::size_t i = 0; i < geometries.size(); ++i) {
        EXPECT_EQ(geometries[i].width(), box.button(kButtonOk)->width()) << "button " << i << " not as wide as OK";
        EXPECT_EQ(geometries[i].top(), geometries.front().top());
        if (i > 0) {
            // QRect::right is inclusive, so left minus the previous right minus 1 is the gap
            // width; for example, a right edge at 99 and a left edge at 108 give 8.
            EXPECT_EQ(geometries[i].left() - geometries[i - 1].right() - 1, 8) << "gap before button " << i;
        }
    }
    const int leftMargin = geometries.front().left();
    // The same inclusive-edge rule applies to the right margin, which is measured against the box
    // width.
    const int rightMargin = boxWidth - geometries.back().right() - 1;
    EXPECT_LE(std::abs(leftMargin - rightMargin), 1) << "button row is not centred";
}

// The first case expects all eleven buttons that visibleButtonsLeftToRight checks. A mask of 0
// shows a lone OK button.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxButtonRow,
    ::testing::Values(
        OrderCase{"EveryButton",
                  0x7ff,
                  {kButtonRetry, kButtonContinue, kButtonOk, kButtonYes, kButtonYesToAll, kButtonNo, kButtonNoToAll,
                   kButtonBreak, kButtonIgnore, kButtonCancel, kButtonHelp}},
        OrderCase{"YesNoCancel", kButtonCancel | kButtonNo | kButtonYes, {kButtonYes, kButtonNo, kButtonCancel}},
        OrderCase{"ErrorPerItem",
                  kButtonHelp | kButtonCancel | kButtonIgnore | kButtonBreak | kButtonRetry,
                  {kButtonRetry, kButtonBreak, kButtonIgnore, kButtonCancel, kButtonHelp}},
        OrderCase{"NoButtonBecomesOk", 0, {kButtonOk}}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

enum class Gesture { Escape, CloseButton };

struct DismissCase {
    const char* name;
    int buttons;
    Gesture gesture;
    bool dismissable;
    // Clicked only if the gesture leaves the box open, so that ask still returns.
    Button pressedInstead; // when the box cannot be dismissed
};

void PrintTo(const DismissCase& c, std::ostream* os)
{
    *os << c.name;
}

class MessageBoxDismissal : public ::testing::TestWithParam<DismissCase> {};

TEST_P(MessageBoxDismissal, EscapeAndCloseAnswerCancelOnlyWhereAllowed)
{
    const DismissCase& c = GetParam();
    MessageBoxWindow box;
    bool stayedOpen = false;
    onNextModal([&](QWidget*) {
        if (c.gesture == Gesture::Escape)
            QTest::keyClick(box.focusWidget(), Qt::Key_Escape);
        else
            box.windowHandle()->close();
        stayedOpen = box.isVisible();
        // Without this click, a box that ignored the gesture would keep ask waiting forever.
        if (stayedOpen)
            QTest::mouseClick(box.button(c.pressedInstead), Qt::LeftButton);
    });
    const int answer = box.ask("Continue?", c.buttons, MessageKind::Question);

    EXPECT_EQ(stayedOpen, !c.dismissable);
    EXPECT_EQ(answer, c.dismissable ? kButtonCancel : c.pressedInstead);
}

// Escape and close are allowed when OK is the only button or when Cancel is offered; Yes/No and OK
// with Help refuse them.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageBoxDismissal,
    ::testing::Values(
        DismissCase{"OkOnlyEscape", kButtonOk, Gesture::Escape, true, kButtonOk},
        DismissCase{"OkOnlyCloseButton", kButtonOk, Gesture::CloseButton, true, kButtonOk},
        DismissCase{"CancelOfferedEscape", kButtonYes | kButtonNo | kButtonCancel, Gesture::Escape, true, kButtonYes},
        DismissCase{"CancelOfferedCloseButton", kButtonRetry | kButtonCancel, Gesture::CloseButton, true, kButtonRetry},
        DismissCase{"YesNoIgnoresEscape", kButtonYes | kButtonNo, Gesture::Escape, false, kButtonYes},
        DismissCase{"YesNoIgnoresCloseButton", kButtonYes | kButtonNo, Gesture::CloseButton, false, kButtonYes},
        DismissCase{"OkWithHelpIgnoresEscape", kButtonOk | kButtonHelp, Gesture::Escape, false, kButtonHelp}),
    [](const ::testing::TestParamInfo<DismissCase>& info) { return std::string(info.param.name); });

TEST(QtInteractionMessages, LastAnswerIsZeroWhileOpenAndThePressedButtonAfterwards)
{
    QtInteraction ui;
    int lastAnswerWhileOpen = -1;
    onNextModal([&](QWidget*) {
        // While the box is open, LastAnswer reads 0.
        lastAnswerWhileOpen = ui.LastAnswer();
        QTest::mouseClick(ui.messageBox().button(kButtonYesToAll), Qt::LeftButton);
    });
    EXPECT_EQ(ui.ShowMessageBox("Overwrite?", kButtonYes | kButtonYesToAll | kButtonNo, MessageKind::Question),
              kButtonYesToAll);
    EXPECT_EQ(lastAnswerWhileOpen, 0);
    EXPECT_EQ(ui.LastAnswer(), kButtonYesToAll);

    onNextModal([&](QWidget*) {
        lastAnswerWhileOpen = ui.LastAnswer();
        QTest::keyClick(ui.messageBox().focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(ui.ShowMessageBox("Done", kButtonOk, MessageKind::Information), kButtonCancel);
    EXPECT_EQ(lastAnswerWhileOpen, 0);
    // A dismissal is recorded as Cancel.
    EXPECT_EQ(ui.LastAnswer(), kButtonCancel);
}

TEST(QtInteractionMessages, EngineLineEndsStartNewLines)
{
    QtInteraction ui;
    QStringList shown;
    onNextModal([&](QWidget*) {
        shown = ui.messageBox().shownLines();
        QTest::keyClick(ui.messageBox().focusWidget(), Qt::Key_Return);
    });
    // The "\r\n" in the message starts a new shown line.
    ui.ShowMessageBox("File a.txt\r\nnot found", kButtonOk, MessageKind::Error);
    EXPECT_EQ(shown, QStringList({"File a.txt", "not found"}));
}

} // namespace
} // namespace zorv
