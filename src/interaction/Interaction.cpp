/*
 * Keeps the bookkeeping every Interaction shares: each public call first updates the last answer,
 * the progress state or the quit flag, then hands presentation to the implementation's present
 * hook.
 */
#include "interaction/Interaction.h"

namespace zorv {

namespace {
constexpr const char* kConfirmBreakText = "Are you sure to break operation?";
}

int Interaction::ShowMessageBox(const std::string& text, int buttons, MessageKind kind)
{
    m_lastAnswer = 0;
    m_lastAnswer = presentMessageBox(text, buttons, kind);
    return m_lastAnswer;
}

void Interaction::ShowInformation(const std::string& text)
{
    presentInformation(text);
}

void Interaction::ProgressStart(const std::string& message, std::int64_t total)
{
    // start clears the abort flag, which is why a pending quit is raised again right after, for
    // each new stage.
    m_progress.start(message, total);
    if (m_quitRequested)
        m_progress.requestAbort(); // the next stage of the same operation is asked to stop too
    presentProgress(ProgressEvent::Started);
}

void Interaction::ProgressDetail(const std::string& text)
{
    m_progress.setDetail(text);
    presentProgress(ProgressEvent::Detail);
}

void Interaction::ProgressHeadline(const std::string& text)
{
    m_progress.setHeadline(text);
    presentProgress(ProgressEvent::Headline);
}

void Interaction::ProgressAdd(std::int64_t amount)
{
    m_progress.add(amount);
    presentProgress(ProgressEvent::Bar);
}

void Interaction::ProgressSet(std::int64_t done)
{
    m_progress.set(done);
    presentProgress(ProgressEvent::Bar);
}

void Interaction::ProgressFinish()
{
    m_progress.finish();
    presentProgress(ProgressEvent::Finished);
}

bool Interaction::ConfirmBreak()
{
    // Offered as a caution with No, Break and Cancel; only Break returns true.
    const int answer =
        ShowMessageBox(kConfirmBreakText, kButtonNo | kButtonBreak | kButtonCancel, MessageKind::Caution);
    if (answer == kButtonBreak)
        return true;
    ClearAbort();
    // The quit flag must go too, or the next ProgressStart would raise the abort again.
    m_quitRequested = false;
    return false;
}

} // namespace zorv
