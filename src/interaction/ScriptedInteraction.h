#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "interaction/Interaction.h"

namespace zorv {

// The port for tests: records everything the engine says, answers questions from a
// queue the test fills beforehand, and can raise the abort flag at a chosen progress
// call. A question that nobody expected is reported through onUnexpected (tests make
// it a failure) and answered as cautiously as the offered buttons allow.
class ScriptedInteraction : public Interaction {
public:
    struct Message {
        std::string text;
        int buttons = 0;
        MessageKind kind = MessageKind::Information;
        int answer = 0;
    };

    // The next question must have exactly this text (an empty text accepts any) and is
    // answered with the given button bit. Messages whose only button is OK are answered
    // without consuming the queue.
    void expectQuestion(std::string text, int answer);
    bool allQuestionsAsked() const { return m_expected.empty(); }

    // Raises the abort flag during the n-th progress call (1-based), counting every
    // ProgressStart, ProgressDetail, ProgressHeadline, ProgressAdd, ProgressSet and ProgressFinish.
    void abortAtProgressCall(int n) { m_abortAtCall = n; }
    int progressCalls() const { return m_progressCalls; }

    const std::vector<Message>& messages() const { return m_messages; }
    const std::vector<std::string>& informationTexts() const { return m_information; }
    const std::vector<std::string>& progressDetails() const { return m_details; }
    const std::vector<std::string>& progressHeadlines() const { return m_headlines; }
    bool progressFinished() const { return m_progressFinished; }

    std::function<void(const std::string& problem)> onUnexpected;

protected:
    int presentMessageBox(const std::string& text, int buttons, MessageKind kind) override;
    void presentInformation(const std::string& text) override;
    void presentProgress(ProgressEvent event) override;

private:
    struct Expectation {
        std::string text;
        int answer = 0;
    };

    int answerFor(const std::string& text, int buttons);
    void reportUnexpected(const std::string& problem);

    std::deque<Expectation> m_expected;
    std::vector<Message> m_messages;
    std::vector<std::string> m_information;
    std::vector<std::string> m_details;
    std::vector<std::string> m_headlines;
    bool m_progressFinished = false;
    int m_progressCalls = 0;
    int m_abortAtCall = 0;
};

} // namespace zorv
