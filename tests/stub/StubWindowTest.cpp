/*
 * Drives the stub's windows against a real archive. The fixture builds a compressed, keyed,
 * multi-volume archive with the command-line tool. Each test starts stub::StubWindows on it and
 * answers the modal windows through onNextModal handlers, registered before the step that opens
 * them. It then checks the messages, the extracted files or the key state held in the shared
 * ApplicationContext. A separate test gives stub::HasDisplay a made-up environment to decide
 * whether a window can be shown at all.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

#include "FileContent.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "WindowDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "operations/ApplicationContext.h"
#include "stub/StubDisplay.h"
#include "stub/StubWindow.h"
#include "ui/archive/DecryptLocationWindow.h"
#include "ui/keys/KeyInputWindow.h"
#include "ui/main/MainWindow.h"

namespace zorv::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kKey = "Heron at the weir 7";
// The text the last message must have after a decryption that met no problem.
constexpr const char* kClean = "MAC: OK - Decryption finished successfully";

// Every file below root with its content, by its path below root.
std::map<std::string, std::string> filesBelow(const fs::path& root)
{
    // Only regular files are collected, so folders, including empty ones, have to be checked
    // separately.
    std::map<std::string, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), root).string()] = readFile(entry.path());
    }
    return files;
}

// A self-decrypting archive of three volumes, compressed, made by the command-line tool with
// the built stub in front: what a person double-clicks. The windows open it as the stub opens
// its own file.
class StubWindow : public ::testing::Test {
protected:
    // context is built from port, which is declared before it and so constructed first; any
    // unexpected interaction fails the test.
    StubWindow() : context(port)
    {
        port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
        // The fixed seed gives the same 1,200,000 bytes on every run. Random bytes barely
        // compress, so with -v 900KB the archive needs a second volume, while the 50,000 sevens
        // compress well and the empty file gives a zero-length entry.
        std::mt19937 noise(7);
        std::string random(1'200'000, '\0');
        for (char& byte : random)
            byte = static_cast<char>(noise());
        writeFile(folder.file("src/docs/random.bin"), random);
        writeFile(folder.file("src/docs/deeper/numbers.txt"), std::string(50'000, '7') + "\r\n");
        writeFile(folder.file("src/docs/empty.txt"), "");
        writeFile(folder.file("keys"), std::string(kKey) + "\n");
        // The key reaches the tool through file descriptor 3, redirected from the keys file, where
        // its newline ends the line. -c asks for compression and --stub puts the built stub in
        // front.
        const std::string command = std::string("'") + ZORV_CLI + "' create -q -c -v 900KB --stub '" + ZORV_STUB +
                                    "' --key-fd 3 '" + archive + "' '" + folder.file("src/docs") + "' 3< '" +
                                    folder.file("keys") + "'";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        // The second volume is looked for at the archive path with "2" appended.
        EXPECT_TRUE(fs::exists(archive + "2")) << "expected more than one volume";
    }

    QTreeView& list() const { return *windows.mainWindow().controls().list; }

    TemporaryFolder folder;
    // Points XDG_CONFIG_HOME into the temporary folder for the fixture's life, so settings the
    // windows write stay there.
    ScopedEnvironment configHome{"XDG_CONFIG_HOME", folder.file("config")};
    const std::string archive = folder.file("arch1.exe");
    ScriptedInteraction port;
    ApplicationContext context;
    // Declared last, so it is built after context and archive, both of which it takes.
    stub::StubWindows windows{context, archive};
};

TEST_F(StubWindow, KeyTypedThenSelectAllDecryptsEveryFileToAChosenFolder)
{
    ASSERT_TRUE(windows.start());
    EXPECT_EQ(windows.mainWindow().windowTitle().toStdString(),
              "arch1.exe - ZORV Data Security [https://zorv.example.org]");
    // Registered before openArchive because opening shows the key window modally.
    onNextModal([](QWidget* modal) {
        auto* keyWindow = qobject_cast<KeyInputWindow*>(modal);
        ASSERT_NE(keyWindow, nullptr) << modal->windowTitle().toStdString();
        // The archive cannot be updated from the program that carries it.
        EXPECT_FALSE(keyWindow->openForUpdateButton()->isVisible());
        QTest::keyClicks(keyWindow->keyField(), QString::fromLatin1(kKey));
        QTest::keyClick(keyWindow->keyField(), Qt::Key_Return);
    });
    ASSERT_TRUE(windows.openArchive());
    MainWindow& window = windows.mainWindow();
    ASSERT_EQ(window.mode(), ListMode::Decryption);
    EXPECT_TRUE(window.isVisible());

    // Ctrl+Space chooses every line of the list; the decrypt control is expected to be enabled
    // once lines are chosen.
    QTest::keyClick(&list(), Qt::Key_Space, Qt::ControlModifier);
    ASSERT_TRUE(window.controls().decrypt->isEnabled());
    const std::string out = folder.file("out");
    onNextModal([&out](QWidget* modal) {
        auto* location = qobject_cast<DecryptLocationWindow*>(modal);
        ASSERT_NE(location, nullptr) << modal->windowTitle().toStdString();
        location->folderField()->setFocus();
        // Ctrl+A selects the field's current text, so the typed path replaces it instead of being
        // added to it.
        QTest::keyClick(location->folderField(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(location->folderField(), QString::fromStdString(out));
        QTest::keyClick(location->folderField(), Qt::Key_Return);
    });
    // Ctrl+Return on the list starts decryption, which shows the location window the handler above
    // answers.
    QTest::keyClick(&list(), Qt::Key_Return, Qt::ControlModifier);

    ASSERT_FALSE(port.messages().empty());
    EXPECT_EQ(port.messages().back().text, kClean);
    // The archive was made from src/docs, so its files land under out/docs. Comparing names and
    // contents covers the compressed, random and empty files.
    EXPECT_EQ(filesBelow(out + "/docs"), filesBelow(folder.file("src/docs")));
    EXPECT_TRUE(fs::is_directory(out + "/docs/deeper"));
    // With its archive closed after a clean run, the program has nothing left to show.
    EXPECT_FALSE(window.isVisible());
}

TEST_F(StubWindow, CancelledKeysLeaveNothingOpen)
{
    ASSERT_TRUE(windows.start());
    onNextModal([](QWidget* modal) {
        auto* keyWindow = qobject_cast<KeyInputWindow*>(modal);
        ASSERT_NE(keyWindow, nullptr);
        QTest::keyClicks(keyWindow->keyField(), QStringLiteral("half a key"));
        // Escape cancels the key window with half a key typed.
        QTest::keyClick(keyWindow->keyField(), Qt::Key_Escape);
    });
    EXPECT_FALSE(windows.openArchive());
    EXPECT_FALSE(context.openArchive().open);
    // The half-typed key must leave the first two entries of the key accumulator zero.
    EXPECT_EQ(context.keys().KeyAccumulator()[0] | context.keys().KeyAccumulator()[1], 0);
}

struct DisplayCase {
    std::map<std::string, std::string> environment;
    bool expected;
};

TEST(StubDisplay, AWindowNeedsADisplayServerOrAChosenPlatform)
{
    // Only a non-empty DISPLAY or WAYLAND_DISPLAY, or a chosen QT_QPA_PLATFORM, counts. Empty
    // values and a terminal session over SSH do not.
    const DisplayCase cases[] = {
        {{}, false},
        {{{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}}, false},
        {{{"DISPLAY", ":0"}}, true},
        {{{"WAYLAND_DISPLAY", "wayland-0"}}, true},
        {{{"QT_QPA_PLATFORM", "offscreen"}}, true},
        {{{"TERM", "xterm"}, {"SSH_CONNECTION", "10.0.0.2 5022 10.0.0.1 22"}}, false},
    };
    for (const DisplayCase& c : cases) {
        // HasDisplay reads variables through the lookup it is given; a name missing from the case
        // reads as an empty string.
        const bool found = stub::HasDisplay([&c](const char* name) {
            const auto value = c.environment.find(name);
            return value == c.environment.end() ? std::string() : value->second;
        });
        EXPECT_EQ(found, c.expected) << (c.environment.empty() ? "(nothing set)" : c.environment.begin()->first);
    }
}

} // namespace
} // namespace zorv::test
