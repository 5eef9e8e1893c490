#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "interaction/MessageBoxTypes.h"
#include "keys/InitializationVector.h"
#include "keys/KeyAlphabet.h"
#include "keys/generation/KeyTyping.h"
#include "keys/generation/MouseEntropyCapture.h"
#include "keys/generation/TimeToBreak.h"

namespace zorv {

class Interaction;
class KeySet;

// Why the key generation module was opened. The caller reads it back after the module
// closes: FilesWithoutKey says the user finished without any key and accepted the
// constant key for a file encryption.
enum class KeyPurpose : int { Text = 1, Files = 0, KeysOnly = -1, FilesWithoutKey = 9 };

enum class KeyModuleResult { Open, Ok, Cancel };
// What the module is busy with: nothing, a mouse capture, or a key being typed.
enum class KeyModuleActivity { Idle, Capturing, Typing };
enum class KeyModuleTab { KeyGeneration, SaveKey };

// Everything the key generation module does, without its window: the window forwards
// the user's commands here and shows the state it reads back (status line, time-to-break
// panel, vector, counters, which tab is in front). Messages go through the interaction
// port. It works on the program's key set and its cipher context.
class KeyModule {
public:
    using ClockSource = std::function<ClockReading()>;

    enum class FinishOutcome { StayOpen, Accepted, IdenticalKeys };
    enum class NextKeyOutcome { Unavailable, IdenticalKeys, Started };
    enum class JoinOutcome { Unavailable, TooFewKeys, IdenticalKeys, Joined };

    KeyModule(KeySet& keySet, Interaction& interaction, ClockSource clock = readClock);

    // Called before every message the module shows, so that a window can show the new state
    // (the finished key's status, a full progress bar) behind the message.
    void setStateListener(std::function<void()> listener) { m_stateListener = std::move(listener); }

    // --- Opening and ending the module ---

    // Opens the module for a purpose: a fresh key set (no keys, key 1, no largest size),
    // then Reset, which also makes a fresh vector.
    void open(KeyPurpose purpose);
    bool isOpen() const { return m_open; }
    KeyPurpose purpose() const { return m_purpose; }
    KeyModuleResult result() const { return m_result; }

    // Finish: folds the current key (the constant key when there is none, after the
    // warning the purpose calls for) and closes with result OK, leaving the accumulator
    // and the vector to the caller. Identical keys are refused and the module is reset.
    FinishOutcome finish();
    // Reset: every key entered is discarded and the module starts again with key 1.
    void reset();
    // Cancel: closes with result Cancel; accumulator and vector are zeroed.
    void cancel();
    // Esc: cancels a running capture or typing, else the module.
    void escape();
    // The closing, however the window closes (idempotent): key text, work buffer, second
    // input and the cipher's permutation are cleared; without accepted keys also the
    // accumulator and the vector.
    void close();

    // --- Key size and character groups ---

    // The size arrows: one byte more or less within 1..64. With no group selected all
    // three are selected first.
    bool stepKeySize(int delta);
    // A typed size: taken when it is a number within 1..64; otherwise refused and the
    // previous size stays (keySizeText() gives it back for the field).
    bool enterKeySize(std::string_view typed);
    bool setDefaultKeySize();
    std::string keySizeText() const;
    std::string keySizeLabel() const;

    // A click on a group's check box, with the new choice (which may select nothing for now).
    bool setCharacterSets(CharacterSets sets);
    // The focus left the group: with nothing selected, digits and a..z are selected again.
    void leaveCharacterSetGroup();

    // --- Mouse capture ---

    // "Generate key": starts a capture (only when idle and not after a join).
    bool generateKey();
    MouseEntropyCapture::Move mouseMove(int x, int y, std::uint32_t tick);
    void cancelCapture();
    const MouseEntropyCapture& capture() const { return m_capture; }

    // --- Typing a key ---

    // "Enter key": starts typing (only when idle and not after a join).
    bool enterKey();
    // "Accept" or Enter in the key field, with the field's text.
    KeyTyping::Outcome acceptTyping(std::string_view fieldText);
    void cancelTyping();
    // The "Enter key twice" check box.
    void setEnterKeyTwice(bool enterTwice);
    const KeyTyping& typing() const { return m_typing; }

    // --- A key loaded from a key file (the loading itself is done elsewhere) ---

    bool keyLoadStarted();
    void keyLoadAttempt(unsigned attempt);
    // The loaded key counts as a typed key for its estimate. False for a text that is too long.
    bool keyLoaded(std::string_view keyText, std::string_view fileName);
    void keyLoadFailed();

    // --- Several keys ---

    NextKeyOutcome generateNextKey();
    JoinOutcome joinKeys();
    bool joined() const { return m_joined; }
    std::uint32_t joinedKeyCount() const { return m_joinedKeyCount; }
    std::uint8_t joinedKeySize() const { return m_joinedKeySize; }

    // --- Vector ---

    // "Generate vector": a fresh vector from the clock (not during a capture).
    bool makeVector();
    const VectorDisplay& vectorDisplay() const { return m_vectorDisplay; }

    // --- What the window shows ---

    KeyModuleActivity activity() const { return m_activity; }
    const std::string& statusLine() const { return m_statusLine; }
    const TimeToBreakPanel& timeToBreakPanel() const { return m_timeToBreak; }
    KeyModuleTab tab() const { return m_tab; }
    bool keyGenerationTabEnabled() const { return !m_joined; }
    bool saveKeyTabEnabled() const { return m_activity == KeyModuleActivity::Idle; }
    // "Generate next key" and "Join keys".
    bool nextAndJoinEnabled() const { return !m_joined; }
    bool keyFieldEditable() const { return m_activity == KeyModuleActivity::Typing; }

private:
    bool idleWithKeyGeneration() const;
    void refreshTimeToBreak(unsigned bits);
    int showMessage(const std::string& text, int buttons, MessageKind kind);
    void showIdenticalKeysAndReset();
    void setTypingStatus();

    KeySet& m_keySet;
    Interaction& m_interaction;
    ClockSource m_clock;
    std::function<void()> m_stateListener;
    MouseEntropyCapture m_capture;
    KeyTyping m_typing;

    bool m_open = false;
    KeyPurpose m_purpose = KeyPurpose::KeysOnly;
    KeyModuleResult m_result = KeyModuleResult::Open;
    KeyModuleActivity m_activity = KeyModuleActivity::Idle;
    KeyModuleTab m_tab = KeyModuleTab::KeyGeneration;
    bool m_joined = false;
    std::uint32_t m_joinedKeyCount = 0;
    std::uint8_t m_joinedKeySize = 0;
    std::string m_statusLine;
    TimeToBreakPanel m_timeToBreak = initialTimeToBreakPanel();
    VectorDisplay m_vectorDisplay;
};

} // namespace zorv
