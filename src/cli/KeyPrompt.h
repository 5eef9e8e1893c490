#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

namespace zorv {
class SecureText;
}

namespace zorv::cli {

enum class PromptAnswer {
    Answered,    // one line was read (it may be empty)
    TooLong,     // the line did not fit; nothing of it is kept
    EndOfInput,  // nothing more to read
    Unavailable, // there is nobody to ask (no terminal)
};

// Asks for one key text at a time. Key texts never come from the command line, where
// every user of the system could read them; a person types them here instead.
class KeyPrompt {
public:
    virtual ~KeyPrompt() = default;
    // Shows the prompt and reads one line (LF or CR LF ended) into answer, which is
    // wiped first and holds nothing but the line afterwards.
    virtual PromptAnswer ask(std::string_view prompt, SecureText& answer) = 0;
    // Why Unavailable was answered.
    virtual std::string unavailableReason() const { return {}; }
};

// The controlling terminal (/dev/tty) with echo switched off while a key is typed, so that
// the keys can be typed while standard input carries the data. Echo comes back however
// the reading ends, an interrupting signal included.
class TerminalKeyPrompt : public KeyPrompt {
public:
    TerminalKeyPrompt() = default;
    ~TerminalKeyPrompt() override;
    TerminalKeyPrompt(const TerminalKeyPrompt&) = delete;
    TerminalKeyPrompt& operator=(const TerminalKeyPrompt&) = delete;

    PromptAnswer ask(std::string_view prompt, SecureText& answer) override;
    std::string unavailableReason() const override { return m_reason; }

private:
    bool openTerminal();

    int m_terminal = -1;
    std::string m_reason;
};

// Prompts on a stream and reads the answers from another: the stand-in for the terminal
// when the tool runs in-process (tests).
class StreamKeyPrompt : public KeyPrompt {
public:
    StreamKeyPrompt(std::istream& input, std::ostream& prompts) : m_input(input), m_prompts(prompts) {}

    PromptAnswer ask(std::string_view prompt, SecureText& answer) override;

private:
    std::istream& m_input;
    std::ostream& m_prompts;
};

} // namespace zorv::cli
