#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include "FileContent.h"
#include "ListDriving.h"
#include "ModalScript.h"
#include "TemporaryFolder.h"
#include "keys/KeySet.h"
#include "keys/files/KeyFileFormat.h"
#include "list/SelectionAdd.h"
#include "operations/ApplicationContext.h"
#include "ui/ProgressWindow.h"
#include "ui/QtInteraction.h"
#include "ui/archive/ArchiveInformationWindow.h"
#include "ui/archive/SaveArchiveWindow.h"
#include "ui/desktop/DesktopCommands.h"
#include "ui/keys/KeyInputWindow.h"
#include "ui/keys/KeyWindows.h"
#include "ui/main/MainWindow.h"
#include "ui/selection/SelectionWindow.h"

namespace zorv::test {

inline constexpr const char* kKeyText = "river7stone2lamp";

// The build made the decrypting stub (a sanitizer build does not).
inline bool hasStub()
{
    return std::string_view(ZORV_STUB_FILE).size() > 0;
}

struct CliRun {
    int status = -1;
    std::string output;
};

// The command-line tool built beside the program, run as a script runs it.
inline CliRun runCli(const QStringList& arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(ZORV_CLI), arguments);
    process.closeWriteChannel();
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll().toStdString()};
}

// Bytes that do not compress, so that the size of an archive is known in advance.
inline std::string noise(std::size_t size, unsigned seed)
{
    std::mt19937 generator(seed);
    std::string bytes(size, '\0');
    for (char& byte : bytes)
        byte = static_cast<char>(generator());
    return bytes;
}

// The main window of the program on a context with the desktop's own port, so that every
// question, the progress window and every other window are the real ones. The key
// generation module is replaced by a stand-in that accepts kKeyText, and the selection
// window is connected as start-up connects it.
class WriteFlowFixture : public ::testing::Test {
protected:
    WriteFlowFixture() : context(port)
    {
        context.setDefaultFolder(folder.path());
        if (hasStub())
            context.setStub(StubSource{ZORV_STUB_FILE, 0, {}});
        window = std::make_unique<MainWindow>(context);
        commands = InstallDesktopCommands(*window, context);
        selection = new SelectionWindow(context, window.get());
        selection->setLocation(folder.path());
        window->commands().add(MainCommand::AddFiles, [this] { selection->showModal(); });
        QObject::connect(selection, &SelectionWindow::listChanged, window.get(), &MainWindow::refreshList);
        commands.keys->setKeyGenerationRunner([this](QWidget*, KeyPurpose purpose) {
            ++keyGenerations;
            KeySet& keys = context.keys();
            keys.beginKeyEntry();
            keys.setKeyText(kKeyText);
            keys.acceptInputKeys();
            keys.endKeyEntry(KeyWindow::GenerationModule);
            keys.makeVectorSilent();
            return KeyGenerationOutcome{true, purpose};
        });
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }

    ~WriteFlowFixture() override { script.expectDone(); }

    const MainWindowControls& ui() const { return window->controls(); }
    QTreeView& list() const { return *ui().list; }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&list(), key, modifiers);
    }

    // Creates the file (and the folders on its way).
    std::string makeFile(const std::string& name, const std::string& content) const
    {
        return folder.writeFile(name, content);
    }
    // Puts names of the temporary folder on the list, as the selection window does.
    void add(const std::vector<AddLine>& lines)
    {
        ASSERT_EQ(AddLines(context.list(), port, folder.path(), lines).outcome, AddOutcome::Completed);
        window->refreshList();
    }

    // A key file holding kKeyText, for the command-line tool.
    std::string keyFile() const
    {
        KeyBlock block{};
        EXPECT_TRUE(buildKeyBlock(kKeyText, block));
        return folder.writeFile("key.txt", std::string(block.data(), block.size()));
    }
    CliRun cli(const QString& command, const std::string& archive, QStringList more = {}) const
    {
        QStringList arguments{command, QString::fromStdString(archive), QStringLiteral("-k"),
                              QString::fromStdString(keyFile())};
        return runCli(arguments + more);
    }

    QStringList names() const { return shownNames(list()); }
    void choose(const QString& name) { chooseLine(list(), name); }

    // The steps of the key input window asking for the keys again: the keys typed and Enter.
    void expectKeyVerification(const std::string& typed)
    {
        script.window<KeyInputWindow>("key verification", [typed](KeyInputWindow& keys) {
            EXPECT_EQ(keys.windowTitle(), " Key verification");
            EXPECT_TRUE(keys.verificationLabel()->isVisible());
            EXPECT_EQ(keys.verificationLabel()->text(), "Re-input the key for verification or press Cancel");
            QTest::keyClicks(keys.keyField(), QString::fromStdString(typed));
            QTest::keyClick(keys.keyField(), Qt::Key_Return);
        });
    }
    // The save-archive window: act fills it, then Ctrl+Enter.
    void expectSaveWindow(std::function<void(SaveArchiveWindow&)> act)
    {
        script.window<SaveArchiveWindow>("save archive", [act = std::move(act)](SaveArchiveWindow& save) {
            act(save);
            QTest::keyClick(save.focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        });
    }
    // The archive information window after writing: check looks at it, then Escape.
    void expectInformation(std::function<void(ArchiveInformationWindow&)> check = {})
    {
        script.window<ArchiveInformationWindow>("archive information",
                                                [check = std::move(check)](ArchiveInformationWindow& information) {
                                                    if (check)
                                                        check(information);
                                                    QTest::keyClick(information.closeButton(), Qt::Key_Escape);
                                                });
    }

    // Does act once the progress window shows and its headline starts with headline.
    void whenProgressShows(const QString& headline, std::function<void()> act)
    {
        auto* poll = new QTimer(window.get());
        QObject::connect(poll, &QTimer::timeout, poll, [this, poll, headline, act = std::move(act)] {
            ProgressWindow& progress = port.progressWindow();
            if (!progress.isVisible() || !progress.headlineLabel()->text().startsWith(headline))
                return;
            poll->stop();
            act();
        });
        poll->start(0);
    }
    // Presses "Cancel [Esc]" of the progress window once its headline reads headline.
    void breakWhenProgressShows(const QString& headline)
    {
        whenProgressShows(headline,
                          [this] { QTest::mouseClick(port.progressWindow().cancelButton(), Qt::LeftButton); });
    }

    TemporaryFolder folder;
    QtInteraction port;
    ApplicationContext context;
    ModalScript script;
    std::unique_ptr<MainWindow> window;
    DesktopCommands commands; // the window's families, its children
    SelectionWindow* selection = nullptr;
    int keyGenerations = 0;
};

inline void typeInto(QLineEdit& field, const QString& text)
{
    field.setFocus();
    field.selectAll();
    QTest::keyClicks(&field, text);
}

} // namespace zorv::test
