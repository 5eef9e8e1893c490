#pragma once

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <string>

#include "interaction/Interaction.h"

namespace zorv {

// How a terminal session answers questions when nobody is asked.
struct TerminalPolicy {
    bool interactive = false;  // a person at a terminal answers questions
    bool drawProgress = false; // standard error is a terminal: draw a progress line
    bool quiet = false;        // print nothing but errors
    bool assumeYes = false;    // confirmations answer Yes / OK / Ignore
    bool skipOnError = false;  // per-item failures answer Yes to All / Yes instead of Break
};

// The port for the command-line tool: messages go to the error stream with their kind,
// questions are answered by the policy or, on a terminal, by the person at a prompt.
// A question nothing decides answers Break or Cancel, so a script never hangs and
// never destroys data by default. Texts are printed with their control characters
// escaped, line breaks apart: names from an archive must not drive the terminal.
//
// The progress line is redrawn at most once per kRedrawInterval, whatever the number of
// files: a slow terminal or a remote session must never slow the work down. A new stage
// (start, headline) shows at once; a change held back shows at the next redraw.
class TerminalInteraction : public Interaction {
public:
    static constexpr std::chrono::milliseconds kRedrawInterval{100};

    TerminalInteraction(std::istream& input, std::ostream& errors, TerminalPolicy policy);

    // The answer the policy gives without asking anybody.
    static int PolicyAnswer(int buttons, const TerminalPolicy& policy);

    // Break or Cancel to a question: the answer that ends the run.
    static bool AnswerEndsRun(int buttons, int answer);
    // Prints a message that nobody was asked about (a notice, or a question an option
    // answered): its kind, text and the answer given. Quiet keeps only errors and the
    // questions whose answer ends the run.
    static void PrintAnswered(std::ostream& errors, bool quiet, const std::string& text, int buttons, MessageKind kind,
                              int answer);

protected:
    int presentMessageBox(const std::string& text, int buttons, MessageKind kind) override;
    void presentInformation(const std::string& text) override;
    void presentProgress(ProgressEvent event) override;

private:
    int promptForAnswer(int buttons);
    void drawProgressLine();
    void clearProgressLine();

    std::istream& m_input;
    std::ostream& m_errors;
    TerminalPolicy m_policy;
    bool m_progressLineShown = false;
    bool m_drawnOnce = false;
    std::chrono::steady_clock::time_point m_lastDrawn;
};

} // namespace zorv
