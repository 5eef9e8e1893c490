/*
 * Runs the key generation window over a key set, a message port and a clock, and drives the mouse
 * capture and key typing helpers. Most actions first check idleWithKeyGeneration, so they work
 * only while the window is open, no capture or typing is running, and no join has happened. Each
 * key is folded into the accumulator before the next one starts, before a join and on finish. A
 * failed fold means identical keys and resets everything. open starts entry; finish or cancel end
 * it through close, which records the result and ends entry on the key set.
 */
#include "keys/generation/KeyModule.h"

#include <algorithm>
#include <charconv>

#include "interaction/Interaction.h"
#include "interaction/Utf8.h"
#include "keys/KeyMessages.h"
#include "keys/KeySet.h"
#include "keys/generation/EntropyEstimate.h"
#include "keys/generation/JoinKeys.h"

namespace zorv {

namespace {

std::string text(std::string_view view)
{
    return std::string(view);
}

std::uint16_t bitsOf(unsigned bytes)
{
    return static_cast<std::uint16_t>(bytes * 8);
}

} // namespace

KeyModule::KeyModule(KeySet& keySet, Interaction& interaction, ClockSource clock)
    : m_keySet(keySet), m_interaction(interaction), m_clock(std::move(clock)), m_capture(keySet), m_typing(keySet)
{
    m_statusLine = keytext::noDataStatus(m_keySet.KeyNumber());
}

void KeyModule::open(KeyPurpose purpose)
{
    m_open = true;
    m_purpose = purpose;
    m_result = KeyModuleResult::Open;
    // Entry starts with the second input wiped and the largest size at 0, and reset then wipes the
    // rest, so nothing from an earlier opening carries over.
    m_keySet.beginKeyEntry();
    m_keySet.wipeSecondInput();
    m_keySet.setLargestKeySize(0);
    reset();
}

KeyModule::FinishOutcome KeyModule::finish()
{
    if (!m_open)
        return FinishOutcome::StayOpen;
    bool withoutKey = false;
    // Only the Text and Files purposes question an empty key text; other purposes go straight to
    // the fold.
    if (m_keySet.KeyText().empty()) {
        if (m_purpose == KeyPurpose::Text) {
            const int answer = showMessage(keytext::noKeyForTextMessage(), kButtonOk | kButtonCancel | kButtonIgnore,
                                           MessageKind::Caution);
            // For Text, only Ignore goes on; OK and Cancel both keep the window open so a key can
            // still be made.
            if (answer != kButtonIgnore)
                return FinishOutcome::StayOpen;
        } else if (m_purpose == KeyPurpose::Files) {
            const int answer =
                showMessage(keytext::noKeyForFilesMessage(), kButtonOk | kButtonCancel, MessageKind::Caution);
            // For Files, OK goes on without a key, which is recorded below once the fold succeeds;
            // Cancel keeps the window open.
            if (answer != kButtonOk)
                return FinishOutcome::StayOpen;
            withoutKey = true;
        }
    }
    // The last key is folded and tested like any other before acceptance. On identical keys the
    // module is reset and stays open.
    if (!m_keySet.FoldKeyAndTest()) {
        showIdenticalKeysAndReset();
        return FinishOutcome::IdenticalKeys;
    }
    // Only a finish that closes the module tells the caller that no key was input.
    if (withoutKey)
        m_purpose = KeyPurpose::FilesWithoutKey;
    m_keySet.setKeysAccepted(true);
    m_result = KeyModuleResult::Ok;
    close();
    return FinishOutcome::Accepted;
}

void KeyModule::reset()
{
    // A running helper is cancelled before the buffers below are wiped.
    if (m_activity == KeyModuleActivity::Capturing)
        m_capture.cancel();
    else if (m_activity == KeyModuleActivity::Typing)
        m_typing.cancel();
    m_activity = KeyModuleActivity::Idle;
    m_capture.resetDisplay();

    m_keySet.zeroAccumulator();
    m_keySet.zeroWorkBuffer();
    m_keySet.wipeKeyText();
    m_keySet.wipeSecondInput();
    m_keySet.setKeyNumber(1);
    m_keySet.setLargestKeySize(0);

    m_joined = false;
    m_joinedKeyCount = 0;
    m_joinedKeySize = 0;
    m_tab = KeyModuleTab::KeyGeneration;
    m_statusLine = keytext::noDataStatus(1);
    // Every reset makes a new vector from the current clock.
    m_vectorDisplay = m_keySet.makeVector(m_clock());
    refreshTimeToBreak(m_keySet.KeySize());
}

void KeyModule::cancel()
{
    if (!m_open)
        return;
    m_result = KeyModuleResult::Cancel;
    close();
}

void KeyModule::escape()
{
    // Escape first undoes whichever activity is running; only when idle does it cancel the window.
    if (m_activity == KeyModuleActivity::Capturing)
        cancelCapture();
    else if (m_activity == KeyModuleActivity::Typing)
        cancelTyping();
    else
        cancel();
}

void KeyModule::close()
{
    if (!m_open)
        return;
    if (m_activity == KeyModuleActivity::Capturing)
        m_capture.cancel();
    else if (m_activity == KeyModuleActivity::Typing)
        m_typing.cancel();
    m_activity = KeyModuleActivity::Idle;
    // A close that follows neither finish nor cancel counts as Cancel.
    if (m_result == KeyModuleResult::Open)
        m_result = KeyModuleResult::Cancel;
    m_keySet.endKeyEntry(KeyWindow::GenerationModule);
    m_open = false;
}

bool KeyModule::stepKeySize(int delta)
{
    if (!idleWithKeyGeneration())
        return false;
    // Stepping with no group selected selects all groups, whereas leaving the group empty restores
    // the default set.
    if (m_keySet.characterSets().none())
        m_keySet.setCharacterSets(CharacterSets::all());
    // The size is clamped, so a step past either end stays at that end.
    const int size = std::clamp(static_cast<int>(m_keySet.KeySize()) + delta, static_cast<int>(KeySet::kMinKeySize),
                                static_cast<int>(KeySet::kMaxKeySize));
    m_keySet.setKeySize(static_cast<unsigned>(size));
    refreshTimeToBreak(m_keySet.KeySize());
    return true;
}

bool KeyModule::enterKeySize(std::string_view typed)
{
    if (!idleWithKeyGeneration())
        return false;
    unsigned size = 0;
    const auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), size);
    // The typed value must be all digits and accepted by setKeySize; any refusal returns false
    // without refreshing the time-to-break figure.
    if (typed.empty() || error != std::errc() || end != typed.data() + typed.size() || !m_keySet.setKeySize(size))
        return false;
    refreshTimeToBreak(m_keySet.KeySize());
    return true;
}

bool KeyModule::setDefaultKeySize()
{
    if (!idleWithKeyGeneration())
        return false;
    m_keySet.setKeySize(KeySet::kDefaultKeySize);
    refreshTimeToBreak(m_keySet.KeySize());
    return true;
}

std::string KeyModule::keySizeText() const
{
    return std::to_string(m_keySet.KeySize());
}

std::string KeyModule::keySizeLabel() const
{
    return keytext::keySizeLabel(m_keySet.KeySize());
}

bool KeyModule::setCharacterSets(CharacterSets sets)
{
    if (!idleWithKeyGeneration())
        return false;
    m_keySet.setCharacterSets(sets);
    return true;
}

void KeyModule::leaveCharacterSetGroup()
{
    if (m_keySet.characterSets().none())
        m_keySet.setCharacterSets(CharacterSets{});
}

bool KeyModule::generateKey()
{
    if (!idleWithKeyGeneration())
        return false;
    // The group's own rule, for a caller that starts without the focus ever leaving it.
    leaveCharacterSetGroup();
    m_capture.start();
    m_activity = KeyModuleActivity::Capturing;
    m_statusLine = keytext::generatingStatus(m_keySet.KeyNumber(), m_keySet.KeySize(), m_keySet.KeyTextLength());
    refreshTimeToBreak(m_keySet.KeySize());
    return true;
}

MouseEntropyCapture::Move KeyModule::mouseMove(int x, int y, std::uint32_t tick)
{
    if (m_activity != KeyModuleActivity::Capturing)
        return MouseEntropyCapture::Move::Ignored;
    const MouseEntropyCapture::Move move = m_capture.mouseMove(x, y, tick);
    // Only a Finished move changes state: back to Idle, the generated size shown, then the save
    // tab. Every other move is passed straight back.
    if (move == MouseEntropyCapture::Move::Finished) {
        m_activity = KeyModuleActivity::Idle;
        m_statusLine = keytext::generatedStatus(m_keySet.KeyNumber(), m_keySet.KeySize(), m_keySet.KeyTextLength());
        refreshTimeToBreak(m_keySet.KeySize());
        showMessage(keytext::keyGeneratedMessage(m_keySet.KeySize()), kButtonOk, MessageKind::Information);
        m_tab = KeyModuleTab::SaveKey;
    }
    return move;
}

void KeyModule::cancelCapture()
{
    if (m_activity != KeyModuleActivity::Capturing)
        return;
    m_capture.cancel();
    m_activity = KeyModuleActivity::Idle;
    m_statusLine = keytext::noDataStatus(m_keySet.KeyNumber());
}

bool KeyModule::enterKey()
{
    if (!idleWithKeyGeneration())
        return false;
    m_capture.resetDisplay();
    m_typing.start();
    m_activity = KeyModuleActivity::Typing;
    setTypingStatus();
    return true;
}

KeyTyping::Outcome KeyModule::acceptTyping(std::string_view fieldText)
{
    if (m_activity != KeyModuleActivity::Typing)
        return KeyTyping::Outcome::Ignored;
    const KeyTyping::Outcome outcome = m_typing.accept(fieldText);
    switch (outcome) {
    case KeyTyping::Outcome::Ignored:
    case KeyTyping::Outcome::TooLong:
        break;
    case KeyTyping::Outcome::SecondInput:
        m_statusLine = keytext::secondInputStatus(m_keySet.KeyNumber());
        break;
    case KeyTyping::Outcome::Mismatch:
        // After a mismatch the status returns to the first-input prompt.
        showMessage(text(keytext::kKeysDifferent), kButtonOk, MessageKind::Error);
        m_statusLine = keytext::firstInputStatus(m_keySet.KeyNumber());
        break;
    case KeyTyping::Outcome::Entered: {
        // A typed key's estimate, not KeySize, updates the largest size and drives the
        // time-to-break figure.
        std::uint8_t largest = m_keySet.LargestKeySize();
        const unsigned estimate = EntropyEstimate(m_keySet.KeyText(), largest);
        m_keySet.setLargestKeySize(largest);
        m_activity = KeyModuleActivity::Idle;
        m_statusLine = keytext::enteredStatus(m_keySet.KeyNumber(), estimate, Utf8CharacterCount(m_keySet.KeyText()));
        refreshTimeToBreak(estimate);
        showMessage(text(keytext::kKeyTyped), kButtonOk, MessageKind::Information);
        m_tab = KeyModuleTab::SaveKey;
        break;
    }
    }
    return outcome;
}

void KeyModule::cancelTyping()
{
    if (m_activity != KeyModuleActivity::Typing)
        return;
    m_typing.cancel();
    // Cancelling typing also resets the permutation, which cancelling a capture does not.
    m_keySet.resetPermutation();
    m_activity = KeyModuleActivity::Idle;
    m_statusLine = keytext::noDataStatus(m_keySet.KeyNumber());
}

void KeyModule::setEnterKeyTwice(bool enterTwice)
{
    m_typing.setEnterTwice(enterTwice);
    // The status changes only while the first input is still pending; during the second input it
    // is left as it is.
    if (m_activity == KeyModuleActivity::Typing && m_typing.phase() == KeyTyping::Phase::FirstInput)
        setTypingStatus();
}

bool KeyModule::keyLoadStarted()
{
    if (!idleWithKeyGeneration())
        return false;
    m_capture.resetDisplay();
    m_statusLine = keytext::loadingStatus(m_keySet.KeyNumber());
    return true;
}

void KeyModule::keyLoadAttempt(unsigned attempt)
{
    m_statusLine = keytext::loadingFileStatus(m_keySet.KeyNumber(), attempt);
}

bool KeyModule::keyLoaded(std::string_view keyText, std::string_view fileName)
{
    // A key text the key set refuses ends the load as a failure, which wipes the key text.
    if (!m_keySet.setKeyText(keyText)) {
        keyLoadFailed();
        return false;
    }
    // A loaded key counts like a typed one: its estimate updates the largest size and the
    // time-to-break figure.
    std::uint8_t largest = m_keySet.LargestKeySize();
    const unsigned estimate = EntropyEstimate(m_keySet.KeyText(), largest);
    m_keySet.setLargestKeySize(largest);
    m_statusLine = keytext::loadedStatus(m_keySet.KeyNumber(), estimate, Utf8CharacterCount(m_keySet.KeyText()));
    refreshTimeToBreak(estimate);
    showMessage(keytext::keyLoadedMessage(fileName), kButtonOk, MessageKind::Information);
    m_tab = KeyModuleTab::SaveKey;
    return true;
}

void KeyModule::keyLoadFailed()
{
    m_keySet.wipeKeyText();
    m_statusLine = keytext::loadingErrorsStatus(m_keySet.KeyNumber());
}

KeyModule::NextKeyOutcome KeyModule::generateNextKey()
{
    if (!idleWithKeyGeneration())
        return NextKeyOutcome::Unavailable;
    // The current key must fold cleanly before the number rises. The next key then starts on the
    // generation tab with an empty text and an empty second input.
    if (!m_keySet.FoldKeyAndTest()) {
        showIdenticalKeysAndReset();
        return NextKeyOutcome::IdenticalKeys;
    }
    m_keySet.setKeyNumber(m_keySet.KeyNumber() + 1);
    m_statusLine = keytext::noDataStatus(m_keySet.KeyNumber());
    m_capture.resetDisplay();
    m_keySet.wipeKeyText();
    m_keySet.wipeSecondInput();
    m_tab = KeyModuleTab::KeyGeneration;
    return NextKeyOutcome::Started;
}

KeyModule::JoinOutcome KeyModule::joinKeys()
{
    if (!idleWithKeyGeneration())
        return JoinOutcome::Unavailable;
    // Key number 1 means the current key is the only one, so there is nothing to join it with.
    if (m_keySet.KeyNumber() == 1) {
        showMessage(text(keytext::kJoinNeedsTwoKeys), kButtonOk, MessageKind::Caution);
        return JoinOutcome::TooFewKeys;
    }
    // The current key is folded here, so joinAccumulatedKey sees every key, this one included.
    if (!m_keySet.FoldKeyAndTest()) {
        showIdenticalKeysAndReset();
        return JoinOutcome::IdenticalKeys;
    }
    const JoinedKey joined = joinAccumulatedKey(m_keySet);
    m_statusLine = keytext::joinedStatus(joined.keyCount, joined.keySize, joined.keyTextLength);
    refreshTimeToBreak(joined.keySize);
    m_joinedKeyCount = joined.keyCount;
    m_joinedKeySize = joined.keySize;
    m_capture.resetDisplay();
    // From here idleWithKeyGeneration is false, which blocks generating, typing, loading, size and
    // group changes and further joins until reset.
    m_joined = true;
    showMessage(keytext::keysJoinedMessage(joined.keyCount, joined.keySize), kButtonOk, MessageKind::Information);
    return JoinOutcome::Joined;
}

bool KeyModule::makeVector()
{
    // A vector may be made while typing or after a join, but not during a capture.
    if (!m_open || m_activity == KeyModuleActivity::Capturing)
        return false;
    m_vectorDisplay = m_keySet.makeVector(m_clock());
    return true;
}

int KeyModule::showMessage(const std::string& text, int buttons, MessageKind kind)
{
    // The listener, when set, is called before every message box the module shows.
    if (m_stateListener)
        m_stateListener();
    return m_interaction.ShowMessageBox(text, buttons, kind);
}

bool KeyModule::idleWithKeyGeneration() const
{
    return m_open && m_activity == KeyModuleActivity::Idle && !m_joined;
}

void KeyModule::refreshTimeToBreak(unsigned bytes)
{
    // Example: 32 bytes become 256 bits.
    TimeToBreak(m_timeToBreak, bitsOf(bytes));
}

void KeyModule::showIdenticalKeysAndReset()
{
    showMessage(text(keytext::kIdenticalKeys), kButtonOk, MessageKind::Caution);
    // The reset zeroes the accumulator, key text and key number, so every key must be entered
    // again.
    reset();
}

void KeyModule::setTypingStatus()
{
    m_statusLine = m_typing.enterTwice() ? keytext::firstInputStatus(m_keySet.KeyNumber())
                                         : keytext::singleInputStatus(m_keySet.KeyNumber());
}

} // namespace zorv
