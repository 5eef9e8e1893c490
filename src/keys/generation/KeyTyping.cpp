/*
 * Steps the typing of a key through Idle, FirstInput and SecondInput, working on the key set's key
 * text and second input. With enterTwice set, the first accepted text is stored in both and the
 * second is compared with it; otherwise one accepted text ends the typing. A mismatch wipes both
 * and starts over at FirstInput.
 */
#include "keys/generation/KeyTyping.h"

#include "keys/KeySet.h"

namespace zorv {

KeyTyping::KeyTyping(KeySet& keySet) : m_keySet(keySet) {}

void KeyTyping::start()
{
    m_keySet.wipeKeyText();
    m_keySet.wipeSecondInput();
    m_phase = Phase::FirstInput;
}

KeyTyping::Outcome KeyTyping::accept(std::string_view fieldText)
{
    if (m_phase == Phase::Idle || fieldText.empty())
        return Outcome::Ignored;
    if (fieldText.size() > KeySet::kMaxKeyTextLength)
        return Outcome::TooLong;

    if (m_enterTwice && m_phase == Phase::FirstInput) {
        m_keySet.setSecondInput(fieldText);
        m_keySet.setKeyText(fieldText);
        m_phase = Phase::SecondInput;
        return Outcome::SecondInput;
    }

    m_keySet.setKeyText(fieldText);
    const bool compare = m_enterTwice && m_phase == Phase::SecondInput;
    if (compare && m_keySet.KeyText() != m_keySet.secondInput()) {
        m_keySet.wipeKeyText();
        m_keySet.wipeSecondInput();
        m_phase = Phase::FirstInput;
        return Outcome::Mismatch;
    }
    m_keySet.wipeSecondInput();
    m_phase = Phase::Idle;
    return Outcome::Entered;
}

void KeyTyping::cancel()
{
    m_keySet.wipeKeyText();
    m_keySet.wipeSecondInput();
    m_phase = Phase::Idle;
}

void KeyTyping::setEnterTwice(bool enterTwice)
{
    // Refused while the second typing is awaited, so the comparison in accept uses the mode in
    // which the first typing was taken.
    if (enterTwiceEnabled())
        m_enterTwice = enterTwice;
}

} // namespace zorv
