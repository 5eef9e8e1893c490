#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "interaction/TerminalInteraction.h"
#include "keys/files/KeyFileLoad.h"
#include "keys/files/KeyFileNames.h"

namespace zorv::cli {

// Prints a message the way the terminal port does when an option answered it: the kind,
// the text and, for a question, the answer given. Quiet keeps only errors and the answers
// that end the run.
void printAnsweredMessage(std::ostream& errors, bool quiet, const std::string& text, int buttons, MessageKind kind,
                          int answer);

// The terminal port for an engine call in which the command line has already settled one
// question (say, the confirmation of a save that -o asked for): that question is answered
// without a prompt, every other message goes through the usual terminal handling.
class SettledQuestionInteraction : public TerminalInteraction {
public:
    using Matcher = std::function<bool(const std::string& text, int buttons, MessageKind kind)>;

    SettledQuestionInteraction(std::istream& input, std::ostream& errors, const TerminalPolicy& policy, Matcher settled,
                               int answer);

protected:
    int presentMessageBox(const std::string& text, int buttons, MessageKind kind) override;

private:
    std::ostream& m_errors;
    bool m_quiet;
    Matcher m_settled;
    int m_answer;
};

// The port for loading a key file from the command line. When a copy cannot be read the
// loader offers the next copy of the set; this port takes the offer as long as that copy
// exists and breaks off otherwise, so that a load never waits for anybody and never runs
// through copy numbers without end.
class CopyFallbackInteraction : public Interaction {
public:
    CopyFallbackInteraction(std::ostream& errors, bool quiet, std::string_view chosenFile);
    ~CopyFallbackInteraction() override;
    CopyFallbackInteraction(const CopyFallbackInteraction&) = delete;
    CopyFallbackInteraction& operator=(const CopyFallbackInteraction&) = delete;

    // Give this to loadKeyFile: it tells the port which copy is being read.
    KeyLoadProgress progress();

protected:
    int presentMessageBox(const std::string& text, int buttons, MessageKind kind) override;
    void presentInformation(const std::string& text) override;
    void presentProgress(ProgressEvent) override {}

private:
    std::ostream& m_errors;
    bool m_quiet;
    KeyFileCandidates m_candidates;
    std::string m_next; // the copy the loader would read after the current one
};

} // namespace zorv::cli
