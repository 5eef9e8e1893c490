/*
 * Answers the engine's message boxes from a queue that the test fills in advance, and logs each
 * message with the answer it got. Progress events copy the headline or detail out of Progress()
 * and are counted, so the abort flag can be raised at a chosen one.
 */
#include "interaction/ScriptedInteraction.h"

namespace zorv {

void ScriptedInteraction::expectQuestion(std::string text, int answer)
{
    m_expected.push_back({std::move(text), answer});
}

int ScriptedInteraction::presentMessageBox(const std::string& text, int buttons, MessageKind kind)
{
    const int answer = answerFor(text, buttons);
    m_messages.push_back({text, buttons, kind, answer});
    return answer;
}

int ScriptedInteraction::answerFor(const std::string& text, int buttons)
{
    if (buttons == kButtonOk)
        return kButtonOk;
    if (m_expected.empty()) {
        reportUnexpected("unexpected question: " + text);
        return CautiousAnswer(buttons);
    }
    // The expectation is taken off the queue before it is checked, so a mismatch still uses it up
    // and the next question meets the following entry.
    const Expectation expected = m_expected.front();
    m_expected.pop_front();
    if (!expected.text.empty() && expected.text != text) {
        reportUnexpected("expected question \"" + expected.text + "\" but was asked \"" + text + "\"");
        return CautiousAnswer(buttons);
    }
    // The scripted answer is a single button bit and must be one that the box offers.
    if ((buttons & expected.answer) == 0) {
        reportUnexpected("scripted answer is not among the buttons of \"" + text + "\"");
        return CautiousAnswer(buttons);
    }
    return expected.answer;
}

void ScriptedInteraction::reportUnexpected(const std::string& problem)
{
    if (onUnexpected)
        onUnexpected(problem);
}

void ScriptedInteraction::presentInformation(const std::string& text)
{
    m_information.push_back(text);
}

void ScriptedInteraction::presentProgress(ProgressEvent event)
{
    ++m_progressCalls;
    switch (event) {
    case ProgressEvent::Started:
        m_progressFinished = false;
        m_headlines.push_back(Progress().headline());
        break;
    case ProgressEvent::Headline:
        m_headlines.push_back(Progress().headline());
        break;
    case ProgressEvent::Detail:
        m_details.push_back(Progress().detail());
        break;
    case ProgressEvent::Bar:
        break;
    case ProgressEvent::Finished:
        m_progressFinished = true;
        break;
    }
    // With the default of 0 this never matches, because the counter is already at least 1 here.
    if (m_progressCalls == m_abortAtCall)
        RequestAbort();
}

} // namespace zorv
