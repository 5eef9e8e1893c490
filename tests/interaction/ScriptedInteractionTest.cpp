/*
 * Tests ScriptedInteraction, which answers message boxes from a queue of expected questions and
 * records each box with its buttons and kind. A question nobody expected is reported through
 * onUnexpected and answered with the most cautious button offered. ConfirmBreak is checked on top
 * of it.
 */
#include <gtest/gtest.h>

#include "interaction/ScriptedInteraction.h"

namespace zorv {
namespace {

constexpr const char* kBreakQuestion = "Are you sure to break operation?";

TEST(ConfirmBreak, BreakConfirmsOtherAnswersClearTheFlag)
{
    // Only Break confirms and keeps the abort flag set; No and Cancel clear the flag so that the
    // work goes on.
    for (const int answer : {kButtonNo, kButtonCancel, kButtonBreak}) {
        ScriptedInteraction port;
        port.expectQuestion(kBreakQuestion, answer);
        port.RequestAbort();
        const bool confirmed = port.ConfirmBreak();
        EXPECT_EQ(confirmed, answer == kButtonBreak);
        EXPECT_EQ(port.AbortRequested(), answer == kButtonBreak);
        ASSERT_EQ(port.messages().size(), 1u);
        EXPECT_EQ(port.messages()[0].buttons, kButtonNo | kButtonBreak | kButtonCancel);
        EXPECT_EQ(port.messages()[0].kind, MessageKind::Caution);
        EXPECT_EQ(port.LastAnswer(), answer);
    }
}

// An operation polls the flag between blocks; the user presses Cancel during the third
// block and then says No: the operation carries on to the end.
TEST(ConfirmBreak, NoAfterCancelLetsTheOperationFinish)
{
    ScriptedInteraction port;
    port.expectQuestion(kBreakQuestion, kButtonNo);
    // The fourth progress call is the third ProgressAdd, so the flag goes up during the third
    // block and ConfirmBreak is asked once.
    port.abortAtProgressCall(4); // start, then three adds
    port.ProgressStart("Working", 10);
    int blocksDone = 0;
    for (int block = 0; block < 10; ++block) {
        port.ProgressAdd(1);
        if (port.AbortRequested() && port.ConfirmBreak())
            break;
        ++blocksDone;
    }
    port.ProgressFinish();
    EXPECT_EQ(blocksDone, 10);
    EXPECT_TRUE(port.allQuestionsAsked());
    // Ten adds of one on a total of ten fill the bar to its 500 steps.
    EXPECT_EQ(port.Progress().bar(), 500);
}

TEST(ScriptedInteraction, ReportsUnexpectedQuestionsAndAnswersCautiously)
{
    ScriptedInteraction port;
    std::vector<std::string> problems;
    port.onUnexpected = [&](const std::string& problem) { problems.push_back(problem); };
    EXPECT_EQ(port.ShowMessageBox("Only information", kButtonOk, MessageKind::Information), kButtonOk);
    EXPECT_EQ(port.ShowMessageBox("Replace?", kButtonYes | kButtonNo, MessageKind::Question), kButtonNo);
    port.expectQuestion("Something else", kButtonYes);
    EXPECT_EQ(port.ShowMessageBox("Retry?", kButtonRetry | kButtonYes | kButtonBreak, MessageKind::Error),
              kButtonBreak);
    // The OK-only information box needs no answer. Both Replace? and the Retry? that does not
    // match the queued question are reported, and they are answered No and Break.
    EXPECT_EQ(problems.size(), 2u);
}

} // namespace
} // namespace zorv
