#include "interaction/TerminalInteraction.h"

#include <cctype>
#include <istream>
#include <ostream>

#include "interaction/MessageBoxTypes.h"
#include "interaction/PrintableText.h"

namespace zorv {

namespace {

constexpr int kProgressBarWidth = 30;

bool offers(int buttons, int button)
{
    return (buttons & button) != 0;
}

int firstOffered(int buttons, std::initializer_list<int> candidates)
{
    for (const int candidate : candidates) {
        if (offers(buttons, candidate))
            return candidate;
    }
    return 0;
}

std::string lowercase(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

TerminalInteraction::TerminalInteraction(std::istream& input, std::ostream& errors, TerminalPolicy policy)
    : m_input(input), m_errors(errors), m_policy(policy)
{
}

int TerminalInteraction::PolicyAnswer(int buttons, const TerminalPolicy& policy)
{
    if (buttons == kButtonOk)
        return kButtonOk;
    // OK beside Break with nothing to retry is a warning (low free space), not a failure of
    // one item: -y acknowledges it and --on-error skip has no say; only Ignore, a person's
    // choice, goes on past it.
    if (offers(buttons, kButtonOk) && offers(buttons, kButtonBreak) && !offers(buttons, kButtonRetry))
        return policy.assumeYes ? kButtonOk : kButtonBreak;
    // Break marks a per-item failure (Retry / Yes / Yes to All / Break and the like).
    if (offers(buttons, kButtonBreak)) {
        if (policy.skipOnError) {
            if (const int skip = firstOffered(buttons, {kButtonYesToAll, kButtonYes, kButtonIgnore}))
                return skip;
        }
        return kButtonBreak;
    }
    if (policy.assumeYes) {
        if (const int yes = firstOffered(buttons, {kButtonYes, kButtonOk, kButtonIgnore}))
            return yes;
    }
    // Nobody is there to mend what failed, so trying again would fail the same way for
    // ever: the way on that leaves things as they are (OK, Continue: a second copy, no
    // comment) is taken instead, or Break.
    const int withoutRetry = buttons & ~kButtonRetry;
    return withoutRetry != 0 ? CautiousAnswer(withoutRetry) : kButtonBreak;
}

bool TerminalInteraction::AnswerEndsRun(int buttons, int answer)
{
    return buttons != kButtonOk && (answer == kButtonBreak || answer == kButtonCancel);
}

void TerminalInteraction::PrintAnswered(std::ostream& errors, bool quiet, const std::string& text, int buttons,
                                        MessageKind kind, int answer)
{
    // Quiet keeps errors and what ended the run; an option's answer that goes on is no news.
    const bool ends = AnswerEndsRun(buttons, answer);
    if (quiet && kind != MessageKind::Error && !ends)
        return;
    errors << MessageKindTitle(kind) << ": " << EscapeForTerminal(text) << "\n";
    if (buttons != kButtonOk && (!quiet || ends))
        errors << "  -> " << ButtonCaption(static_cast<Button>(answer)) << "\n";
}

int TerminalInteraction::presentMessageBox(const std::string& text, int buttons, MessageKind kind)
{
    clearProgressLine();
    if (buttons != kButtonOk && m_policy.interactive) {
        // A person answers: the question is shown whatever else is kept quiet.
        m_errors << MessageKindTitle(kind) << ": " << EscapeForTerminal(text) << "\n";
        return promptForAnswer(buttons);
    }
    const int answer = buttons == kButtonOk ? kButtonOk : PolicyAnswer(buttons, m_policy);
    PrintAnswered(m_errors, m_policy.quiet, text, buttons, kind, answer);
    return answer;
}

int TerminalInteraction::promptForAnswer(int buttons)
{
    for (;;) {
        m_errors << "  [";
        bool first = true;
        for (const Button button : kButtonDisplayOrder) {
            if (!offers(buttons, button))
                continue;
            m_errors << (first ? "" : " / ") << ButtonCaption(button);
            first = false;
        }
        m_errors << "]? " << std::flush;
        std::string line;
        if (!std::getline(m_input, line))
            return PolicyAnswer(buttons, TerminalPolicy{});
        const std::string answer = lowercase(line);
        for (const Button button : kButtonDisplayOrder) {
            if (offers(buttons, button) && lowercase(ButtonCaption(button)) == answer)
                return button;
        }
        m_errors << "  Please type one of the answers shown.\n";
    }
}

void TerminalInteraction::presentInformation(const std::string& text)
{
    clearProgressLine();
    if (!m_policy.quiet)
        m_errors << EscapeForTerminal(text) << "\n";
}

void TerminalInteraction::presentProgress(ProgressEvent event)
{
    if (!m_policy.drawProgress || m_policy.quiet)
        return;
    if (event == ProgressEvent::Finished) {
        clearProgressLine();
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const bool newStage = event == ProgressEvent::Started || event == ProgressEvent::Headline;
    if (!newStage && m_drawnOnce && now - m_lastDrawn < kRedrawInterval)
        return;
    m_drawnOnce = true;
    m_lastDrawn = now;
    drawProgressLine();
}

void TerminalInteraction::drawProgressLine()
{
    const ProgressState& state = Progress();
    const int filled = state.bar() * kProgressBarWidth / ProgressState::kBarMaximum;
    const int percent = state.bar() * 100 / ProgressState::kBarMaximum;
    std::string detail = EscapeStoredName(state.detail());
    constexpr std::size_t kDetailWidth = 40;
    if (detail.size() > kDetailWidth)
        detail = "..." + detail.substr(detail.size() - (kDetailWidth - 3));
    m_errors << "\r\033[K[" << std::string(static_cast<std::size_t>(filled), '#')
             << std::string(static_cast<std::size_t>(kProgressBarWidth - filled), ' ') << "] " << percent << "% "
             << state.headline() << " " << detail << std::flush;
    m_progressLineShown = true;
}

void TerminalInteraction::clearProgressLine()
{
    if (!m_progressLineShown)
        return;
    m_errors << "\r\033[K" << std::flush;
    m_progressLineShown = false;
}

} // namespace zorv
