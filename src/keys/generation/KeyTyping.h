#pragma once

#include <string_view>

namespace zorv {

class KeySet;

// A key typed on the keyboard, optionally twice so that a typing error is caught. The
// first typing is held in the key set's second input until the second one is compared
// with it; a key that passes ends up in KeyText.
class KeyTyping {
public:
    enum class Phase { Idle, FirstInput, SecondInput };
    enum class Outcome {
        Ignored,     // the field was empty, or no typing runs: nothing happens
        TooLong,     // longer than a key text may be; the typing goes on unchanged
        SecondInput, // first of two typings taken; the field is emptied for the second
        Mismatch,    // the two typings differ; both are wiped and typing starts again
        Entered,     // KeyText holds the typed key
    };

    explicit KeyTyping(KeySet& keySet);

    // Starts typing (when no typing runs): the key text and the second input are wiped.
    void start();
    // Enter in the key field with its current text.
    Outcome accept(std::string_view fieldText);
    // Ends the typing without a key: the key text and the second input are wiped.
    void cancel();

    Phase phase() const { return m_phase; }
    bool typing() const { return m_phase != Phase::Idle; }

    // The "Enter key twice" choice, checked at program start. It cannot be changed while
    // the second typing is awaited.
    bool enterTwice() const { return m_enterTwice; }
    bool enterTwiceEnabled() const { return m_phase != Phase::SecondInput; }
    void setEnterTwice(bool enterTwice);

private:
    KeySet& m_keySet;
    Phase m_phase = Phase::Idle;
    bool m_enterTwice = true;
};

} // namespace zorv
