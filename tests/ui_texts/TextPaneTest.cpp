/*
 * Tests TextPane's key handling, its undo boundaries and how it gives text back, and also the
 * font-size helpers. A parameterised table pairs each key and modifier set with the TextCommand
 * that commandRequested must carry, or with none, and with the text the pane must then hold. Each
 * table case starts from a fresh pane holding "ab" with the caret at its end. The font-size tests
 * pin the sizes that typed numbers and arrow steps choose, including what invalid input and the
 * ends of the range give.
 */
#include <optional>

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include "ui/texts/FontSizes.h"
#include "ui/texts/TextPane.h"

namespace zorv {
namespace {

// One row of the key table; an empty command means the key is no command and must reach the editor
// as any key would.
struct KeyCase {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::optional<TextCommand> command;
    const char* textAfter; // the pane held "ab" with the caret at the end
};

// gtest prints a case by its name instead of dumping the struct's bytes.
void PrintTo(const KeyCase& keyCase, std::ostream* out)
{
    *out << keyCase.name;
}

class TextPaneKeys : public ::testing::TestWithParam<KeyCase> {};

// Every command key is taken by the pane: the command is asked for once and nothing is
// typed. A combination with other modifiers is no command.
TEST_P(TextPaneKeys, CommandKeysAreTakenAndNeverTyped)
{
    const KeyCase& keyCase = GetParam();
    TextPane pane;
    pane.show();
    // "ab" is typed before the spy exists, so any signals from the typing are not counted.
    QTest::keyClicks(&pane, QStringLiteral("ab"));
    QSignalSpy commands(&pane, &TextPane::commandRequested);

    QTest::keyClick(&pane, keyCase.key, keyCase.modifiers);

    if (keyCase.command) {
        // The count is asserted before commands[0] is read, so a missing signal cannot lead to an
        // out-of-range access.
        ASSERT_EQ(commands.size(), 1);
        EXPECT_EQ(commands[0][0].value<TextCommand>(), *keyCase.command);
    } else {
        EXPECT_EQ(commands.size(), 0);
    }
    // The text is checked in both branches, which shows that no command key changes "ab".
    EXPECT_EQ(pane.text(), QString::fromUtf8(keyCase.textAfter));
}

constexpr auto kCtrl = Qt::ControlModifier;
constexpr auto kShift = Qt::ShiftModifier;
constexpr auto kNone = Qt::NoModifier;
using C = TextCommand;

// The name lambda makes each case's name its name field, such as
// Table/TextPaneKeys.CommandKeysAreTakenAndNeverTyped/CtrlEnter; gtest requires these names to be
// unique and made only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, TextPaneKeys,
                         ::testing::Values(KeyCase{"CtrlEnter", Qt::Key_Return, kCtrl, C::Encrypt, "ab"},
                                           KeyCase{"CtrlKeypadEnter", Qt::Key_Enter, kCtrl | Qt::KeypadModifier,
                                                   C::Encrypt, "ab"},
                                           KeyCase{"ShiftEnter", Qt::Key_Return, kShift, C::Decrypt, "ab"},
                                           KeyCase{"CtrlSpace", Qt::Key_Space, kCtrl, C::EncryptAndSend, "ab"},
                                           KeyCase{"ShiftSpace", Qt::Key_Space, kShift, C::PasteAndDecrypt, "ab"},
                                           KeyCase{"CtrlInsert", Qt::Key_Insert, kCtrl, C::Copy, "ab"},
                                           KeyCase{"CtrlDelete", Qt::Key_Delete, kCtrl, C::Paste, "ab"},
                                           KeyCase{"CtrlEnd", Qt::Key_End, kCtrl, C::Send, "ab"},
                                           KeyCase{"CtrlO", Qt::Key_O, kCtrl, C::Load, "ab"},
                                           KeyCase{"CtrlS", Qt::Key_S, kCtrl, C::Save, "ab"},
                                           KeyCase{"CtrlK", Qt::Key_K, kCtrl, C::GenerateKey, "ab"},
                                           KeyCase{"CtrlTab", Qt::Key_Tab, kCtrl, C::Files, "ab"},
                                           KeyCase{"Escape", Qt::Key_Escape, kNone, C::Escape, "ab"},
                                           KeyCase{"CtrlA", Qt::Key_A, kCtrl, C::SelectAll, "ab"},
                                           KeyCase{"CtrlI", Qt::Key_I, kCtrl, C::RecipientInformation, "ab"},
                                           KeyCase{"F1", Qt::Key_F1, kNone, C::Note, "ab"},
                                           // Not commands: the keys do what they do in any editor.
                                           KeyCase{"Enter", Qt::Key_Return, kNone, std::nullopt, "ab\n"},
                                           KeyCase{"CtrlShiftEnterBreaksTheLinePlainly", Qt::Key_Return, kCtrl | kShift,
                                                   std::nullopt, "ab\n"},
                                           KeyCase{"Space", Qt::Key_Space, kNone, std::nullopt, "ab "},
                                           KeyCase{"CtrlShiftSpace", Qt::Key_Space, kCtrl | kShift, std::nullopt, "ab"},
                                           KeyCase{"ShiftDelete", Qt::Key_Delete, kShift, std::nullopt, "ab"},
                                           KeyCase{"ShiftEscape", Qt::Key_Escape, kShift, std::nullopt, "ab"}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Undo never reaches back past the last plain Enter or Space typed.
TEST(TextPane, PlainEnterAndSpaceEndWhatUndoTakesBack)
{
    TextPane pane;
    pane.show();
    QTest::keyClicks(&pane, QStringLiteral("one"));
    QTest::keyClick(&pane, Qt::Key_Space);
    // Typing Space leaves nothing to undo, not even the "one" typed before it.
    EXPECT_FALSE(pane.document()->isUndoAvailable());
    QTest::keyClicks(&pane, QStringLiteral("two"));
    QTest::keyClick(&pane, Qt::Key_Return);
    QTest::keyClicks(&pane, QStringLiteral("three"));
    // Only "three" can be undone, since the Return ended the undo history; the second undo changes
    // nothing, and the text is "one two\n".
    pane.undo();
    pane.undo();
    EXPECT_EQ(pane.text(), QStringLiteral("one two\n"));
    EXPECT_FALSE(pane.document()->isUndoAvailable());
}

// The text comes back exactly as it stands: line breaks as "\n", no-break spaces and tabs kept.
TEST(TextPane, GivesBackTheTextItWasGiven)
{
    TextPane pane;
    // CR LF and a lone CR each become "\n", while the no-break space and the tab are kept; the
    // caret goes to the start and replacing leaves nothing to undo.
    pane.replaceText(QStringLiteral("a\r\nb\u00a0c\td\re\n"));
    EXPECT_EQ(pane.text(), QStringLiteral("a\nb\u00a0c\td\ne\n"));
    EXPECT_EQ(pane.textCursor().position(), 0);
    EXPECT_FALSE(pane.document()->isUndoAvailable());
}

TEST(FontSizes, TypedNumbersChooseASize)
{
    // A number is rounded up to the next of 8, 10, 12, 14, 18 and 24 and capped at 24, so "15"
    // gives 18 and "99" gives 24; empty, signed or non-numeric text gives 10.
    const std::vector<std::pair<const char*, int>> cases = {
        {"0", 8},   {"8", 8},   {"9", 10},  {"10", 10}, {"11", 12}, {"13", 14}, {"14", 14}, {"15", 18},
        {"18", 18}, {"19", 24}, {"99", 24}, {"", 10},   {"x", 10},  {"-1", 10}, {"1x", 10}, {"+9", 10},
    };
    for (const auto& [typed, size] : cases)
        EXPECT_EQ(FontSizeForTyped(typed), size) << '"' << typed << '"';
}

TEST(FontSizes, ArrowsStepThroughTheSizesAndStopAtTheEnds)
{
    // Arrows move one size through the same list and stop at its ends: 10 up gives 12, 24 up stays
    // 24, 8 down stays 8.
    EXPECT_EQ(SteppedFontSize(10, 1), 12);
    EXPECT_EQ(SteppedFontSize(18, 1), 24);
    EXPECT_EQ(SteppedFontSize(24, 1), 24);
    EXPECT_EQ(SteppedFontSize(10, -1), 8);
    EXPECT_EQ(SteppedFontSize(8, -1), 8);
}

} // namespace
} // namespace zorv
