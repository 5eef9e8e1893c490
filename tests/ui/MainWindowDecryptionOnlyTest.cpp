/*
 * Checks the main window's decryption-only variant. SetUp switches the window, shows a two-file
 * archive in Decryption mode and chooses a.txt. The tests then check that only the seven
 * decryption buttons remain and that every other command and key is refused while About still
 * works. They also check that confirming Escape closes both the archive and the window.
 */
#include <algorithm>

#include <QPushButton>

#include "MainWindowFixture.h"
#include "ui/main/WipeRoundsBox.h"

namespace zorv::test {
namespace {

// The decrypting program's variant of the main window.
class MainWindowDecryptionOnly : public MainWindowFixture {
protected:
    void SetUp() override
    {
        // Switched before the archive is shown, so the window enters Decryption mode already
        // restricted.
        window->setDecryptionOnly();
        showArchive(ArchiveOpenMode::Decryption, {{kKindTopFile, "/data/a.txt"}, {kKindTopFile, "/data/b.txt"}});
        choose("a.txt");
    }

    // Sorted captions of the buttons visible within the window, so the comparison does not depend
    // on layout order.
    QStringList visibleButtons() const
    {
        QStringList captions;
        for (const QPushButton* button : window->findChildren<QPushButton*>()) {
            if (button->isVisibleTo(window.get()))
                captions << button->text();
        }
        captions.sort();
        return captions;
    }
};

TEST_F(MainWindowDecryptionOnly, ShowsDecryptionModesSevenButtonsAndNothingElse)
{
    EXPECT_EQ(visibleButtons(),
              (QStringList{"Archive info [Ci]", "Close [Esc]", "Decrypt [C Ent]", "Select All [C Spc]", "Select [Spc]",
                           "Unselect All [C Del]", "Unselect [Del]"}));
    EXPECT_FALSE(ui().compress->isVisibleTo(window.get()));
    EXPECT_FALSE(ui().rounds->isVisibleTo(window.get()));

    // The list's keys still work, and the buttons follow them.
    press(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(ui().decrypt->isEnabled());
    EXPECT_EQ(visibleButtons().size(), 7);
}

TEST_F(MainWindowDecryptionOnly, RefusesEveryCommandThatOpensWritesOrMakesSomethingElse)
{
    int selection = 0;
    // AddFiles gets a counting handler, so any path that still reaches this command would raise
    // selection above zero.
    window->commands().add(MainCommand::AddFiles, [&selection] { ++selection; });
    for (const MainCommand command :
         {MainCommand::Encrypt, MainCommand::Wipe, MainCommand::Update, MainCommand::AddFiles, MainCommand::OpenArchive,
          MainCommand::DeleteArchive, MainCommand::GenerateKey, MainCommand::ToggleTexts, MainCommand::Note,
          MainCommand::Overwrite, MainCommand::Remove, MainCommand::ClearAll}) {
        // Every refused command must leave the window in Decryption mode.
        window->runCommand(command);
        EXPECT_EQ(window->mode(), ListMode::Decryption) << static_cast<int>(command);
    }
    // The same through the keys of the desktop program.
    press(Qt::Key_Tab, Qt::ControlModifier);
    press(Qt::Key_Insert, Qt::ControlModifier);
    press(Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(window->mode(), ListMode::Decryption);
    EXPECT_EQ(selection, 0);
    // No message may appear either, so a refusal is silent.
    EXPECT_TRUE(port.messages().empty());
    EXPECT_TRUE(window->isVisible());

    // The about window stays within reach, through its key.
    int about = 0;
    window->commands().add(MainCommand::About, [&about] { ++about; });
    press(Qt::Key_F12);
    EXPECT_EQ(about, 1);
}

TEST_F(MainWindowDecryptionOnly, ClosingTheArchiveClosesTheWindow)
{
    // Cancel keeps both the window and the archive open; only the OK answer below closes them
    // together.
    port.expectQuestion("Open archive /archives/arch1.dat will be closed...", kButtonCancel);
    press(Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(context.openArchive().open);

    port.expectQuestion("Open archive /archives/arch1.dat will be closed...", kButtonOk);
    press(Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(context.openArchive().open);
    EXPECT_TRUE(port.allQuestionsAsked());
}

} // namespace
} // namespace zorv::test
