/*
 * Exercises the texts mode's Load (Ctrl+O) and Save (Ctrl+S) against real files in the fixture's
 * temporary folder. The fixture's file chooser records each dialog's kind, folder and proposed
 * name in dialogs and returns chosenFile, so a test sets chosenFile before the key press, and
 * resetting it makes the dialog act as cancelled. Questions the program will ask are scripted on
 * port with expectQuestion before the key press that raises them. Errors are read back afterwards
 * from port.messages().
 */
#include <fstream>

#include <sys/stat.h>

#include "FileContent.h"
#include "TextsModeFixture.h"

namespace zorv::test {
namespace {

class TextsFiles : public TextsModeFixture {
protected:
    // With textFilter on, a name without an extension is saved with ".txt" (reply becomes
    // reply.txt), and a name already ending in .TXT keeps it. With textFilter off, the name is
    // used exactly as given.
    void choose(const std::string& path, bool textFilter = true)
    {
        // The chooser returns this same choice for every later dialog until choose is called again
        // or chosenFile is reset.
        chosenFile = ChosenTextFile{QString::fromStdString(path), textFilter};
    }
};

// On disk lines end with CR LF; the pane shows plain line breaks.
TEST_F(TextsFiles, LoadAndSaveKeepCrLfOnDisk)
{
    // The Open dialog must be offered this folder, as checked below.
    context.setDefaultFolder(folder.path());
    // Three CR LF breaks on disk must show as three plain line breaks in the pane.
    const std::string loaded = folder.writeFile("letter.txt", "Dear Ann,\r\nsee you\r\n\r\nBob");
    choose(loaded);
    // The pane is still empty, so no clear question comes before loading; an unscripted question
    // would fail the test through port.onUnexpected.
    press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(pane().text(), "Dear Ann,\nsee you\n\nBob");
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_EQ(dialogs[0].kind, TextFileDialogKind::Open);
    EXPECT_EQ(dialogs[0].folder, QString::fromStdString(folder.path()));

    pane().moveCursor(QTextCursor::End);
    // typeText turns "\n" into a Return press, so the pane gains a plain break that Save must
    // still write as CR LF.
    typeText(QStringLiteral("\nP.S. unix line"));
    choose(folder.file("reply"));
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile(folder.file("reply.txt")), "Dear Ann,\r\nsee you\r\n\r\nBob\r\nP.S. unix line");
    // Neither the load nor the save may produce any message.
    EXPECT_TRUE(port.messages().empty());
}

// A fresh name is proposed until a save succeeds; then the same name comes back, and an
// existing file is replaced only after Yes.
TEST_F(TextsFiles, SaveProposesAFreeNameAndAsksBeforeReplacing)
{
    // text1.txt exists as a file and text2.txt as a folder; both names count as taken, so the
    // first free proposal is text3.
    context.setDefaultFolder(folder.path());
    folder.writeFile("text1.txt", "older");
    std::filesystem::create_directory(folder.file("text2.txt"));
    typeText(QStringLiteral("new"));

    // With no choice the save does nothing beyond recording its dialog.
    chosenFile.reset(); // the dialog is cancelled
    press(Qt::Key_S, Qt::ControlModifier);
    ASSERT_EQ(dialogs.size(), 1U);
    EXPECT_EQ(dialogs[0].kind, TextFileDialogKind::Save);
    EXPECT_EQ(dialogs[0].proposed, "text3");

    const std::string existing = folder.file("text1.txt");
    // The answers run No, Cancel, then Yes. Only the last replaces the file, and since no save had
    // succeeded before that dialog opened, its proposal is still text3.
    for (const int answer : {kButtonNo, kButtonCancel, kButtonYes}) {
        choose(existing);
        port.expectQuestion("File " + existing + " already exists. Replace it with new file?", answer);
        press(Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(readFile(existing), answer == kButtonYes ? "new" : "older");
    }
    EXPECT_TRUE(port.allQuestionsAsked());
    EXPECT_EQ(dialogs.back().proposed, "text3");

    chosenFile.reset();
    press(Qt::Key_S, Qt::ControlModifier);
    // After a successful save, the proposal is the saved name with its extension.
    EXPECT_EQ(dialogs.back().proposed, "text1.txt"); // the name of the last save

    // Clearing the pane forgets it again.
    port.expectQuestion("Clear all text?", kButtonYes);
    // Yes to the clear question empties the pane and drops the remembered name.
    press(Qt::Key_Escape);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(dialogs.back().proposed, "text3");
}

TEST_F(TextsFiles, ExtensionFollowsTheChosenFilter)
{
    // No replace question follows, because neither target exists yet.
    typeText(QStringLiteral("x"));
    choose(folder.file("plain"), false);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile(folder.file("plain")), "x");
    choose(folder.file("UPPER.TXT"));
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile(folder.file("UPPER.TXT")), "x");
    EXPECT_FALSE(std::filesystem::exists(folder.file("UPPER.TXT.txt")));
}

// A read-only file is made writable before it is replaced.
TEST_F(TextsFiles, ReplacesAReadOnlyFile)
{
    const std::string locked = folder.writeFile("locked.txt", "old");
    // Mode 0444 leaves the file readable only, so the save must first make it writable.
    ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
    typeText(QStringLiteral("new"));
    choose(locked);
    port.expectQuestion("File " + locked + " already exists. Replace it with new file?", kButtonYes);
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(readFile(locked), "new");
}

TEST_F(TextsFiles, FailuresAreReportedAndThePaneStays)
{
    // With text in the pane, Load asks before clearing it.
    typeText(QStringLiteral("keep me"));

    // Cancel stops before any dialog opens.
    port.expectQuestion("All text will be cleared and new text from file will be loaded", kButtonCancel);
    press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(dialogs.empty());

    const std::string missing = folder.file("missing.txt");
    choose(missing);
    // Ok goes on, but the chosen file does not exist, so the read fails and the pane keeps its
    // text.
    port.expectQuestion("All text will be cleared and new text from file will be loaded", kButtonOk);
    press(Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(pane().text(), "keep me");

    // The parent folders do not exist, so the write fails; no replace question comes, because the
    // file is not there.
    const std::string unwritable = folder.file("no/such/folder/out.txt");
    choose(unwritable);
    press(Qt::Key_S, Qt::ControlModifier);

    // port.messages() also holds the questions, so only the Error kind is kept.
    std::vector<std::string> errors;
    for (const ScriptedInteraction::Message& message : port.messages()) {
        if (message.kind == MessageKind::Error)
            errors.push_back(message.text);
    }
    // The errors come in the order of the two failed actions, each naming its full path.
    EXPECT_EQ(errors, (std::vector<std::string>{"No access in reading text from file " + missing,
                                                "No access in writing text to file " + unwritable}));
    EXPECT_TRUE(port.allQuestionsAsked());
}

} // namespace
} // namespace zorv::test
