/*
 * Drives the key input window through its modal loop and checks what it leaves in the key set.
 * Each session registers actions with onNextModal and then calls collectKeys, which blocks. The
 * actions run inside the loop and close the window with a key press, and collectKeys reports
 * whether the keys were accepted. Expected accumulators come from a separate context that replays
 * the same texts through the KeySet calls, so the window is compared with the key set's own
 * folding. The fixture records zoom requests instead of showing them and turns any unscripted
 * prompt into a failure.
 */
#include <array>
#include <vector>

#include <QAccessible>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include "KeyTraces.h"
#include "TemporaryFolder.h"
#include "WindowDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "keys/KeySet.h"
#include "keys/files/KeyFileFormat.h"
#include "operations/ApplicationContext.h"
#include "ui/keys/KeyInputWindow.h"
#include "ui/keys/KeyZoomWindow.h"

namespace zorv {
namespace {

using test::onNextModal;
using test::TemporaryFolder;
using Accumulator = std::array<std::uint8_t, KeySet::kAccumulatorSize>;

// Copies the accumulator bytes into a value array, so that two results can be compared with
// EXPECT_EQ and printed on failure; Accumulator{} is the all-zero value that cancelled or zero
// cases expect.
Accumulator accumulatorOf(const KeySet& keys)
{
    Accumulator copy{};
    std::copy(keys.KeyAccumulator().begin(), keys.KeyAccumulator().end(), copy.begin());
    return copy;
}

// The accumulator the key set itself makes of these keys, entered one after another.
Accumulator expectedAccumulator(const std::vector<std::string>& texts)
{
    // A context of its own keeps the fixture's key set untouched while the expectation is
    // computed.
    ScriptedInteraction port;
    ApplicationContext context(port);
    KeySet& keys = context.keys();
    keys.beginKeyEntry();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        keys.setKeyText(texts[i]);
        // nextInputKey is called only between keys, the way Ctrl+Enter moves on and Enter finishes
        // the last one. For {"alpha", "beta"} the calls are: set alpha, next, set beta, accept.
        if (i + 1 < texts.size())
            keys.nextInputKey();
    }
    keys.acceptInputKeys();
    return accumulatorOf(keys);
}

void rightClick(QWidget& control)
{
    // The event is sent straight to the control with a local point of (2, 2) and its global
    // position, so the control's help handler runs without a real mouse.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), control.mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(&control, &event);
}

void pressOnFocused(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // Keys go to whichever widget has focus, so a step acts like a user whose focus may have moved
    // to a button.
    QTest::keyClick(window.focusWidget(), key, modifiers);
}

// Types characters the way a keyboard layout with them would (QTest only knows ASCII keys).
void typeCharacters(QWidget& target, const QString& text)
{
    for (const QChar character : text) {
        // A key code of 0 with the character as text delivers characters such as é that have no
        // Qt::Key for QTest to click.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
        QApplication::sendEvent(&target, &press);
    }
}

class KeyInputWindowTest : public ::testing::Test {
protected:
    KeyInputWindowTest()
    {
        // A message or question the test did not script becomes a test failure instead of an
        // unanswered prompt.
        m_port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
        // Replaces the zoom display with a recorder of the key text and its orientation, true for
        // horizontal, so zoom requests are checked without opening a window.
        m_window.setZoomShower([this](QWidget*, std::string_view key, bool horizontal) {
            m_zoomed.emplace_back(key);
            m_zoomedAcross.push_back(horizontal);
        });
    }

    KeySet& keys() { return m_context.keys(); }

    // Runs the window with the test's actions inside its modal loop; the actions close it.
    bool session(const std::function<void()>& actions)
    {
        // The callback must be registered before collectKeys, because collectKeys does not return
        // until the actions close the window; it also checks that the modal really is this window.
        onNextModal([this, actions](QWidget* modal) {
            EXPECT_EQ(modal, &m_window);
            actions();
        });
        // True when the keys were accepted: Enter or an open button gives true, Escape gives
        // false.
        return m_window.collectKeys();
    }

    // Nothing of a key is left outside the accumulator once the window is closed.
    void expectKeyTracesCleared()
    {
        test::expectNoKeyTraces(m_context);
        // The field must be empty even when the window closes with a visible key still in it.
        EXPECT_TRUE(m_window.keyField()->text().isEmpty());
    }

    // Builds a key block from the text in the key file format and writes its raw bytes to the
    // temporary folder, returning the file's path; a failed build is reported but the file is
    // still written.
    std::string writeKeyFile(const std::string& name, const std::string& keyText)
    {
        KeyBlock block{};
        EXPECT_TRUE(buildKeyBlock(keyText, block));
        return m_folder.writeFile(name, std::string(block.data(), block.size()));
    }

    // Declaration order matters: the port must exist before the context that takes it, and the
    // context before the window, and they are destroyed in reverse.
    TemporaryFolder m_folder;
    ScriptedInteraction m_port;
    ApplicationContext m_context{m_port};
    KeyInputWindow m_window{m_context};
    std::vector<std::string> m_zoomed;
    std::vector<bool> m_zoomedAcross;
};

TEST_F(KeyInputWindowTest, ShowsItsTextsFirstKeyAndHidesTheKey)
{
    // Text left in the key set beforehand must be gone once the window opens, as the check on
    // KeyText shows.
    keys().setKeyText("left over");
    session([this] {
        EXPECT_EQ(m_window.windowTitle(), " Key input");
        EXPECT_EQ(m_window.statusLine()->text(), "Key 1");
        EXPECT_FALSE(m_window.verificationLabel()->isVisible());
        EXPECT_EQ(m_window.loadButton()->text(), "Load key [Ins]");
        EXPECT_EQ(m_window.clearButton()->text(), "Clear [S Esc]");
        EXPECT_EQ(m_window.zoomButton()->text(), "Zoom key [C Spc]");
        EXPECT_EQ(m_window.zoomVerticalButton()->text(), "Zoom - vertically");
        EXPECT_EQ(m_window.zoomHorizontalButton()->text(), "Zoom - horizontally");
        EXPECT_EQ(m_window.showKeyBox()->text(), "Show key");
        EXPECT_EQ(m_window.cancelButton()->text(), "Cancel [Esc]");
        EXPECT_EQ(m_window.nextKeyButton()->text(), "Next key [C Ent]");
        EXPECT_EQ(m_window.finishButton()->text(), "Finish [Ent]");
        EXPECT_TRUE(m_window.finishButton()->isVisible());
        EXPECT_FALSE(m_window.openForDecryptionButton()->isVisible());
        EXPECT_FALSE(m_window.openForUpdateButton()->isVisible());
        EXPECT_TRUE(m_window.zoomVerticalButton()->isChecked());
        EXPECT_FALSE(m_window.showKeyBox()->isChecked());
        EXPECT_EQ(m_window.keyField()->echoMode(), QLineEdit::Password);
        EXPECT_EQ(m_window.focusWidget(), m_window.keyField());
        EXPECT_TRUE(keys().KeyText().empty()); // a new entry starts with no key
        // Sized to its content within the work area, and never larger.
        EXPECT_LE(m_window.width(), m_window.screen()->availableGeometry().width());
        // A maximum size equal to the current size keeps the window from being enlarged.
        EXPECT_EQ(m_window.maximumSize(), m_window.size());
        // Escape ends the modal loop; without it the session would never return.
        QTest::keyClick(m_window.keyField(), Qt::Key_Escape);
    });
}

TEST_F(KeyInputWindowTest, RightClickShowsEachControlsHelp)
{
    // Shown without a modal loop, so each right-click's help text goes straight to the port, in
    // the order the vector lists.
    m_window.show();
    rightClick(*m_window.keyField());
    rightClick(*m_window.zoomHorizontalButton());
    rightClick(*m_window.cancelButton());
    // The Cancel help differs between input and verification, so the same button is clicked in
    // both modes.
    m_window.setVerification(true);
    rightClick(*m_window.cancelButton());
    m_window.setVerification(false);
    rightClick(*m_window.openForUpdateButton());
    m_window.reject();
    EXPECT_EQ(
        m_port.informationTexts(),
        (std::vector<std::string>{
            "Key edit window - specifies the generated key. The key is visible only if option \"Show key\" is checked.",
            "Specifies, whether the zoom of the key will take place in vertical or horizontal orientation.",
            "Closes the key input window. Decryption will be aborted.",
            "Closes the key input window. Key verification will be aborted.",
            "Opens archive in update mode. This mode allows to add or remove files/folders from an existing archive "
            "and to overwrite selected files/folders in the archive with new ones with the same names and locations, "
            "read from disk."}));
    // Every push button and line edit needs an accessible name; other widgets pass through the
    // named flag.
    for (QWidget* control : m_window.findChildren<QWidget*>()) {
        const bool named =
            qobject_cast<QPushButton*>(control) == nullptr && qobject_cast<QLineEdit*>(control) == nullptr;
        EXPECT_TRUE(named || !control->accessibleName().isEmpty()) << control->metaObject()->className();
    }
}

TEST_F(KeyInputWindowTest, VerificationShowsItsTitleAndLabel)
{
    m_window.setVerification(true);
    session([this] {
        EXPECT_EQ(m_window.windowTitle(), " Key verification");
        EXPECT_TRUE(m_window.verificationLabel()->isVisible());
        EXPECT_EQ(m_window.verificationLabel()->text(), "Re-input the key for verification or press Cancel");
        QTest::keyClick(m_window.keyField(), Qt::Key_Escape);
    });
    // The verification flag persists between showings, so it is reset here, and the title follows
    // it back.
    m_window.setVerification(false);
    EXPECT_EQ(m_window.windowTitle(), " Key input");
}

TEST_F(KeyInputWindowTest, ArchiveMarkOffersBothOpenButtonsForOneShowing)
{
    m_window.setArchiveMark();
    EXPECT_TRUE(session([this] {
        EXPECT_FALSE(m_window.finishButton()->isVisible());
        EXPECT_TRUE(m_window.openForDecryptionButton()->isVisible());
        EXPECT_TRUE(m_window.openForUpdateButton()->isVisible());
        QTest::keyClicks(m_window.keyField(), "archive key");
        // With the archive mark, Shift+Return opens the archive for update, and keypad Enter opens
        // it for decryption.
        QTest::keyClick(m_window.keyField(), Qt::Key_Return, Qt::ShiftModifier);
    }));
    EXPECT_EQ(m_window.archiveOpenMode(), ArchiveOpenMode::Update);
    EXPECT_EQ(accumulatorOf(keys()), expectedAccumulator({"archive key"}));

    // The mark lasts for one showing only, so it is set again before the second session.
    m_window.setArchiveMark();
    EXPECT_TRUE(session([this] { QTest::keyClick(m_window.keyField(), Qt::Key_Enter, Qt::KeypadModifier); }));
    EXPECT_EQ(m_window.archiveOpenMode(), ArchiveOpenMode::Decryption);

    // Without the mark Finish is back, and Shift+Enter accepts nothing.
    EXPECT_FALSE(session([this] {
        EXPECT_TRUE(m_window.finishButton()->isVisible());
        // Without the mark, Shift+Return must leave the window open, so Escape has to close it and
        // the session returns false.
        QTest::keyClick(m_window.keyField(), Qt::Key_Return, Qt::ShiftModifier);
        EXPECT_TRUE(m_window.isVisible());
        QTest::keyClick(m_window.keyField(), Qt::Key_Escape);
    }));
}

// One step of a person's work in the window.
struct Step {
    // Each kind maps to one user action in run; ExpectField checks the field instead of acting.
    enum Kind { Type, NextKey, Enter, Escape, Clear, Zoom, ToggleShowKey, FocusCancel, ExpectField } kind;
    // Used only by Type, as the text to type, and by ExpectField, as the expected field content.
    const char* text = "";
};

struct EntryCase {
    const char* name;
    std::vector<Step> steps;
    bool accepted;
    std::vector<std::string> keys; // the accumulator expected when accepted
    // Set when an accepted entry must fold to zero, as when the same key is given twice, so no
    // replay of keys is done.
    bool zeroAccumulator = false;  // the accumulator is all zero
};

// Lets gtest print a parameter by its case name instead of its raw bytes.
void PrintTo(const EntryCase& entry, std::ostream* out)
{
    *out << entry.name;
}

class KeyInputEntry : public KeyInputWindowTest, public ::testing::WithParamInterface<EntryCase> {
protected:
    // Maps each step to the chord the window binds: Ctrl+Return for the next key, Return to
    // finish, Escape to cancel, Shift+Escape to clear, and Ctrl+Space to zoom.
    void run(const Step& step)
    {
        switch (step.kind) {
        case Step::Type:
            QTest::keyClicks(m_window.focusWidget(), QString::fromUtf8(step.text));
            return;
        case Step::NextKey:
            pressOnFocused(m_window, Qt::Key_Return, Qt::ControlModifier);
            return;
        case Step::Enter:
            pressOnFocused(m_window, Qt::Key_Return);
            return;
        case Step::Escape:
            pressOnFocused(m_window, Qt::Key_Escape);
            return;
        case Step::Clear:
            pressOnFocused(m_window, Qt::Key_Escape, Qt::ShiftModifier);
            return;
        case Step::Zoom:
            pressOnFocused(m_window, Qt::Key_Space, Qt::ControlModifier);
            return;
        case Step::ToggleShowKey:
            m_window.showKeyBox()->click();
            return;
        case Step::FocusCancel:
            m_window.cancelButton()->setFocus();
            return;
        case Step::ExpectField:
            EXPECT_EQ(m_window.keyField()->text(), QString::fromUtf8(step.text));
            return;
        }
    }
};

TEST_P(KeyInputEntry, FoldsTheKeysAndClearsEverythingOnClosing)
{
    const EntryCase& c = GetParam();
    const bool accepted = session([&] {
        for (const Step& step : c.steps)
            run(step);
    });
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(keys().KeysAccepted(), c.accepted);
    // A cancelled entry or a zero case expects the all-zero accumulator; otherwise a fresh key set
    // replays c.keys. For TwoKeysInOneOrder that replay is alpha, then beta.
    const Accumulator expected = (c.zeroAccumulator || !c.accepted) ? Accumulator{} : expectedAccumulator(c.keys);
    EXPECT_EQ(accumulatorOf(keys()), expected);
    // Checked after every case, accepted or not.
    expectKeyTracesCleared();
}

// The cases pin the folding rules. Enter alone accepts one empty key. Two keys give the same
// result in either order. The same key twice gives zero. A cancel leaves zero however many keys
// were entered.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyInputEntry,
    ::testing::Values(
        EntryCase{"EnterAtOnceAcceptsTheConstantKey", {{Step::Enter}}, true, {""}},
        EntryCase{"TwoKeysInOneOrder",
                  {{Step::Type, "alpha"}, {Step::NextKey}, {Step::Type, "beta"}, {Step::Enter}},
                  true,
                  {"alpha", "beta"}},
        EntryCase{"TwoKeysInTheOtherOrderGiveTheSame",
                  {{Step::Type, "beta"}, {Step::NextKey}, {Step::Type, "alpha"}, {Step::Enter}},
                  true,
                  {"alpha", "beta"}},
        EntryCase{"EmptyKeyThenAKey", {{Step::NextKey}, {Step::Type, "x"}, {Step::Enter}}, true, {"", "x"}},
        EntryCase{"TheSameKeyTwiceIsAcceptedAsZero",
                  {{Step::Type, "twin"}, {Step::NextKey}, {Step::Type, "twin"}, {Step::Enter}},
                  true,
                  {},
                  true},
        EntryCase{"CancelAfterSeveralKeysLeavesZero",
                  {{Step::Type, "a"}, {Step::NextKey}, {Step::Type, "b"}, {Step::NextKey}, {Step::Escape}},
                  false,
                  {}},
        EntryCase{"CtrlSpaceTypesNoSpace",
                  {{Step::Type, "ab"}, {Step::Zoom}, {Step::ExpectField, "ab"}, {Step::Enter}},
                  true,
                  {"ab"}},
        EntryCase{"ShowKeyOnAndOffEmptiesTheFieldButKeepsTheKey",
                  {{Step::Type, "secret"},
                   {Step::ToggleShowKey},
                   {Step::ExpectField, "secret"},
                   {Step::ToggleShowKey},
                   {Step::ExpectField, ""},
                   {Step::Enter}},
                  true,
                  {"secret"}},
        EntryCase{
            "ClearWipesTheKey", {{Step::Type, "abc"}, {Step::Clear}, {Step::Type, "xy"}, {Step::Enter}}, true, {"xy"}},
        EntryCase{"TypingOnAButtonGoesToTheField",
                  {{Step::FocusCancel}, {Step::Type, "q7"}, {Step::ExpectField, "q7"}, {Step::Enter}},
                  true,
                  {"q7"}}),
    [](const ::testing::TestParamInfo<EntryCase>& info) { return std::string(info.param.name); });

// A screen reader reads the status line's changing text, not a fixed name.
TEST_F(KeyInputWindowTest, StatusLineCountsTheKeys)
{
    const auto spoken = [this] {
        // Reads the accessible Name, which must follow the label's text rather than stay fixed.
        return QAccessible::queryAccessibleInterface(m_window.statusLine())->text(QAccessible::Name);
    };
    session([this, &spoken] {
        EXPECT_EQ(spoken(), "Key 1");
        QTest::keyClicks(m_window.keyField(), "one");
        QTest::keyClick(m_window.keyField(), Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(m_window.statusLine()->text(), "Key 2");
        EXPECT_EQ(spoken(), "Key 2");
        // Ctrl+Return moves the key set to key 2 and empties the field for it.
        EXPECT_EQ(keys().KeyNumber(), 2u);
        EXPECT_TRUE(m_window.keyField()->text().isEmpty());
        QTest::keyClick(m_window.keyField(), Qt::Key_Escape);
    });
}

TEST_F(KeyInputWindowTest, ZoomShowsTheKeyInTheChosenOrientation)
{
    session([this] {
        QTest::keyClicks(m_window.keyField(), "zoomed");
        // Ctrl+Space zooms in the default vertical orientation. After the horizontal option is
        // chosen, the Zoom button gives the second recorded request, true.
        QTest::keyClick(m_window.keyField(), Qt::Key_Space, Qt::ControlModifier);
        m_window.zoomHorizontalButton()->click();
        m_window.zoomButton()->click();
        QTest::keyClick(m_window.keyField(), Qt::Key_Escape);
    });
    EXPECT_EQ(m_zoomed, (std::vector<std::string>{"zoomed", "zoomed"}));
    EXPECT_EQ(m_zoomedAcross, (std::vector<bool>{false, true}));
}

TEST_F(KeyInputWindowTest, TheRealZoomWindowDrawsTheKeyAndWipesItOnClosing)
{
    // A window of its own has no recording zoom shower set, so Ctrl+Space opens the real zoom
    // window modally; its callback is queued from inside the outer modal before the key press.
    KeyInputWindow window(m_context);
    KeyZoomCanvas* drawn = nullptr;
    onNextModal([&](QWidget* modal) {
        QTest::keyClicks(window.keyField(), "0123456789");
        onNextModal([&](QWidget* zoom) {
            auto* zoomWindow = qobject_cast<KeyZoomWindow*>(zoom);
            ASSERT_NE(zoomWindow, nullptr);
            drawn = zoomWindow->canvas();
            EXPECT_EQ(zoomWindow->windowTitle(), " Zoom key");
            EXPECT_TRUE(drawn->showsKey());
            // Ten characters fall into groups of four, so they fill 4, 4 and 2 cells, making three
            // boxes.
            EXPECT_EQ(drawn->boxes().size(), 3u);
            EXPECT_EQ(zoomWindow->focusWidget(), zoomWindow->closeButton());
            QTest::keyClick(zoomWindow->closeButton(), Qt::Key_A); // any key on the button closes
            // Closing the zoom window must stop the canvas from showing the key.
            EXPECT_FALSE(drawn->showsKey());
        });
        QTest::keyClick(window.keyField(), Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(window.keyField()->text(), "0123456789");
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_FALSE(window.collectKeys());
    // A pointer that is not null proves that the nested zoom callback actually ran.
    EXPECT_NE(drawn, nullptr);
}

TEST_F(KeyInputWindowTest, LoadsAKeyFileAndFocusesTheAcceptingButton)
{
    const std::string file = writeKeyFile("key.txt", "from the file");
    // The chooser stands in for the file dialog and returns the written file.
    m_window.setKeyFileChooser([&](QWidget*, const QString&, const QString&) {
        return std::optional<ChosenKeyFile>(ChosenKeyFile{QString::fromStdString(file), true});
    });
    EXPECT_TRUE(session([this] {
        QTest::keyClicks(m_window.keyField(), "typed before");
        // Insert loads the file: the typed text is replaced, the status line gains "Loaded" and
        // focus moves to the accepting button, so a further Return accepts.
        QTest::keyClick(m_window.keyField(), Qt::Key_Insert);
        EXPECT_EQ(m_window.statusLine()->text(), "Key 1 -- Loaded");
        EXPECT_TRUE(m_window.keyField()->text().isEmpty()); // "Show key" is off
        EXPECT_EQ(keys().KeyText(), "from the file");
        EXPECT_EQ(m_window.focusWidget(), m_window.finishButton());
        QTest::keyClick(m_window.finishButton(), Qt::Key_Return);
    }));
    EXPECT_EQ(accumulatorOf(keys()), expectedAccumulator({"from the file"}));
    // The load dialog remembers the folder of the file last loaded.
    EXPECT_EQ(m_window.loadDialogFolder().toStdString(), m_folder.path());

    // With "Show key" on, the loaded key appears; with the archive mark the focus goes to
    // "Open for decryption [Ent]".
    m_window.showKeyBox()->setChecked(true);
    m_window.setArchiveMark();
    EXPECT_TRUE(session([this] {
        // Shift+Insert loads as well. With "Show key" on, the loaded text appears in the field.
        QTest::keyClick(m_window.keyField(), Qt::Key_Insert, Qt::ShiftModifier);
        EXPECT_EQ(m_window.keyField()->text(), "from the file");
        EXPECT_EQ(m_window.focusWidget(), m_window.openForDecryptionButton());
        QTest::keyClick(m_window.openForDecryptionButton(), Qt::Key_Return);
    }));
    EXPECT_EQ(m_window.archiveOpenMode(), ArchiveOpenMode::Decryption);
    m_window.showKeyBox()->setChecked(false);
}

TEST_F(KeyInputWindowTest, AFailedLoadLeavesNoKey)
{
    const std::string missing = m_folder.file("gone.txt");
    m_window.setKeyFileChooser([&](QWidget*, const QString&, const QString&) {
        // The chosen name lacks an extension, yet the expected question names gone.txt and offers
        // gone_1.txt next; answering kButtonBreak stops the search.
        return std::optional<ChosenKeyFile>(ChosenKeyFile{QString::fromStdString(m_folder.file("gone")), true});
    });
    m_port.expectQuestion("No access in opening key file " + missing + ". Try to load key from next file " +
                              m_folder.file("gone_1.txt") + " ?",
                          kButtonBreak);
    EXPECT_FALSE(session([this] {
        QTest::keyClicks(m_window.keyField(), "typed");
        m_window.loadButton()->click();
        EXPECT_EQ(m_window.statusLine()->text(), "Key 1 -- Errors in loading");
        // A failed load also drops the key typed before it.
        EXPECT_TRUE(keys().KeyText().empty());
        QTest::keyClick(m_window.keyField(), Qt::Key_Escape);
    }));
    // The scripted question must have been asked, not merely allowed.
    EXPECT_TRUE(m_port.allQuestionsAsked());
}

TEST_F(KeyInputWindowTest, AnEmptiedFieldCannotUndoTheKeyBack)
{
    m_window.showKeyBox()->setChecked(true);
    session([this] {
        QTest::keyClicks(m_window.keyField(), "visible");
        QTest::keyClick(m_window.keyField(), Qt::Key_Escape, Qt::ShiftModifier);
        // Clearing with Shift+Escape, and moving on with Ctrl+Return, must leave no undo history
        // that could bring the key text back.
        EXPECT_FALSE(m_window.keyField()->isUndoAvailable());
        QTest::keyClicks(m_window.keyField(), "again");
        QTest::keyClick(m_window.keyField(), Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(m_window.keyField()->isUndoAvailable());
        QTest::keyClick(m_window.keyField(), Qt::Key_Escape);
    });
    m_window.showKeyBox()->setChecked(false);
}

TEST_F(KeyInputWindowTest, AKeyLongerThan155BytesCannotBeTyped)
{
    session([this] {
        QTest::keyClicks(m_window.keyField(), QString(160, u'k'));
        // Of 160 typed characters only kMaxKeyTextLength bytes reach the key set.
        EXPECT_EQ(keys().KeyText().size(), KeySet::kMaxKeyTextLength);
        // Two-byte characters count twice.
        QTest::keyClick(m_window.keyField(), Qt::Key_Escape, Qt::ShiftModifier);
        // Each of these characters takes two bytes in UTF-8, so under the 155-byte limit in the
        // test's name 77 fit in 154 bytes; a 78th would need 156.
        typeCharacters(*m_window.keyField(), QString(80, QChar(0xe9)));
        EXPECT_EQ(keys().KeyText().size(), 154u);
        QTest::keyClick(m_window.keyField(), Qt::Key_Escape);
    });
}

} // namespace
} // namespace zorv
