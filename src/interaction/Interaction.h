#pragma once

#include <cstdint>
#include <string>

#include "interaction/MessageBoxTypes.h"
#include "interaction/ProgressState.h"

namespace zorv {

// The one way the engine talks to a person: messages, questions, progress and the
// user's request to stop. The desktop windows, the terminal tool and the tests each
// provide an implementation; the engine never knows which one it is using.
//
// The public calls keep the shared bookkeeping (last answer, abort flag, progress
// scale) here, so every implementation behaves the same; implementations only
// present it.
class Interaction {
public:
    virtual ~Interaction() = default;

    // Shows text with the given buttons (sum of Button bits) and returns the bit of
    // the pressed button. The last-answer value is 0 while the box is open.
    int ShowMessageBox(const std::string& text, int buttons, MessageKind kind);
    int LastAnswer() const { return m_lastAnswer; }

    // A longer text (help, lists) in the information window; returns when it closes.
    void ShowInformation(const std::string& text);

    void ProgressStart(const std::string& message, std::int64_t total);
    void ProgressDetail(const std::string& text);
    void ProgressHeadline(const std::string& text);
    void ProgressAdd(std::int64_t amount);
    void ProgressSet(std::int64_t done);
    void ProgressFinish();

    // The abort flag: raised by the user (or a test), polled by long operations.
    bool AbortRequested() const { return m_progress.abortRequested(); }
    void RequestAbort() { m_progress.requestAbort(); }
    void ClearAbort() { m_progress.clearAbort(); }

    // Asks whether the user really wants to stop. True confirms the abort; any other
    // answer clears the abort flag (and a request to quit) and the operation goes on.
    bool ConfirmBreak();

    // The person asked to end the program while an operation runs: the operation is asked to
    // stop as if its Cancel was pressed, and the program ends once it has stopped, unless the
    // person declines to break it.
    void RequestQuit()
    {
        m_quitRequested = true;
        RequestAbort();
    }
    bool QuitRequested() const { return m_quitRequested; }

    const ProgressState& Progress() const { return m_progress; }

protected:
    virtual int presentMessageBox(const std::string& text, int buttons, MessageKind kind) = 0;
    virtual void presentInformation(const std::string& text) = 0;
    // Called after every change of the progress state; the state is already updated.
    // Implementations repaint and let pending user input through here.
    virtual void presentProgress(ProgressEvent event) = 0;

    ProgressState& mutableProgress() { return m_progress; }

private:
    int m_lastAnswer = 0;
    bool m_quitRequested = false;
    ProgressState m_progress;
};

} // namespace zorv
