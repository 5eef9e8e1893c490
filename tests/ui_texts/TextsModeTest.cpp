/*
 * Checks the texts panel of the main window as a user meets it. This covers the captions,
 * accessible names and right-click help of its controls, and Escape clearing the pane or leaving
 * the program. It also covers switching to the files list and back, the wrap, tab and font size
 * options, and copy, send, paste and recipient information with their questions. Keys go to the
 * pane through the fixture's press and typeText unless a test sends them to another widget, and
 * every question is scripted on port beforehand.
 */
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>

#include "TextsModeFixture.h"
#include "ui/texts/FontSizeField.h"

namespace zorv::test {
namespace {

using TextsMode_ = TextsModeFixture;

TEST_F(TextsMode_, ShowsEveryControlWithItsCaptionAndName)
{
    const TextsPanel& p = panel();
    // A doubled "&&" is how Qt shows one literal ampersand in a button caption, since a single "&"
    // marks a mnemonic. The accessible name checked below therefore carries a single "&".
    const std::vector<std::pair<QAbstractButton*, const char*>> captions = {
        {p.encryptButton(), "Encrypt [C Ent]"},
        {p.decryptButton(), "Decrypt [S Ent]"},
        {p.encryptAndSendButton(), "Encrypt && Send [CS]"},
        {p.pasteAndDecryptButton(), "Paste && Decrypt [SS]"},
        {p.copyButton(), "Copy [C Ins]"},
        {p.pasteButton(), "Paste [C Del]"},
        {p.sendButton(), "Send [C End]"},
        {p.loadButton(), " Load [Co]"},
        {p.saveButton(), " Save [Cs]"},
        {p.wrapTextBox(), "Wrap text"},
        {p.tabInTextBox(), "Tab in text"},
        {window->controls().generateKey, "Generate key [Ck]"},
        {window->controls().files, "Files [C Tab]"},
        {window->controls().escape, "Exit [Esc]"},
    };
    // Each caption is compared exactly, leading spaces included, and the control must be visible;
    // the caption is printed on failure to name the control.
    for (const auto& [control, caption] : captions) {
        EXPECT_EQ(control->text(), QString::fromLatin1(caption));
        EXPECT_TRUE(control->isVisible()) << caption;
    }
    EXPECT_EQ(p.encryptAndSendButton()->accessibleName(), "Encrypt & Send [CS]");
    EXPECT_EQ(p.encryptAndSendButton()->toolTip(), "Ctrl + Space");
    EXPECT_EQ(p.pasteAndDecryptButton()->toolTip(), "Shift + Space");
    EXPECT_EQ(p.fontSizeLabel()->text(), "Font size");
    EXPECT_EQ(p.fontSizeField()->text(), "10");
    EXPECT_TRUE(p.wrapTextBox()->isChecked());
    EXPECT_FALSE(p.tabInTextBox()->isChecked());
    EXPECT_EQ(pane().font().pixelSize(), 15);
    EXPECT_TRUE(pane().hasFocus());
    // Every button, the pane and the font size field inside the texts frame must have a non-empty
    // accessible name. Other child widgets pass unchecked, and the class name is printed on
    // failure.
    for (QWidget* control : window->controls().textsFrame->findChildren<QWidget*>()) {
        const bool needsName =
            qobject_cast<QAbstractButton*>(control) != nullptr || control == &pane() || control == p.fontSizeField();
        EXPECT_TRUE(!needsName || !control->accessibleName().isEmpty()) << control->metaObject()->className();
    }
}

// A right click on the pane (it lands on its viewport) or on a button shows its help.
TEST_F(TextsMode_, RightClickShowsHelp)
{
    // The events are sent directly, without a mouse click. For the pane the target is its
    // viewport, where a right click lands.
    for (QWidget* control : std::initializer_list<QWidget*>{pane().viewport(), panel().sendButton()}) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), control->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(control, &event);
    }
    ASSERT_EQ(port.informationTexts().size(), 2U);
    // rfind with start position 0 returns 0 only when the text begins with the given prefix, so
    // these are prefix checks.
    EXPECT_EQ(port.informationTexts()[0].rfind("The text to encrypt, or the message to decrypt.", 0), 0U);
    EXPECT_EQ(port.informationTexts()[1].rfind("Copies the whole text of the pane to the clipboard and opens", 0), 0U);
    // The pane's accessible description is exactly the help text shown for it.
    EXPECT_EQ(pane().accessibleDescription().toStdString(), port.informationTexts()[0]);
}

// Escape clears a pane with text after a question, and leaves the program when it is empty;
// the button says which of the two it will do.
TEST_F(TextsMode_, EscapeClearsThenLeaves)
{
    typeText(QStringLiteral("note"));
    // With text in the pane, the Escape button's caption switches from Exit to Clear.
    EXPECT_EQ(window->controls().escape->text(), "Clear [Esc]");

    port.expectQuestion("Clear all text?", kButtonNo);
    press(Qt::Key_Escape);
    EXPECT_EQ(pane().text(), "note");

    port.expectQuestion("Clear all text?", kButtonYes);
    // Clicking the button does the same as the Escape key, including the question.
    QTest::mouseClick(window->controls().escape, Qt::LeftButton);
    EXPECT_TRUE(pane().isEmpty());
    EXPECT_EQ(window->controls().escape->text(), "Exit [Esc]");
    EXPECT_EQ(window->controls().escape->accessibleName(), "Exit [Esc]");
    EXPECT_TRUE(window->isVisible());

    // Escape on an empty pane hides the window without any question.
    press(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(port.allQuestionsAsked());
}

// The text stays while the window shows its list, and the list's Escape caption is its own.
TEST_F(TextsMode_, TextStaysAcrossModes)
{
    typeText(QStringLiteral("kept"));
    // Ctrl+Tab shows the files list, and the Escape caption becomes Exit even though the pane
    // still holds text.
    press(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->mode(), ListMode::Files);
    EXPECT_EQ(window->controls().escape->text(), "Exit [Esc]");
    // The second Ctrl+Tab is sent to the list widget; it returns to texts mode with the text, the
    // Clear caption and the pane's focus restored.
    QTest::keyClick(window->controls().list, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->mode(), ListMode::Texts);
    EXPECT_EQ(pane().text(), "kept");
    EXPECT_EQ(window->controls().escape->text(), "Clear [Esc]");
    EXPECT_TRUE(pane().hasFocus());
}

TEST_F(TextsMode_, WrapTabAndFontSizeOptions)
{
    // Unchecking Wrap text switches the pane to NoWrap with a horizontal scroll bar as needed, and
    // focus goes back to the pane.
    QTest::mouseClick(panel().wrapTextBox(), Qt::LeftButton);
    EXPECT_EQ(pane().lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(pane().horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_TRUE(pane().hasFocus());
    QTest::mouseClick(panel().wrapTextBox(), Qt::LeftButton);
    EXPECT_EQ(pane().lineWrapMode(), QPlainTextEdit::WidgetWidth);

    // With Tab in text off, Tab moves focus away from the pane instead of typing.
    press(Qt::Key_Tab);
    EXPECT_FALSE(pane().hasFocus()); // Tab moves on
    // Checking Tab in text gives the pane its focus back, so the next Tab inserts a tab character.
    QTest::mouseClick(panel().tabInTextBox(), Qt::LeftButton);
    EXPECT_TRUE(pane().hasFocus());
    typeText(QStringLiteral("a"));
    press(Qt::Key_Tab);
    EXPECT_EQ(pane().text(), "a\t");

    FontSizeField& size = *panel().fontSizeField();
    size.setFocus();
    // The field holds at most two characters, and the sizes are not evenly spaced. Up moves 10 to
    // 12, a typed 16 becomes 18 on Return, and two Ups from 18 reach 24; the pane's point size
    // follows each accepted value.
    QTest::keyClick(&size, Qt::Key_Up);
    EXPECT_EQ(size.text(), "12");
    EXPECT_EQ(pane().font().pointSize(), 12);
    size.findChild<QLineEdit*>()->selectAll();
    // The third character of "167" is refused, leaving 16.
    QTest::keyClicks(&size, QStringLiteral("167"));
    EXPECT_EQ(size.text(), "16"); // two characters at most
    QTest::keyClick(&size, Qt::Key_Return);
    EXPECT_EQ(size.text(), "18");
    EXPECT_EQ(pane().font().pointSize(), 18);
    QTest::keyClick(&size, Qt::Key_Up);
    QTest::keyClick(&size, Qt::Key_Up);
    EXPECT_EQ(size.text(), "24");
}

// Copy puts the whole text on the clipboard with CR LF line ends, as a message keeps them; Send then opens an empty
// mail message.
TEST_F(TextsMode_, CopyAndSend)
{
    typeText(QStringLiteral("line one\nline two"));
    // Home puts the caret at the start of line two, position 9, which is "line one" plus its line
    // break.
    press(Qt::Key_Home);
    press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "line one\r\nline two");
    EXPECT_EQ(pane().textCursor().position(), 9); // the caret stays
    EXPECT_TRUE(mail.opened.empty());

    pane().replaceText(QStringLiteral("to send"));
    // Ctrl+End copies the text and opens a bare "mailto:" URL, which MailCatcher records instead
    // of a mail program.
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "to send");
    ASSERT_EQ(mail.opened.size(), 1U);
    EXPECT_EQ(mail.opened[0], QUrl(QStringLiteral("mailto:")));
}

// Paste replaces the whole text, after a question when there is text to lose; only Yes goes on.
TEST_F(TextsMode_, PasteAsksBeforeReplacingText)
{
    // The pane is empty, so the first paste asks nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("from clipboard\r\nsecond"));
    press(Qt::Key_Delete, Qt::ControlModifier);
    // The CR LF becomes a plain break, the caret goes to the start, and the paste leaves no undo
    // step.
    EXPECT_EQ(pane().text(), "from clipboard\nsecond");
    EXPECT_EQ(pane().textCursor().position(), 0);
    EXPECT_FALSE(pane().document()->isUndoAvailable());

    // Both No and Cancel keep the pane as it was.
    for (const int answer : {kButtonNo, kButtonCancel}) {
        QGuiApplication::clipboard()->setText(QStringLiteral("other"));
        port.expectQuestion("Clear all text and paste new text from clipboard?", answer);
        press(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(pane().text(), "from clipboard\nsecond");
    }
    // Paste & Decrypt decrypts nothing when the paste did not take place: no key window opens.
    port.expectQuestion("Clear all text and paste new text from clipboard?", kButtonNo);
    press(Qt::Key_Space, Qt::ShiftModifier);
    EXPECT_TRUE(keyInputTitles.empty());

    port.expectQuestion("Clear all text and paste new text from clipboard?", kButtonYes);
    press(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(pane().text(), "other");
    EXPECT_TRUE(port.allQuestionsAsked());
}

TEST_F(TextsMode_, NoteAndRecipientInformation)
{
    // F1 shows the note without asking anything.
    press(Qt::Key_F1);
    ASSERT_EQ(port.informationTexts().size(), 1U);
    EXPECT_EQ(port.informationTexts()[0].rfind("NOTE: ", 0), 0U);

    typeText(QStringLiteral("mine"));
    port.expectQuestion("Clear all text and paste information for recipient of encrypted message?", kButtonNo);
    press(Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(pane().text(), "mine");
    port.expectQuestion("Clear all text and paste information for recipient of encrypted message?", kButtonYes);
    press(Qt::Key_I, Qt::ControlModifier);
    EXPECT_TRUE(pane().text().startsWith("The message below was encrypted with ZORV Data Security."));
}

// The commands' keys work from the mode's other controls too, never typing into them.
TEST_F(TextsMode_, CommandKeysWorkFromEveryControlOfTheMode)
{
    typeText(QStringLiteral("abc"));
    panel().fontSizeField()->setFocus();
    // Ctrl+Insert in the font size field still copies the pane's text, and the field keeps its
    // value.
    QTest::keyClick(panel().fontSizeField(), Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "abc");
    EXPECT_EQ(panel().fontSizeField()->text(), "10");

    panel().sendButton()->setFocus();
    // Ctrl+End on the Send button sends once, just as from the pane.
    QTest::keyClick(panel().sendButton(), Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(mail.opened.size(), 1U);
}

} // namespace
} // namespace zorv::test
