/*
 * Holds two interaction ports that let a command-line run go on without prompting.
 * SettledQuestionInteraction answers the one question the command line already decided and sends
 * every other message to its terminal base. CopyFallbackInteraction learns from its progress
 * callback which key-file copy is being read, and takes the loader's offer of the next copy only
 * while that file exists. Both report what they answered through printAnsweredMessage.
 */
#include "cli/CommandPorts.h"

#include <ostream>

#include "interaction/MessageBoxTypes.h"
#include "interaction/PrintableText.h"
#include "platform/FileSystem.h"
#include "platform/SecureWipe.h"

namespace zorv::cli {

void printAnsweredMessage(std::ostream& errors, bool quiet, const std::string& text, int buttons, MessageKind kind,
                          int answer)
{
    TerminalInteraction::PrintAnswered(errors, quiet, text, buttons, kind, answer);
}

SettledQuestionInteraction::SettledQuestionInteraction(std::istream& input, std::ostream& errors,
                                                       const TerminalPolicy& policy, Matcher settled, int answer)
    : TerminalInteraction(input, errors, policy), m_errors(errors), m_quiet(policy.quiet),
      m_settled(std::move(settled)), m_answer(answer)
{
}

int SettledQuestionInteraction::presentMessageBox(const std::string& text, int buttons, MessageKind kind)
{
    // Both tests must pass: the answer has to be among the offered buttons, and the matcher has to
    // accept the text. A look-alike question that offers other buttons still reaches the terminal.
    if ((buttons & m_answer) != 0 && m_settled(text, buttons, kind)) {
        printAnsweredMessage(m_errors, m_quiet, text, buttons, kind, m_answer);
        return m_answer;
    }
    return TerminalInteraction::presentMessageBox(text, buttons, kind);
}

CopyFallbackInteraction::CopyFallbackInteraction(std::ostream& errors, bool quiet, std::string_view chosenFile)
    : m_errors(errors), m_quiet(quiet), m_candidates(chosenFile)
{
}

CopyFallbackInteraction::~CopyFallbackInteraction()
{
    WipeString(m_next);
}

KeyLoadProgress CopyFallbackInteraction::progress()
{
    // The callback keeps this, so the port must outlive every call the loader makes through it.
    return [this](KeyLoadStep step, unsigned fileNumber) {
        if (step != KeyLoadStep::Reading)
            return;
        // Wipes the old name before the new one overwrites it, so no earlier path stays in freed
        // memory.
        WipeString(m_next);
        m_next = m_candidates.at(fileNumber); // candidates count from 0: this is the one after
    };
}

int CopyFallbackInteraction::presentMessageBox(const std::string& text, int buttons, MessageKind kind)
{
    // m_next stays empty until the first Reading step, so a question asked before any read gets
    // the cautious answer.
    int answer = CautiousAnswer(buttons);
    if ((buttons & kButtonYes) != 0 && !m_next.empty() && pathExists(m_next))
        answer = kButtonYes;
    printAnsweredMessage(m_errors, m_quiet, text, buttons, kind, answer);
    return answer;
}

void CopyFallbackInteraction::presentInformation(const std::string& text)
{
    if (!m_quiet)
        m_errors << text << "\n";
}

} // namespace zorv::cli
