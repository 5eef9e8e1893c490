#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QUrl>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "WindowDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "keys/KeySet.h"
#include "keys/files/KeyFileFormat.h"
#include "operations/ApplicationContext.h"
#include "ui/desktop/DesktopCommands.h"
#include "ui/keys/KeyInputWindow.h"
#include "ui/keys/KeyWindows.h"
#include "ui/main/MainWindow.h"
#include "ui/texts/TextPane.h"
#include "ui/texts/TextsMode.h"
#include "ui/texts/TextsPanel.h"

QT_BEGIN_NAMESPACE
// Failures show texts, not their UTF-16 code units.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

namespace zorv::test {

// Catches what the program hands to the mail program.
class MailCatcher : public QObject {
    Q_OBJECT

public:
    std::vector<QUrl> opened;

public slots:
    void open(const QUrl& url) { opened.push_back(url); }
};

// The main window shown in texts mode, on a scripted port. The key generation module is a
// stand-in that folds a known key into the key set (no key: the module is cancelled); the
// file dialogs answer from the test; "mailto:" is caught.
class TextsModeFixture : public ::testing::Test {
protected:
    TextsModeFixture() : context(port)
    {
        port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
        window = std::make_unique<MainWindow>(context);
        commands = InstallDesktopCommands(*window, context);
        commands.keys->setKeyGenerationRunner([this](QWidget*, KeyPurpose purpose) { return generate(purpose); });
        commands.texts->setFileChooser(
            [this](QWidget*, TextFileDialogKind kind, const QString& folder, const QString& proposed) {
                dialogs.push_back({kind, folder, proposed});
                return chosenFile;
            });
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->runCommand(MainCommand::ToggleTexts);
        QDesktopServices::setUrlHandler(QStringLiteral("mailto"), &mail, "open");
        QGuiApplication::clipboard()->clear();
    }
    ~TextsModeFixture() override { QDesktopServices::unsetUrlHandler(QStringLiteral("mailto")); }

    TextPane& pane() const { return *window->controls().textsPanel->pane(); }
    TextsPanel& panel() const { return *window->controls().textsPanel; }
    KeyInputWindow& keyInput() const { return commands.keys->keyInput(); }
    KeySet& keys() { return context.keys(); }

    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&pane(), key, modifiers);
    }
    void typeText(const QString& text)
    {
        for (const QChar character : text) {
            if (character == QLatin1Char('\n'))
                press(Qt::Key_Return);
            else
                QTest::keyClicks(&pane(), QString(character));
        }
    }

    // The key input window that opens next: the key typed and accepted, or the window
    // cancelled (no key). Nothing of a key may stay outside the accumulator once it closed.
    void answerKeyInput(std::optional<std::string> key)
    {
        onNextModal([this, key](QWidget* modal) {
            EXPECT_EQ(modal, &keyInput());
            keyInputTitles.push_back(modal->windowTitle());
            if (key) {
                QTest::keyClicks(keyInput().keyField(), QString::fromStdString(*key));
                QTest::keyClick(keyInput().keyField(), Qt::Key_Return);
            } else {
                QTest::keyClick(keyInput().keyField(), Qt::Key_Escape);
            }
            expectKeyTracesCleared();
        });
    }

    void expectKeyTracesCleared()
    {
        EXPECT_TRUE(keys().KeyText().empty());
        EXPECT_TRUE(keys().workBuffer().isZero());
        const ZorvState state = context.cipher().State();
        std::array<std::uint8_t, 256> identity{};
        std::iota(identity.begin(), identity.end(), 0);
        EXPECT_EQ(state.P, identity);
        EXPECT_EQ(state.s, 0);
        EXPECT_EQ(state.n, 0);
    }

    // When a command has ended no key of it is left in the key set.
    void expectNoKeysLeft()
    {
        const auto zero = [](auto bytes) {
            return std::all_of(bytes.begin(), bytes.end(), [](auto b) { return b == 0; });
        };
        EXPECT_TRUE(zero(keys().KeyAccumulator()));
        EXPECT_TRUE(zero(keys().InitializationVector()));
    }

    std::string writeKeyFile(const std::string& name, const std::string& keyText)
    {
        KeyBlock block{};
        EXPECT_TRUE(buildKeyBlock(keyText, block));
        return folder.writeFile(name, std::string(block.data(), block.size()));
    }

    // Runs zorv-cli with the arguments; its standard output, or nothing when it failed.
    static std::optional<QByteArray> runCli(const QStringList& arguments)
    {
        QProcess cli;
        cli.start(QStringLiteral(ZORV_CLI), arguments);
        if (!cli.waitForFinished(30000) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
            ADD_FAILURE() << "zorv-cli " << arguments.join(QLatin1Char(' ')).toStdString() << ": "
                          << cli.readAllStandardError().toStdString();
            return std::nullopt;
        }
        return cli.readAllStandardOutput();
    }

    struct Dialog {
        TextFileDialogKind kind;
        QString folder;
        QString proposed;
    };

    TemporaryFolder folder;
    ScriptedInteraction port;
    ApplicationContext context;
    std::unique_ptr<MainWindow> window;
    DesktopCommands commands; // the window's families, its children
    MailCatcher mail;
    std::optional<std::string> generatedKey = "generated key 1";
    std::vector<KeyPurpose> generatedFor;
    std::optional<ClockReading> fixedClock; // the module's vectors made at one moment
    std::optional<ChosenTextFile> chosenFile;
    std::vector<Dialog> dialogs;
    std::vector<QString> keyInputTitles;

private:
    KeyGenerationOutcome generate(KeyPurpose purpose)
    {
        generatedFor.push_back(purpose);
        KeySet& set = keys();
        set.beginKeyEntry();
        if (fixedClock)
            set.makeVector(*fixedClock);
        else
            set.makeVector();
        if (generatedKey) {
            set.setKeyText(*generatedKey);
            set.FoldKey();
            set.setKeysAccepted(true);
        }
        set.endKeyEntry(KeyWindow::GenerationModule);
        return {generatedKey.has_value(), purpose};
    }
};

} // namespace zorv::test
