/*
 * Tests the key generation window with real Qt events. A fixture builds the window over an
 * ApplicationContext whose messages and questions go to a scripted port, with a test clock driven
 * by m_tick and with stubbed drives, file choosers and zoom display. Each test calls session,
 * which runs the window modally and plays key presses, typed text and mouse moves inside that
 * loop; those actions must close the window. The window's keys are compared with what the same
 * inputs give when fed to the engine classes directly. After each session the test checks that no
 * key text is left outside the accumulator.
 */
#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

#include <QAccessible>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "FileContent.h"
#include "KeyTraces.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "WindowDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "keys/KeyMessages.h"
#include "keys/KeySet.h"
#include "keys/generation/KeyModule.h"
#include "keys/generation/MouseEntropyCapture.h"
#include "operations/ApplicationContext.h"
#include "ui/keys/generation/KeyCapturePanel.h"
#include "ui/keys/generation/KeyGenerationTab.h"
#include "ui/keys/generation/KeyGenerationWindow.h"
#include "ui/keys/generation/SaveKeyTab.h"

namespace zorv {
namespace {

using test::onNextModal;
using test::readFile;
using test::ScopedEnvironment;
using test::TemporaryFolder;

// Indices into m_window.tabs(), used to check which tab is current or enabled.
constexpr int kGenerationTab = 0;
constexpr int kSaveTab = 1;

// A cursor position over the capture area at a tick of the test's clock.
struct Move {
    int x;
    int y;
    // The value the fixture's clock returns while this move is handled.
    std::uint32_t tick;
};

// Sixteen moves far enough apart in place and time to count, with a move of 7 pixels and a
// move 59 ms after the last counted one mixed in, neither of which counts.
std::vector<Move> captureMoves()
{
    std::vector<Move> moves;
    // Ticks start at 1000 and step by 100, so the main moves are 100 ms apart: the first one lands
    // at 1100 and the sixteenth at 2600.
    std::uint32_t tick = 1000;
    for (int i = 0; i < 16; ++i) {
        tick += 100;
        // Each main move steps 12 right and 11 up, for example (10, 200) at 1100, then (22, 189)
        // at 1200.
        moves.push_back({10 + i * 12, 200 - i * 11, tick});
        if (i == 3)
            moves.push_back({10 + i * 12 + 4, 200 - i * 11 + 3, tick + 80}); // 7 pixels away
        if (i == 9)
            moves.push_back({10 + i * 12 + 40, 200 - i * 11, tick + 59}); // 59 ms later
    }
    return moves;
}

// Looks at the window at the moment each message appears, as the person sees it then.
class ObservingPort : public ScriptedInteraction {
public:
    // Called before each message is passed to the scripted port, if set; the tests use it to
    // record the window's state while a message is up.
    std::function<void()> onMessage;

protected:
    int presentMessageBox(const std::string& text, int buttons, MessageKind kind) override
    {
        if (onMessage)
            onMessage();
        // The base class still records the message and returns its scripted answer.
        return ScriptedInteraction::presentMessageBox(text, buttons, kind);
    }
};

class KeyGenerationWindowTest : public ::testing::Test {
protected:
    KeyGenerationWindowTest()
    {
        // Any message or question the script did not expect fails the current test.
        m_port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
        // The zoom display is replaced by a recorder of the key text and orientation it is given.
        m_window.setZoomShower([this](QWidget*, std::string_view key, bool horizontal) {
            m_zoomed.emplace_back(key);
            m_zoomedAcross.push_back(horizontal);
        });
        // Key files go to a fixed disk here: listed in saved-keys.txt, not read back.
        m_window.setKeyFileDrives({[](const std::string&) {
                                       // Every path is reported as a fixed ext4 drive, and the
                                       // second function returns 2^40 for any path.
                                       return Result<DriveInfo>(DriveInfo{"/", "ext4", "EXT4", "", DriveKind::Fixed});
                                   },
                                   [](const std::string&) { return Result<std::int64_t>(std::int64_t{1} << 40); }});
    }

    KeySet& keys() { return m_context.keys(); }
    KeyGenerationTab& generation() { return *m_window.generationTab(); }
    SaveKeyTab& saving() { return *m_window.saveTab(); }

    // Runs the module with the test's actions inside its modal loop; the actions close it.
    KeyGenerationOutcome session(KeyPurpose purpose, const std::function<void()>& actions)
    {
        // Checks that the modal which opened is this window and not some other dialog.
        onNextModal([this, actions](QWidget* modal) {
            EXPECT_EQ(modal, &m_window);
            actions();
        });
        // run returns once the actions have closed the window.
        return m_window.run(purpose);
    }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to the focused widget, as with a real keyboard; if nothing has focus they go to
        // the window itself.
        QWidget* target = m_window.focusWidget() != nullptr ? m_window.focusWidget() : &m_window;
        QTest::keyClick(target, key, modifiers);
    }

    // Characters beyond ASCII have no key of their own: they arrive as the text of a key event.
    void type(const QString& text)
    {
        for (qsizetype i = 0; i < text.size(); ++i) {
            // ASCII characters are sent as ordinary key clicks, so they take the same path as real
            // keystrokes.
            if (text[i].unicode() < 0x80) {
                QTest::keyClick(m_window.keyField(), text[i].toLatin1());
                continue;
            }
            // A character outside the Basic Multilingual Plane takes two UTF-16 units. Both are
            // sent in one event, so the field never receives half of a surrogate pair.
            const qsizetype length = text[i].isHighSurrogate() ? 2 : 1;
            QTest::sendKeyEvent(QTest::Click, m_window.keyField(), Qt::Key_unknown, text.mid(i, length),
                                Qt::NoModifier);
            // Skips the low surrogate that was already sent.
            i += length - 1;
        }
    }

    // A real mouse-move event over the capture area, at the clock's tick.
    void moveMouse(const Move& move)
    {
        // Set first, so the clock reads this move's tick while the event is being handled.
        m_tick = move.tick;
        KeyCaptureArea* area = generation().capture->area();
        const QPointF position(move.x, move.y);
        // Both the local and the global position are given, so the area sees the same point
        // whichever one it reads.
        QMouseEvent event(QEvent::MouseMove, position, area->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
        QApplication::sendEvent(area, &event);
    }

    // Types a key in one typing ("Enter key twice" unchecked) and accepts it.
    void typeSingleKey(const QString& text)
    {
        // Unchecks "Enter key twice" if it is checked, so a single Return accepts the key.
        if (generation().enterTwice->isChecked())
            generation().enterTwice->click();
        // Ctrl+Space starts entering a key, as the typing test checks.
        press(Qt::Key_Space, Qt::ControlModifier);
        type(text);
        press(Qt::Key_Return);
    }

    std::string lastMessage() const
    {
        // Returns an empty string when no message has been shown yet.
        return m_port.messages().empty() ? std::string() : m_port.messages().back().text;
    }

    // Nothing of a key is left outside the accumulator once the window is closed.
    void expectKeyTracesCleared()
    {
        test::expectNoKeyTraces(m_context);
        EXPECT_TRUE(keys().secondInput().empty());
        EXPECT_TRUE(m_window.keyField()->text().isEmpty());
    }

    // Also returns true for an empty span.
    static bool allZero(std::span<const std::uint8_t> bytes)
    {
        return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte == 0; });
    }

    TemporaryFolder m_folder;
    // Points the config home at the temporary folder, so files the program writes there, such as
    // zorv-ds/saved-keys.txt, land in the test folder.
    ScopedEnvironment m_config{"XDG_CONFIG_HOME", m_folder.path()};
    ObservingPort m_port;
    // Members are built in declaration order, and each one here takes the one before it: the
    // context takes m_port, and the window takes the context and m_clock.
    ApplicationContext m_context{m_port};
    std::uint32_t m_tick = 500;
    // The time comes from m_tick, with its milliseconds field set to m_tick % 1000, so changing
    // m_tick changes what the window reads as the current time.
    KeyModule::ClockSource m_clock = [this] {
        return ClockReading{m_tick, LocalDateTime{2026, 3, 5, 9, 4, 7, static_cast<int>(m_tick % 1000), 4}};
    };
    KeyGenerationWindow m_window{m_context, nullptr, m_clock};
    std::vector<std::string> m_zoomed;
    std::vector<bool> m_zoomedAcross;
};

// Sends the same moves to the window as mouse events and to MouseEntropyCapture directly; the two
// resulting keys must be equal.
TEST_F(KeyGenerationWindowTest, CaptureMakesTheKeyOfEveryMoveAndCountsOnlyAcceptedOnes)
{
    // The same moves fed to the engine alone: the window must add and drop nothing.
    ScriptedInteraction enginePort;
    ApplicationContext engineContext(enginePort);
    MouseEntropyCapture engineCapture(engineContext.keys());
    engineCapture.start();
    for (const Move& move : captureMoves())
        engineCapture.mouseMove(move.x, move.y, move.tick);
    const std::string expectedKey(engineContext.keys().KeyText());
    // 26 characters for the default 128-bit key, matching the status line checked below.
    ASSERT_EQ(expectedKey.size(), 26u);

    const KeyGenerationOutcome outcome = session(KeyPurpose::KeysOnly, [this, &expectedKey] {
        EXPECT_EQ(m_window.windowTitle(), " Key Generation Module");
        EXPECT_EQ(m_window.statusLine()->text(), "Key 1 -- No data");
        // Ctrl+Return starts a capture.
        press(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(m_window.statusLine()->text(), "Key 1  [128 bits / 26 characters]  --  Generating");
        EXPECT_EQ(generation().generateKey->text(), "Cancel [Esc]");
        EXPECT_FALSE(m_window.tabs()->isTabEnabled(kSaveTab));
        EXPECT_FALSE(generation().loadKey->isEnabled());
        // Sixteen counted moves are needed, one for each main move in captureMoves.
        EXPECT_EQ(generation().capture->progress()->maximum(), 16);

        QString statusAtMessage;
        int progressAtMessage = 0;
        // Records the status line and progress at the moment the success message appears, before
        // the test continues.
        m_port.onMessage = [this, &statusAtMessage, &progressAtMessage] {
            statusAtMessage = m_window.statusLine()->text();
            progressAtMessage = generation().capture->progress()->value();
        };
        int counted = 0;
        std::string before;
        for (const Move& move : captureMoves()) {
            before = std::string(keys().KeyText());
            const int shownBefore = generation().capture->progress()->value();
            moveMouse(move);
            // A move counts when the progress bar advances; the two extra moves do not advance it.
            if (generation().capture->progress()->value() > shownBefore) {
                ++counted;
            } else {
                // Mixed in all the same: the key text is drawn afresh from every move.
                EXPECT_NE(std::string(keys().KeyText()), before);
            }
            // The random-bytes label is checked only before the sixteenth count, because the
            // capture ends with that move.
            if (counted < 16) {
                EXPECT_EQ(generation().capture->randomBytes()->text(), QString::number(counted));
            }
        }
        EXPECT_EQ(counted, 16);
        EXPECT_EQ(lastMessage(), "128-bit key successfully generated. Save key in file or write it on paper");
        // Behind the message the window already shows the finished key.
        EXPECT_EQ(statusAtMessage, "Key 1  [128 bits / 26 characters]  --  Generated");
        EXPECT_EQ(progressAtMessage, 16);
        m_port.onMessage = nullptr;
        // The window's key matches the one MouseEntropyCapture produced from the same moves.
        EXPECT_EQ(keys().KeyText(), expectedKey);
        EXPECT_EQ(m_window.statusLine()->text(), "Key 1  [128 bits / 26 characters]  --  Generated");
        EXPECT_EQ(m_window.tabs()->currentIndex(), kSaveTab);
        EXPECT_EQ(m_window.focusWidget(), saving().saveKey);
        EXPECT_EQ(generation().generateKey->text(), "Generate key [C Ent]");
        // The key stays hidden until "Show key" is checked.
        EXPECT_TRUE(m_window.keyField()->text().isEmpty());
        generation().showKey->click();
        EXPECT_EQ(m_window.keyField()->text().toStdString(), expectedKey);
        // Escape closes the window here, so the outcome is not accepted.
        press(Qt::Key_Escape);
    });
    EXPECT_FALSE(outcome.accepted);
    expectKeyTracesCleared();
    // Closing without finishing leaves the accumulator and the vector all zero.
    EXPECT_TRUE(allZero(keys().KeyAccumulator()));
    EXPECT_TRUE(allZero(keys().InitializationVector()));
}

// Escape during a capture stops it and leaves the window open; a second Escape closes the module.
TEST_F(KeyGenerationWindowTest, EscapeStopsACaptureAndThenClosesTheModule)
{
    const KeyGenerationOutcome outcome = session(KeyPurpose::Files, [this] {
        press(Qt::Key_Return, Qt::ControlModifier);
        moveMouse({20, 20, 1000});
        // 30 ms after the first move, so the label stays at 1.
        moveMouse({60, 60, 1030}); // too soon to count
        EXPECT_EQ(generation().capture->randomBytes()->text(), "1");
        press(Qt::Key_Escape);
        EXPECT_TRUE(m_window.isVisible());
        EXPECT_EQ(m_window.statusLine()->text(), "Key 1 -- No data");
        EXPECT_TRUE(keys().KeyText().empty());
        EXPECT_EQ(generation().capture->randomBytes()->text(), "0");
        EXPECT_EQ(generation().capture->progress()->value(), 0);
        EXPECT_EQ(m_window.focusWidget(), generation().generateKey);
        EXPECT_TRUE(m_window.tabs()->isTabEnabled(kSaveTab));
        // Moves after the capture change nothing.
        moveMouse({200, 200, 3000});
        EXPECT_TRUE(keys().KeyText().empty());
        press(Qt::Key_Escape);
    });
    EXPECT_FALSE(outcome.accepted);
    expectKeyTracesCleared();
}

TEST_F(KeyGenerationWindowTest, TypedKeysOnceTwiceAndWithAMismatch)
{
    // Mixes Cyrillic, Latin-1, a currency sign, an emoji outside the Basic Multilingual Plane, and
    // ASCII; the emoji takes the surrogate path in type().
    const QString kBeyondAscii = QString::fromStdU32String(U"\u041a\u043b\u044e\u0447-\u00fc\u20ac-\U0001F600 x");
    struct Case {
        const char* name;
        bool twice;
        std::vector<QString> typings; // each one ends with Enter
        const char* status;           // after the last typing
    };
    // Each case lists the typings in order and the status expected after the last one.
    const std::vector<Case> cases = {
        {"single typing", false, {"a1b2c3"}, "Key 1 [about 24 bits of entropy / 6 characters]  --  Entered"},
        {"two equal typings",
         true,
         {"a1b2c3", "a1b2c3"},
         "Key 1 [about 24 bits of entropy / 6 characters]  --  Entered"},
        {"a mismatch, then two equal typings",
         true,
         {"Secret77", "secret77", "a1b2c3", "a1b2c3"},
         "Key 1 [about 24 bits of entropy / 6 characters]  --  Entered"},
        // 11 characters (21 bytes of UTF-8): each one beyond ASCII counts once, as "other".
        {"characters beyond ASCII",
         true,
         {kBeyondAscii, kBeyondAscii},
         "Key 1 [about 64 bits of entropy / 11 characters]  --  Entered"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t messagesBefore = m_port.messages().size();
        session(KeyPurpose::KeysOnly, [this, &c] {
            // The checkbox state carries over between sessions, so each case sets it.
            if (generation().enterTwice->isChecked() != c.twice)
                generation().enterTwice->click();
            press(Qt::Key_Space, Qt::ControlModifier);
            EXPECT_EQ(m_window.statusLine()->text(), c.twice ? "Key 1  --  First input" : "Key 1  --  Single input");
            EXPECT_EQ(m_window.focusWidget(), m_window.keyField());
            EXPECT_FALSE(m_window.keyField()->isReadOnly());
            EXPECT_EQ(m_window.keyField()->echoMode(), QLineEdit::Password);
            EXPECT_EQ(generation().enterKey->text(), "Accept [Ent]");
            EXPECT_EQ(generation().generateKey->text(), "Cancel [Esc]");
            EXPECT_FALSE(m_window.tabs()->isTabEnabled(kSaveTab));
            for (std::size_t i = 0; i < c.typings.size(); ++i) {
                type(c.typings[i]);
                // Neither Ctrl nor Shift with Space or Enter types anything.
                press(Qt::Key_Space, Qt::ControlModifier);
                press(Qt::Key_Space, Qt::ShiftModifier);
                EXPECT_EQ(m_window.keyField()->text(), c.typings[i]);
                press(Qt::Key_Return);
                // The last Return accepts the key and moves focus to the save tab, so the checks
                // made between typings do not apply after it.
                if (i + 1 == c.typings.size()) {
                    break;
                }
                EXPECT_TRUE(m_window.keyField()->text().isEmpty());
                EXPECT_EQ(m_window.focusWidget(), m_window.keyField());
                // Every first typing waits for its second; every second one here is a mismatch.
                if (i % 2 == 0) {
                    EXPECT_EQ(m_window.statusLine()->text(), "Key 1  --  Second input");
                    EXPECT_FALSE(generation().enterTwice->isEnabled());
                } else {
                    EXPECT_EQ(lastMessage(), "Keys are different. Please re-input them");
                    EXPECT_EQ(m_port.messages().back().kind, MessageKind::Error);
                    EXPECT_EQ(m_window.statusLine()->text(), "Key 1  --  First input");
                    EXPECT_TRUE(keys().KeyText().empty());
                    EXPECT_TRUE(keys().secondInput().empty());
                }
            }
            EXPECT_EQ(m_window.statusLine()->text(), c.status);
            EXPECT_EQ(lastMessage(),
                      "Key successfully input from keyboard. Save key in file or write it on paper if necessary");
            EXPECT_EQ(keys().KeyText(), c.typings.back().toStdString());
            EXPECT_TRUE(keys().secondInput().empty());
            EXPECT_TRUE(m_window.keyField()->text().isEmpty()); // "Show key" is unchecked
            EXPECT_TRUE(m_window.keyField()->isReadOnly());
            EXPECT_EQ(m_window.tabs()->currentIndex(), kSaveTab);
            EXPECT_EQ(m_window.focusWidget(), saving().saveKey);
            // Shift+Return finishes the module and closes the window.
            press(Qt::Key_Return, Qt::ShiftModifier);
        });
        // Counts only the error messages added during this case, starting from messagesBefore.
        const std::size_t mismatches = static_cast<std::size_t>(std::count_if(
            m_port.messages().begin() + static_cast<std::ptrdiff_t>(messagesBefore), m_port.messages().end(),
            [](const ScriptedInteraction::Message& m) { return m.kind == MessageKind::Error; }));
        // Only the four-typing case contains a mismatch.
        EXPECT_EQ(mismatches, c.typings.size() == 4 ? 1u : 0u);
        expectKeyTracesCleared();
    }
}

// Escape with half a key typed drops the typing and leaves the window open; a second Escape closes
// it.
TEST_F(KeyGenerationWindowTest, EscapeDuringTypingEndsItWithoutAKey)
{
    session(KeyPurpose::KeysOnly, [this] {
        press(Qt::Key_Space, Qt::ControlModifier);
        type("half typed");
        press(Qt::Key_Escape);
        EXPECT_TRUE(m_window.isVisible());
        EXPECT_EQ(m_window.statusLine()->text(), "Key 1 -- No data");
        EXPECT_TRUE(m_window.keyField()->text().isEmpty());
        EXPECT_TRUE(m_window.keyField()->isReadOnly());
        EXPECT_TRUE(keys().KeyText().empty());
        EXPECT_EQ(generation().enterKey->text(), "Enter key [C Spc]");
        press(Qt::Key_Escape);
    });
    expectKeyTracesCleared();
}

// Keys 1 and 2 are the same typed text. Finishing refuses them with a caution, discards both and
// returns to an empty key 1 with the window still open.
TEST_F(KeyGenerationWindowTest, IdenticalKeysAreRefusedAndTheModuleStartsAgain)
{
    session(KeyPurpose::Files, [this] {
        typeSingleKey("the same key 42");
        // Ctrl+N moves on to the next key.
        press(Qt::Key_N, Qt::ControlModifier);
        EXPECT_EQ(m_window.statusLine()->text(), "Key 2 -- No data");
        EXPECT_EQ(m_window.tabs()->currentIndex(), kGenerationTab);
        EXPECT_TRUE(keys().KeyText().empty());
        typeSingleKey("the same key 42");
        press(Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_EQ(lastMessage(), keytext::kIdenticalKeys);
        EXPECT_EQ(m_port.messages().back().kind, MessageKind::Caution);
        EXPECT_TRUE(m_window.isVisible());
        EXPECT_EQ(m_window.statusLine()->text(), "Key 1 -- No data");
        EXPECT_EQ(m_window.tabs()->currentIndex(), kGenerationTab);
        EXPECT_TRUE(keys().KeyText().empty());
        EXPECT_TRUE(allZero(keys().KeyAccumulator()));
        press(Qt::Key_Escape);
    });
    expectKeyTracesCleared();
}

// The engine gets the two keys in the reverse order from the window; equal results show that the
// order does not matter.
TEST_F(KeyGenerationWindowTest, JoinedKeysGiveTheEnginesKeyInAnyOrder)
{
    // The same two keys typed into the engine alone, in the other order.
    ScriptedInteraction enginePort;
    ApplicationContext engineContext(enginePort);
    KeyModule engine(engineContext.keys(), enginePort, m_clock);
    engine.open(KeyPurpose::KeysOnly);
    engine.setEnterKeyTwice(false);
    // generateNextKey runs only after the first key entered, so two keys exist when joinKeys is
    // called.
    for (const char* key : {"second key 2", "first key 1"}) {
        engine.enterKey();
        engine.acceptTyping(key);
        if (std::string_view(key) == "second key 2")
            engine.generateNextKey();
    }
    engine.joinKeys();
    const std::string joinedKey(engineContext.keys().KeyText());
    ASSERT_FALSE(joinedKey.empty());

    const KeyGenerationOutcome outcome = session(KeyPurpose::Text, [this, &joinedKey] {
        typeSingleKey("first key 1");
        // Ctrl+J with only one key is refused with a message.
        press(Qt::Key_J, Qt::ControlModifier);
        EXPECT_EQ(lastMessage(), "\"Join keys\" function can be used only when at least 2 keys are input");
        press(Qt::Key_N, Qt::ControlModifier);
        typeSingleKey("second key 2");
        press(Qt::Key_J, Qt::ControlModifier);
        EXPECT_EQ(keys().KeyText(), joinedKey);
        EXPECT_EQ(lastMessage().rfind("2 keys were joined into ", 0), 0u);
        // Compares the result of "not found" with false, so this passes when the status contains
        // the joining text.
        EXPECT_EQ(m_window.statusLine()->text().toStdString().find("--  Joining of 2 keys") == std::string::npos,
                  false);
        EXPECT_FALSE(m_window.tabs()->isTabEnabled(kGenerationTab));
        EXPECT_FALSE(saving().joinKeys->isEnabled());
        EXPECT_FALSE(saving().nextKey->isEnabled());
        press(Qt::Key_Return, Qt::ShiftModifier);
    });
    EXPECT_TRUE(outcome.accepted);
    // The accumulator holds the joined key alone.
    KeySet& expected = engineContext.keys();
    expected.zeroAccumulator();
    expected.FoldKey();
    EXPECT_TRUE(
        std::equal(keys().KeyAccumulator().begin(), keys().KeyAccumulator().end(), expected.KeyAccumulator().begin()));
    expectKeyTracesCleared();
}

TEST_F(KeyGenerationWindowTest, FinishWithoutAKeyAsksWhatThePurposeNeeds)
{
    struct Case {
        KeyPurpose purpose;
        int answer; // 0: no question
        bool accepted;
        KeyPurpose returned;
    };
    const std::vector<Case> cases = {
        {KeyPurpose::KeysOnly, 0, true, KeyPurpose::KeysOnly},
        {KeyPurpose::Files, kButtonOk, true, KeyPurpose::FilesWithoutKey},
        {KeyPurpose::Files, kButtonCancel, false, KeyPurpose::Files},
        {KeyPurpose::Text, kButtonIgnore, true, KeyPurpose::Text},
        {KeyPurpose::Text, kButtonOk, false, KeyPurpose::Text},
    };
    for (const Case& c : cases) {
        // Purpose times 100 plus the answer, to tell the cases apart in failure output.
        SCOPED_TRACE(static_cast<int>(c.purpose) * 100 + c.answer);
        // Cases with an answer queue the expected question and its scripted reply; KeysOnly is
        // asked nothing.
        if (c.answer != 0)
            m_port.expectQuestion(c.purpose == KeyPurpose::Files ? keytext::noKeyForFilesMessage()
                                                                 : keytext::noKeyForTextMessage(),
                                  c.answer);
        const KeyGenerationOutcome outcome = session(c.purpose, [this, &c] {
            press(Qt::Key_Return, Qt::ShiftModifier);
            // The window stays open when the answer refuses to finish, and Escape then closes it.
            EXPECT_EQ(m_window.isVisible(), !c.accepted);
            if (m_window.isVisible())
                press(Qt::Key_Escape);
        });
        EXPECT_TRUE(m_port.allQuestionsAsked());
        EXPECT_EQ(outcome.accepted, c.accepted);
        EXPECT_EQ(outcome.purpose, c.returned);
        // The constant key is in the accumulator, with a vector, only after a finish.
        EXPECT_EQ(allZero(keys().KeyAccumulator()), !c.accepted);
        EXPECT_EQ(allZero(keys().InitializationVector()), !c.accepted);
        expectKeyTracesCleared();
    }
}

TEST_F(KeyGenerationWindowTest, SavesCopiesIntoAFolderAndLoadsTheKeyBack)
{
    const std::string chosen = m_folder.file("key.txt");
    // Stub for the save-file dialog: it checks the proposed name and returns key.txt in the test
    // folder.
    m_window.setSaveFileChooser([&chosen](QWidget*, const QString& folder, const QString& proposed) {
        EXPECT_EQ(proposed, "param1.txt");
        EXPECT_FALSE(folder.isEmpty());
        return std::optional<ChosenKeyFile>(ChosenKeyFile{QString::fromStdString(chosen), true});
    });
    const std::string second = m_folder.file("key_1.txt");
    // Stub for the load dialog used by Ctrl+Insert: it returns key_1.txt, the second copy.
    m_window.setKeyFileChooser([&second](QWidget*, const QString&, const QString& proposed) {
        EXPECT_EQ(proposed, "param1");
        return std::optional<ChosenKeyFile>(ChosenKeyFile{QString::fromStdString(second), true});
    });
    QSignalSpy pointed(&m_window, &KeyGenerationWindow::keyFilePointed);
    // The question text must match exactly, with the 2 copies and 0 KB set below.
    m_port.expectQuestion("Save 2 copies of key with 0 KB space to file " + chosen + "?", kButtonYes);

    session(KeyPurpose::KeysOnly, [this] {
        typeSingleKey("a key to keep 9");
        // The options as a person sets them: typed values taken with Enter, a bad one refused.
        saving().copies->setFocus();
        saving().copies->selectAll();
        // 0 is refused and the field shows 5, so three down clicks bring it to 2.
        QTest::keyClicks(saving().copies, "0");
        QTest::keyClick(saving().copies, Qt::Key_Return);
        EXPECT_EQ(saving().copies->text(), "5");
        saving().copiesDown->click();
        saving().copiesDown->click();
        saving().copiesDown->click();
        EXPECT_EQ(saving().copies->text(), "2");
        saving().spacing->setFocus();
        saving().spacing->selectAll();
        // After 10 is typed and taken, one down click leaves the field at 0.
        QTest::keyClicks(saving().spacing, "10");
        QTest::keyClick(saving().spacing, Qt::Key_Return);
        saving().spacingDown->click();
        EXPECT_EQ(saving().spacing->text(), "0");
        saving().withHeader->click();
        saving().saveKey->setFocus();
        // Ctrl+Return saves; the two copies go to key.txt and key_1.txt.
        press(Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(saving().keyFile->text().toStdString(), m_folder.file("key.txt"));
        EXPECT_TRUE(m_window.isEnabled());

        // Shift+Escape resets, clearing the key and returning to the first tab.
        press(Qt::Key_Escape, Qt::ShiftModifier); // Reset: the key is gone
        EXPECT_TRUE(keys().KeyText().empty());
        EXPECT_EQ(m_window.tabs()->currentIndex(), kGenerationTab);
        // Ctrl+Insert loads the key from the file the load stub returns.
        press(Qt::Key_Insert, Qt::ControlModifier);
        EXPECT_EQ(keys().KeyText(), "a key to keep 9");
        EXPECT_EQ(m_window.statusLine()->text(), "Key 1 [about 72 bits of entropy / 15 characters]  --  Loaded");
        EXPECT_EQ(lastMessage(), "Key successfully loaded from file " + m_folder.file("key_1.txt") +
                                     ". Save key in another file or write it on paper if necessary");
        EXPECT_EQ(m_window.tabs()->currentIndex(), kSaveTab);
        press(Qt::Key_Escape);
    });
    EXPECT_TRUE(m_port.allQuestionsAsked());
    // Each file holds the key, a '<' and dashes up to 156 characters: 15 + 1 + 140.
    std::string block = "a key to keep 9<";
    block.resize(156, '-');
    EXPECT_EQ(readFile(m_folder.file("key.txt")), block);
    EXPECT_EQ(readFile(m_folder.file("key_1.txt")), block);
    EXPECT_FALSE(std::ifstream(m_folder.file("key_2.txt")).good());
    // Both copies are listed in order, each followed by \r\n.
    EXPECT_EQ(readFile(m_folder.file("zorv-ds/saved-keys.txt")),
              m_folder.file("key.txt") + "\r\n" + m_folder.file("key_1.txt") + "\r\n");
    // Each signal carries the folder and the file name: the first for key.txt and the second for
    // key_1.txt.
    ASSERT_GE(pointed.size(), 2);
    EXPECT_EQ(pointed.at(0).at(0).toString().toStdString(), m_folder.path());
    EXPECT_EQ(pointed.at(0).at(1).toString(), "key.txt");
    EXPECT_EQ(pointed.at(1).at(1).toString(), "key_1.txt");
    expectKeyTracesCleared();
}

TEST_F(KeyGenerationWindowTest, SaveKeyTabKeysReachTheirCommandsWithoutTyping)
{
    session(KeyPurpose::KeysOnly, [this] {
        const QString vector = m_window.vectorField()->text();
        // The vector field always has 47 characters.
        EXPECT_EQ(vector.size(), 47);
        EXPECT_EQ(m_window.vectorTime()->text().left(20), "[Time: 05.03.2026;  ");
        // The tick is advanced so that Ctrl+G, which regenerates the vector, produces a different
        // one.
        m_tick += 1;
        press(Qt::Key_G, Qt::ControlModifier);
        EXPECT_NE(m_window.vectorField()->text(), vector);

        // F1 means nothing on the first tab.
        press(Qt::Key_F1);
        // F1 does nothing on the first tab, so no information text is shown.
        EXPECT_TRUE(m_port.informationTexts().empty());
        typeSingleKey("zoomed key 1");
        ASSERT_EQ(m_window.tabs()->currentIndex(), kSaveTab);
        press(Qt::Key_F1);
        press(Qt::Key_F2);
        press(Qt::Key_F3);
        // F1, F2 and F3 on the save tab each show one information text, in that order.
        ASSERT_EQ(m_port.informationTexts().size(), 3u);
        EXPECT_EQ(m_port.informationTexts()[0].rfind("NOTE: Direct printing of keys in Windows is not safe.", 0), 0u);
        EXPECT_EQ(m_port.informationTexts()[1].rfind("NOTE: Storing keys on floppy disks is risky.", 0), 0u);
        EXPECT_EQ(m_port.informationTexts()[2].rfind("NOTE: Keys are stored as text files", 0), 0u);

        saving().horizontal->setChecked(true);
        saving().keyFile->setFocus();
        // With the key-file field focused, Ctrl+Space sends the key to the zoom display with
        // horizontal set to true, and types nothing into the field.
        press(Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(m_zoomed, std::vector<std::string>{"zoomed key 1"});
        EXPECT_EQ(m_zoomedAcross, std::vector<bool>{true});
        EXPECT_TRUE(saving().keyFile->text().isEmpty());
        press(Qt::Key_Escape);
    });
    expectKeyTracesCleared();
}

// Checks the key-size limits and the rule that at least one character set stays checked.
TEST_F(KeyGenerationWindowTest, KeySizeAndCharacterSetsFollowTheirRules)
{
    session(KeyPurpose::KeysOnly, [this] {
        // Focus moves between controls as in a window a person works in.
        m_window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_window));
        QLineEdit& size = *generation().keySize;
        // Each refused value puts the field back to 16.
        for (const char* refused : {"0", "65", "x"}) {
            size.setFocus();
            size.selectAll();
            QTest::keyClicks(&size, refused);
            QTest::keyClick(&size, Qt::Key_Return);
            EXPECT_EQ(size.text(), "16") << refused;
        }
        size.selectAll();
        QTest::keyClicks(&size, "64");
        QTest::keyClick(&size, Qt::Key_Return);
        // 64 characters give 512 bits, and 16 characters give 128: 8 bits per character.
        EXPECT_EQ(generation().keyBits->text(), "(512 bits)");
        EXPECT_EQ(m_window.timeToBreak()->toPlainText().split('\n').at(1), "of size 512 bits");
        generation().defaultSize->click();
        EXPECT_EQ(size.text(), "16");
        EXPECT_EQ(generation().keyBits->text(), "(128 bits)");
        EXPECT_EQ(m_window.timeToBreak()->toPlainText().split('\n').at(5), "about 10^10 years");

        // Leaving the group with nothing checked brings digits and a..z back.
        generation().digits->setFocus();
        generation().digits->click();
        generation().lowerLetters->click();
        EXPECT_FALSE(generation().digits->isChecked());
        EXPECT_FALSE(generation().lowerLetters->isChecked());
        generation().showKey->setFocus();
        EXPECT_TRUE(generation().digits->isChecked());
        EXPECT_TRUE(generation().lowerLetters->isChecked());
        EXPECT_FALSE(generation().upperLetters->isChecked());
        // An arrow with nothing checked checks all three.
        generation().digits->click();
        generation().lowerLetters->click();
        // keySizeUp with no set checked checks all three sets and also raises the size from 16 to
        // 17.
        generation().keySizeUp->click();
        EXPECT_TRUE(generation().digits->isChecked());
        EXPECT_TRUE(generation().lowerLetters->isChecked());
        EXPECT_TRUE(generation().upperLetters->isChecked());
        EXPECT_EQ(size.text(), "17");
        press(Qt::Key_Escape);
    });
}

// Every visible control that can take focus must have a non-empty accessible name, checked on both
// tabs.
TEST_F(KeyGenerationWindowTest, EveryControlHasANameAScreenReaderCanSay)
{
    session(KeyPurpose::KeysOnly, [this] {
        for (int tab : {kGenerationTab, kSaveTab}) {
            m_window.tabs()->setCurrentIndex(tab);
            for (QWidget* control : m_window.findChildren<QWidget*>()) {
                // Hidden controls and controls that cannot take focus are skipped.
                if (!control->isVisible() || control->focusPolicy() == Qt::NoFocus)
                    continue;
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
                ASSERT_NE(accessible, nullptr);
                EXPECT_FALSE(accessible->text(QAccessible::Name).trimmed().isEmpty())
                    << control->metaObject()->className() << " " << control->objectName().toStdString();
            }
        }
        press(Qt::Key_Escape);
    });
}

} // namespace
} // namespace zorv
