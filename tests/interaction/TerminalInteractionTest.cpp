/*
 * Tests TerminalInteraction, which asks its questions on a pair of text streams. With no person at
 * the terminal, PolicyAnswer picks a button from the TerminalPolicy flags. With interactive set,
 * it prints the message kind and the captions of the offered buttons, reads typed answers, and
 * falls back to cautious answers once input ends. Quiet drops everything but errors, and the
 * progress line is redrawn by a clock rather than on every call.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>

#include "interaction/TerminalInteraction.h"

namespace zorv {
namespace {

TEST(TerminalInteraction, PolicyAnswersWithoutAPerson)
{
    struct Case {
        int buttons;
        bool yes;
        bool skip;
        int expected;
    };
    // perItem is the button set of a failure on one item: skipOnError answers it with Yes to All,
    // and every other flag combination answers it with Break.
    const int perItem = kButtonRetry | kButtonYes | kButtonYesToAll | kButtonBreak;
    for (const Case c : {
             Case{kButtonOk, false, false, kButtonOk},
             Case{perItem, false, false, kButtonBreak},
             Case{perItem, true, false, kButtonBreak}, // -y does not skip failures
             Case{perItem, false, true, kButtonYesToAll},
             Case{kButtonRetry | kButtonIgnore | kButtonBreak, false, true, kButtonIgnore},
             Case{kButtonYes | kButtonNo, false, false, kButtonNo},
             Case{kButtonYes | kButtonNo, true, false, kButtonYes},
             Case{kButtonOk | kButtonCancel, false, false, kButtonCancel},
             Case{kButtonOk | kButtonCancel, true, false, kButtonOk},
             Case{kButtonIgnore | kButtonCancel, true, false, kButtonIgnore},
             // Nobody decides: never Retry, which would fail the same way for ever.
             Case{kButtonRetry | kButtonOk, false, false, kButtonOk},
             Case{kButtonRetry | kButtonOk, true, true, kButtonOk},
             Case{kButtonRetry | kButtonContinue, false, false, kButtonContinue},
             Case{kButtonRetry | kButtonBreak | kButtonContinue, false, false, kButtonBreak},
             Case{kButtonRetry, false, false, kButtonBreak},
             // The low-free-space warning: -y acknowledges it, nothing else settles it.
             Case{kButtonOk | kButtonBreak | kButtonIgnore, true, false, kButtonOk},
             Case{kButtonOk | kButtonBreak | kButtonIgnore, false, true, kButtonBreak},
             Case{kButtonOk | kButtonBreak | kButtonIgnore, false, false, kButtonBreak},
         }) {
        TerminalPolicy policy;
        policy.assumeYes = c.yes;
        policy.skipOnError = c.skip;
        EXPECT_EQ(TerminalInteraction::PolicyAnswer(c.buttons, policy), c.expected) << "buttons " << c.buttons;
    }
}

TEST(TerminalInteraction, MessagesCarryTheirKindAndPromptsTakeCaptions)
{
    // The first line matches no offered caption, so the port prints a hint and reads again; the
    // second line is taken as a typed caption.
    std::istringstream input("maybe\nyes to all\n");
    std::ostringstream errors;
    TerminalPolicy policy;
    policy.interactive = true;
    TerminalInteraction port(input, errors, policy);
    // An error prints with an "Error: " prefix, and with only OK offered it reads no input, which
    // leaves "maybe" for the next question.
    port.ShowMessageBox("File not found", kButtonOk, MessageKind::Error);
    const int answer =
        port.ShowMessageBox("Overwrite?", kButtonYes | kButtonYesToAll | kButtonNo, MessageKind::Question);
    EXPECT_EQ(answer, kButtonYesToAll);
    const std::string printed = errors.str();
    EXPECT_NE(printed.find("Error: File not found\n"), std::string::npos);
    EXPECT_NE(printed.find("Question: Overwrite?\n"), std::string::npos);
    EXPECT_NE(printed.find("[Yes / Yes to All / No]? "), std::string::npos);
    EXPECT_NE(printed.find("Please type one of the answers shown."), std::string::npos);
}

TEST(TerminalInteraction, RetryIsThePersonsChoiceAndEndOfInputAnswersCautiously)
{
    // There is one typed line: the first question consumes it and every later question meets the
    // end of input.
    std::istringstream input("retry\n");
    std::ostringstream errors;
    TerminalPolicy policy;
    policy.interactive = true;
    TerminalInteraction port(input, errors, policy);
    EXPECT_EQ(port.ShowMessageBox("Error in seek", kButtonRetry | kButtonContinue, MessageKind::Error), kButtonRetry);
    // The input has ended: the same question now goes on instead of retrying.
    EXPECT_EQ(port.ShowMessageBox("Error in seek", kButtonRetry | kButtonContinue, MessageKind::Error),
              kButtonContinue);
    // At the end of input, a yes/no question also gets the cautious No.
    EXPECT_EQ(port.ShowMessageBox("Delete?", kButtonYes | kButtonNo, MessageKind::Question), kButtonNo);
}

TEST(TerminalInteraction, QuietKeepsErrorsOnly)
{
    std::istringstream input;
    std::ostringstream errors;
    TerminalPolicy policy;
    policy.quiet = true;
    TerminalInteraction port(input, errors, policy);
    // With quiet set, the information message is not printed while the error still goes out with
    // its prefix.
    port.ShowMessageBox("All done", kButtonOk, MessageKind::Information);
    port.ShowMessageBox("Broken", kButtonOk, MessageKind::Error);
    EXPECT_EQ(errors.str(), "Error: Broken\n");
}

// Counts the redraws of the progress line; each one starts with a carriage return, the erase-line
// sequence and the bar's opening bracket.
std::size_t countRedraws(const std::string& text)
{
    std::size_t count = 0;
    // Searching again from at + 1 counts every occurrence once.
    for (std::size_t at = text.find("\r\033[K["); at != std::string::npos; at = text.find("\r\033[K[", at + 1))
        ++count;
    return count;
}

// Many small files report two progress calls each; the line is redrawn by the clock, not
// per call, so its count is bounded by how long the run took.
TEST(TerminalInteraction, ProgressLineRedrawsByTimeNotByFile)
{
    std::istringstream input;
    std::ostringstream errors;
    TerminalPolicy policy;
    policy.drawProgress = true;
    TerminalInteraction port(input, errors, policy);
    // 200,000 files make 400,000 progress calls, far more than the number of redraw intervals a
    // normal run lasts.
    constexpr int kFiles = 200000;
    const auto begin = std::chrono::steady_clock::now();
    port.ProgressStart("Encrypting", kFiles);
    for (int file = 0; file < kFiles; ++file) {
        port.ProgressDetail("folder/file" + std::to_string(file));
        port.ProgressAdd(1);
    }
    port.ProgressHeadline("Verifying");
    const auto elapsed = std::chrono::steady_clock::now() - begin;
    // The output is taken before ProgressFinish so that the check for Verifying sees the last
    // redraw and not the cleared line.
    const std::string drawn = errors.str();
    port.ProgressFinish();

    // Dividing one duration by another gives the number of whole intervals the run lasted.
    const auto intervals = static_cast<std::size_t>(elapsed / TerminalInteraction::kRedrawInterval);
    const std::size_t redraws = countRedraws(drawn);
    EXPECT_GE(redraws, 2U); // the start and the new headline show at once
    // Besides the two immediate redraws, at most one redraw per elapsed interval and one for the
    // last partial interval are allowed.
    EXPECT_LE(redraws, intervals + 3) << "a run of " << intervals << " intervals";
    EXPECT_NE(drawn.rfind("Verifying..."), std::string::npos);
    EXPECT_TRUE(errors.str().ends_with("\r\033[K")) << "the finished run leaves no line behind";
}

TEST(TerminalInteraction, HeldBackProgressShowsAfterTheInterval)
{
    std::istringstream input;
    std::ostringstream errors;
    TerminalPolicy policy;
    policy.drawProgress = true;
    TerminalInteraction port(input, errors, policy);
    port.ProgressStart("Extracting", 10);
    // A detail set right after the start falls in the same interval and is held back; after one
    // full interval, the next detail is drawn.
    port.ProgressDetail("first");
    std::this_thread::sleep_for(TerminalInteraction::kRedrawInterval);
    port.ProgressDetail("third");
    EXPECT_NE(errors.str().find("third"), std::string::npos);
}

} // namespace
} // namespace zorv
