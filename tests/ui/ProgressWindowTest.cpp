/*
 * Drives QtInteraction's progress calls and checks the ProgressWindow it shows: its texts, focus,
 * the bar's scale, the rate at which bursts of updates reach the screen, and the ways a person can
 * ask to stop. Every test opens an operation with ProgressStart and closes it with ProgressFinish
 * on the same QtInteraction. Several tests check that the next start begins with an empty detail,
 * a zero bar and no abort request. Detail and bar values are read only after the event loop has
 * run past kProgressInterval, or after a step that outlasts it. Parameterised suites cover bar
 * arithmetic, four stop gestures and three answers to the break question.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "WindowDriver.h"
#include "ui/MessageBoxWindow.h"
#include "ui/ProgressWindow.h"
#include "ui/QtInteraction.h"

namespace zorv {
namespace {

using test::onNextModal;

class ProgressWindowTest : public ::testing::Test {
protected:
    // The same window object, owned by ui, is reused for each operation, which is why the tests
    // check that a new start clears it.
    ProgressWindow& window() { return ui.progressWindow(); }
    // Lets the event loop run for longer than the window waits between two refreshes.
    static void waitForRefresh() { QTest::qWait(static_cast<int>(QtInteraction::kProgressInterval.count()) * 3); }
    // A step of work that outlasts the interval, so that its progress call refreshes the window.
    static void workOneInterval() { QThread::msleep(QtInteraction::kProgressInterval.count() + 10); }

    QtInteraction ui;
};

TEST_F(ProgressWindowTest, ShowsHeadlineDetailAndBarOfTheRunningOperation)
{
    ui.ProgressStart("Encrypting", 1000);
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(window().isModal());
    EXPECT_EQ(window().windowTitle(), "Progress");
    EXPECT_EQ(window().headlineLabel()->text(), "Encrypting...");
    EXPECT_TRUE(window().detailLine()->text().isEmpty());
    EXPECT_TRUE(window().detailLine()->isReadOnly());
    EXPECT_EQ(window().bar()->value(), 0);
    // The bar's range is 0 to 500, whatever the total. With a total of 1000, 300 done shows as
    // 150.
    EXPECT_EQ(window().bar()->maximum(), 500);
    EXPECT_EQ(window().cancelButton()->text(), "Cancel [Esc]");
    EXPECT_EQ(window().focusWidget(), window().cancelButton());

    ui.ProgressDetail("/home/someone/a.txt");
    ui.ProgressAdd(300);
    waitForRefresh();
    EXPECT_EQ(window().detailLine()->text(), "/home/someone/a.txt");
    EXPECT_EQ(window().bar()->value(), 150);

    ui.ProgressHeadline("Verifying");
    EXPECT_EQ(window().headlineLabel()->text(), "Verifying...");

    ui.ProgressFinish();
    EXPECT_FALSE(window().isVisible());
    // Hiding the window on finish must not raise the abort flag, which the stop gestures below
    // raise.
    EXPECT_FALSE(ui.AbortRequested()) << "finishing must not look like the user stopping";

    // The next operation starts from a clean window.
    ui.ProgressStart("Wiping", 10);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().headlineLabel()->text(), "Wiping...");
    EXPECT_TRUE(window().detailLine()->text().isEmpty());
    EXPECT_EQ(window().bar()->value(), 0);
    ui.ProgressFinish();
}

// Counts the window's paintings: each refresh of the progress window repaints it.
class PaintCounter : public QObject {
public:
    // The filter only counts and always returns false, so every event still reaches the window.
    // Only paint events of the watched widget itself are counted.
    explicit PaintCounter(QWidget& watched) { watched.installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint ? 1 : 0;
        return false;
    }
};

// Thousands of small files each name themselves in the detail line; the window shows them at
// a fixed rate, whatever the rate of the calls (but it does show them while the calls go on),
// and the last one once the operation waits.
TEST_F(ProgressWindowTest, ABurstOfUpdatesIsShownAtAFixedRateEndingWithTheLast)
{
    // ProgressDetail is called as fast as possible for about six intervals. The paint count must
    // be at least 1, so updates do show during the burst, and at most the elapsed intervals plus
    // 2. For example, 6 intervals allow at most 8 paints, however many thousand calls were made.
    constexpr qint64 kBurstIntervals = 6;
    ui.ProgressStart("Encrypting", 0);
    const PaintCounter counter(window());
    QElapsedTimer elapsed;
    elapsed.start();
    std::int64_t file = 0;
    while (elapsed.elapsed() < kBurstIntervals * QtInteraction::kProgressInterval.count())
        ui.ProgressDetail("/data/file" + std::to_string(++file));
    const qint64 intervals = elapsed.elapsed() / QtInteraction::kProgressInterval.count();
    EXPECT_GE(counter.paints, 1) << "nothing shown during the burst";
    EXPECT_LE(counter.paints, intervals + 2) << file << " calls over " << elapsed.elapsed() << " ms";

    waitForRefresh();
    // The last name, which may have arrived too soon to be painted during the burst, must be
    // showing once the loop has had a refresh's time.
    EXPECT_EQ(window().detailLine()->text(), QString::fromStdString("/data/file" + std::to_string(file)));
    ui.ProgressFinish();
}

// A question raised about a file comes with that file's name in the detail line, even when
// the name arrived too soon after the previous one to be shown yet.
TEST_F(ProgressWindowTest, AQuestionShowsTheDetailItIsAbout)
{
    // The second detail comes right after the first, inside one interval. Showing the question
    // must bring it into the detail line anyway. The handler reads the line while the box is
    // modal, then closes the box with OK.
    ui.ProgressStart("Decrypting", 100);
    ui.ProgressDetail("/data/first");
    ui.ProgressDetail("/data/second");
    QString shownDuringQuestion;
    onNextModal([&](QWidget*) {
        shownDuringQuestion = window().detailLine()->text();
        QTest::mouseClick(ui.messageBox().button(kButtonOk), Qt::LeftButton);
    });
    ui.ShowMessageBox("File second already exists", kButtonOk, MessageKind::Question);
    EXPECT_EQ(shownDuringQuestion, "/data/second");
    ui.ProgressFinish();
}

// One call made on the bar: Add adds the amount to the done amount, Set replaces it.
struct BarStep {
    enum { Add, Set } call;
    std::int64_t amount;
};

struct BarCase {
    const char* name;
    std::int64_t total;
    std::vector<BarStep> steps;
    int expectedBar;
};

void PrintTo(const BarCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgressBarSteps : public ProgressWindowTest, public ::testing::WithParamInterface<BarCase> {};

TEST_P(ProgressBarSteps, BarShowsDoneAmountOnTheScaleOfTheTotal)
{
    const BarCase& c = GetParam();
    ui.ProgressStart("Working", c.total);
    for (const BarStep& step : c.steps) {
        if (step.call == BarStep::Add)
            ui.ProgressAdd(step.amount);
        else
            ui.ProgressSet(step.amount);
    }
    waitForRefresh();
    EXPECT_EQ(window().bar()->value(), c.expectedBar);
    ui.ProgressFinish();
}

// Worked values on the 0 to 500 bar: 251 of 1000 is 125.5, shown as 126. A negative Add fills the
// bar. A negative Set leaves the previous 200 of 1000, shown as 100. Done beyond the total stays
// at 500. A zero total keeps 0. Half of 2^40 still shows 250.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgressBarSteps,
    ::testing::Values(BarCase{"AddScales", 1000, {{BarStep::Add, 250}}, 125},
                      BarCase{"AddAccumulatesAndRounds", 1000, {{BarStep::Add, 250}, {BarStep::Add, 1}}, 126},
                      BarCase{"NegativeAddFillsTheBar", 1000, {{BarStep::Add, 10}, {BarStep::Add, -1}}, 500},
                      BarCase{"SetReplacesTheDoneAmount", 1000, {{BarStep::Add, 900}, {BarStep::Set, 200}}, 100},
                      BarCase{"NegativeSetIsIgnored", 1000, {{BarStep::Set, 200}, {BarStep::Set, -1}}, 100},
                      BarCase{"DoneBeyondTheTotalKeepsTheBarFull", 100, {{BarStep::Add, 150}}, 500},
                      BarCase{"ZeroTotalAddChangesNothing", 0, {{BarStep::Add, 100}, {BarStep::Add, -1}}, 0},
                      BarCase{"ZeroTotalSetChangesNothing", 0, {{BarStep::Set, 50}}, 0},
                      BarCase{"HugeTotals", std::int64_t{1} << 40, {{BarStep::Add, std::int64_t{1} << 39}}, 250}),
    [](const ::testing::TestParamInfo<BarCase>& info) { return std::string(info.param.name); });

enum class StopGesture { CloseButton, EscapeOnButton, ClickCancel, SpaceOnButton };

class ProgressStopGesture : public ProgressWindowTest, public ::testing::WithParamInterface<StopGesture> {};

// Each gesture raises the abort flag but leaves the window visible. Only ProgressFinish hides it,
// and the next ProgressStart clears the flag.
TEST_P(ProgressStopGesture, RaisesTheAbortFlagAndTheWindowStaysUntilFinished)
{
    ui.ProgressStart("Decrypting", 100);
    switch (GetParam()) {
    case StopGesture::CloseButton:
        // Closing through the window handle stands in for the title bar's close button.
        window().windowHandle()->close();
        break;
    case StopGesture::EscapeOnButton:
        QTest::keyClick(window().cancelButton(), Qt::Key_Escape);
        break;
    case StopGesture::ClickCancel:
        QTest::mouseClick(window().cancelButton(), Qt::LeftButton);
        break;
    case StopGesture::SpaceOnButton:
        QTest::keyClick(window().cancelButton(), Qt::Key_Space);
        break;
    }
    EXPECT_TRUE(ui.AbortRequested());
    EXPECT_TRUE(window().isVisible());

    ui.ProgressFinish();
    EXPECT_FALSE(window().isVisible());

    ui.ProgressStart("Decrypting", 100);
    EXPECT_FALSE(ui.AbortRequested()) << "a new operation starts without the old request";
    ui.ProgressFinish();
}

INSTANTIATE_TEST_SUITE_P(Gestures, ProgressStopGesture,
                         ::testing::Values(StopGesture::CloseButton, StopGesture::EscapeOnButton,
                                           StopGesture::ClickCancel, StopGesture::SpaceOnButton),
                         [](const ::testing::TestParamInfo<StopGesture>& info) {
                             // Turns each gesture into its test name. The final return covers a
                             // value outside the four listed.
                             switch (info.param) {
                             case StopGesture::CloseButton:
                                 return std::string("CloseButton");
                             case StopGesture::EscapeOnButton:
                                 return std::string("EscapeOnButton");
                             case StopGesture::ClickCancel:
                                 return std::string("ClickCancel");
                             case StopGesture::SpaceOnButton:
                                 return std::string("SpaceOnButton");
                             }
                             return std::string();
                         });

struct BreakCase {
    const char* name;
    // The answer is a button value. kButtonCancel goes through the Escape branch in the test body,
    // the others through a click on that button.
    int answer; // kButtonCancel is given with Escape, the others with a click
    int expectedSteps;
};

void PrintTo(const BreakCase& c, std::ostream* os)
{
    *os << c.name;
}

class ProgressCancelDuringOperation : public ProgressWindowTest, public ::testing::WithParamInterface<BreakCase> {};

// An operation on the user-interface thread: it only learns of the click on "Cancel [Esc]"
// through the events its progress calls let through.
TEST_P(ProgressCancelDuringOperation, ConfirmBreakDecidesWhetherTheOperationStops)
{
    // The timer fires inside the first progress call that lets events through. Its click raises
    // the abort flag, and the handler it registers answers the question that ConfirmBreak then
    // shows.
    const BreakCase& c = GetParam();
    constexpr int kSteps = 10;
    int questions = 0;
    QStringList questionLines;
    QString questionTitle;
    int offered = 0;

    ui.ProgressStart("Wiping", kSteps * 100);
    // The person clicks Cancel while the operation is busy, then answers its question.
    QTimer::singleShot(0, &window(), [&] {
        QTest::mouseClick(window().cancelButton(), Qt::LeftButton);
        // This is registered only after the click, so the next modal it catches is ConfirmBreak's
        // question.
        onNextModal([&](QWidget*) {
            ++questions;
            MessageBoxWindow& box = ui.messageBox();
            questionLines = box.shownLines();
            questionTitle = box.windowTitle();
            offered = box.offeredButtons();
            if (c.answer == kButtonCancel)
                QTest::keyClick(box.focusWidget(), Qt::Key_Escape);
            else
                QTest::mouseClick(box.button(static_cast<Button>(c.answer)), Qt::LeftButton);
        });
    });

    int steps = 0;
    for (int i = 0; i < kSteps; ++i) {
        workOneInterval();
        ui.ProgressAdd(100);
        ++steps;
        // ConfirmBreak is asked only once the flag is up, and the loop stops only on a true
        // answer. With Break, this happens after the first step, so steps is 1.
        if (ui.AbortRequested() && ui.ConfirmBreak())
            break;
    }
    const bool abortAtEnd = ui.AbortRequested();
    const int barAtEnd = window().bar()->value();
    ui.ProgressFinish();

    EXPECT_EQ(questions, 1);
    EXPECT_EQ(questionLines.join(QString()), "Are you sure to break operation?");
    EXPECT_EQ(questionTitle, "Caution");
    EXPECT_EQ(offered, kButtonNo | kButtonBreak | kButtonCancel);
    EXPECT_EQ(steps, c.expectedSteps);
    // After No or Escape, the flag reads false at the end. A declined ConfirmBreak therefore
    // clears the request, and no second question is asked in later steps.
    EXPECT_EQ(abortAtEnd, c.expectedSteps < kSteps);
    if (c.expectedSteps == kSteps) {
        // Ten steps of 100 on a total of 1000 fill the 500-point bar.
        EXPECT_EQ(barAtEnd, 500);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ProgressCancelDuringOperation,
                         ::testing::Values(BreakCase{"NoLetsItFinish", kButtonNo, 10},
                                           BreakCase{"EscapeLetsItFinish", kButtonCancel, 10},
                                           BreakCase{"BreakStopsIt", kButtonBreak, 1}),
                         [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorv
