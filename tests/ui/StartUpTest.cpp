/*
 * Exercises start-up, shutdown and termination-signal handling. The fixture points XDG_CONFIG_HOME
 * at a temporary config folder for each test and writes, with CRLF endings, the start-folder and
 * saved-keys files that StartUp reads. Each test scripts the answer to the saved-keys question,
 * runs StartUp and inspects the shared ApplicationContext or the windows StartUp owns. Two signal
 * tests check that TerminationSignals delivers raised signals to its handler through the Qt event
 * loop, and that the built program, run as a child process, exits by itself with code 128 plus
 * SIGTERM.
 */
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <string>

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "WindowDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "list/SelectionEntry.h"
#include "operations/ApplicationContext.h"
#include "operations/write/SavedKeysAtStartUp.h"
#include "ui/desktop/StartUp.h"
#include "ui/keys/generation/KeyGenerationWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/selection/SelectionWindow.h"
#include "ui/shell/AboutWindow.h"
#include "ui/shell/TerminationSignals.h"

namespace zorv {
namespace {

using test::onNextModal;
using test::ScopedEnvironment;
using test::TemporaryFolder;

// A configuration folder with a start-folder.txt and a saved-keys.txt naming one key file.
class StartUpTest : public ::testing::Test {
protected:
    // m_folder is declared before m_config, so its path exists when the variable is set, and the
    // initializer list runs before the body, so DefaultStartUpFiles() already sees the temporary
    // folder.
    StartUpTest() : m_config("XDG_CONFIG_HOME", m_folder.path() + "/config")
    {
        m_port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
        ::mkdir(documents().c_str(), 0700);
        m_keyFile = m_folder.writeFile("key.txt", "key text");
        m_files = DefaultStartUpFiles();
        // Binary mode keeps the CRLF as written; the later path comparisons show the reader strips
        // it.
        std::ofstream(m_files.startFolder, std::ios::binary) << documents() << "\r\n";
        std::ofstream(m_files.savedKeys, std::ios::binary) << m_keyFile << "\r\n";
    }

    std::string documents() const { return m_folder.path() + "/documents"; }

    TemporaryFolder m_folder;
    ScopedEnvironment m_config;
    ScriptedInteraction m_port;
    ApplicationContext m_context{m_port};
    std::string m_keyFile;
    StartUpFiles m_files;
};

TEST_F(StartUpTest, OffersTheSavedKeysThenSetsTheDefaultFolderAndShowsTheMainWindow)
{
    // The saved-keys path is the XDG_CONFIG_HOME folder plus zorv-ds.
    EXPECT_EQ(m_files.savedKeys, m_folder.path() + "/config/zorv-ds/saved-keys.txt");
    // Ok loads the key file named in saved-keys.txt as the list's head entry.
    m_port.expectQuestion(kSavedKeysQuestion, kButtonOk);
    StartUp startUp(*qApp, m_context, m_files);
    ASSERT_TRUE(startUp.run());

    EXPECT_TRUE(m_port.allQuestionsAsked());
    EXPECT_TRUE(startUp.mainWindow().isVisible());
    ASSERT_NE(m_context.list().head(), nullptr);
    EXPECT_EQ(m_context.list().head()->path(), m_keyFile);
    EXPECT_TRUE(m_context.savedKeysListed());
    EXPECT_EQ(m_context.wipeRounds(), 10);
    EXPECT_EQ(m_context.defaultFolder(), documents());
    EXPECT_EQ(m_context.defaultArchiveName(), documents() + "/arch1");
    EXPECT_EQ(startUp.selectionWindow().location(), documents());
    EXPECT_EQ(QApplication::applicationName(), "zorv-ds");

    // After ShutDown the list and archive name must be empty and both the cipher's P state and the
    // key accumulator zeroed, checked byte by byte.
    ShutDown(m_context);
    EXPECT_TRUE(m_context.list().empty());
    EXPECT_TRUE(m_context.defaultArchiveName().empty());
    const ZorvState cipher = m_context.cipher().State();
    EXPECT_TRUE(std::all_of(cipher.P.begin(), cipher.P.end(), [](std::uint8_t byte) { return byte == 0; }));
    const auto key = m_context.keys().KeyAccumulator();
    EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](std::uint8_t byte) { return byte == 0; }));
}

TEST_F(StartUpTest, TheMainWindowOpensTheSelectionAndAboutWindows)
{
    // Cancel leaves the list empty.
    m_port.expectQuestion(kSavedKeysQuestion, kButtonCancel);
    StartUp startUp(*qApp, m_context, m_files);
    ASSERT_TRUE(startUp.run());
    EXPECT_TRUE(m_context.list().empty());

    QWidget* opened = nullptr;
    // Registered before runCommand, which blocks in the modal loop; the handler records which
    // modal opened and closes it with Escape so the call returns.
    onNextModal([&opened](QWidget* modal) {
        opened = modal;
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    startUp.mainWindow().runCommand(MainCommand::AddFiles);
    EXPECT_EQ(opened, &startUp.selectionWindow());

    onNextModal([&opened](QWidget* modal) {
        opened = modal;
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    startUp.mainWindow().runCommand(MainCommand::About);
    EXPECT_EQ(opened, &startUp.aboutWindow());
    startUp.mainWindow().close();
}

TEST_F(StartUpTest, GenerateKeyRunsTheKeyGenerationModuleAndKeepsNoKeyAfterIt)
{
    m_port.expectQuestion(kSavedKeysQuestion, kButtonCancel);
    StartUp startUp(*qApp, m_context, m_files);
    ASSERT_TRUE(startUp.run());

    QWidget* opened = nullptr;
    // Shift+Return goes to the focused widget, or the window itself when nothing has focus.
    onNextModal([&opened](QWidget* modal) {
        opened = modal;
        // Finish without a key: the constant key is accepted without a question here.
        QTest::keyClick(modal->focusWidget() != nullptr ? modal->focusWidget() : modal, Qt::Key_Return,
                        Qt::ShiftModifier);
    });
    startUp.mainWindow().runCommand(MainCommand::GenerateKey);
    EXPECT_EQ(opened, &startUp.keyGenerationWindow());
    // Nothing is encrypted with keys made only to be saved: none stays in memory.
    const auto key = m_context.keys().KeyAccumulator();
    EXPECT_TRUE(std::all_of(key.begin(), key.end(), [](std::uint8_t byte) { return byte == 0; }));
    const auto vector = m_context.keys().InitializationVector();
    EXPECT_TRUE(std::all_of(vector.begin(), vector.end(), [](std::uint8_t byte) { return byte == 0; }));
    startUp.mainWindow().close();
}

TEST(TerminationSignals, ASignalReachesTheHandlerOnTheEventLoop)
{
    std::vector<int> received;
    {
        // The handler lives only in this block, so it is gone before received is compared.
        TerminationSignals forwarding([&received](int signalNumber) { received.push_back(signalNumber); });
        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_EQ(::raise(SIGHUP), 0);
        const QDeadlineTimer deadline(5000);
        // Delivery goes through the event loop, so events are pumped until both signals arrive or
        // five seconds pass; arrival order must match raise order.
        while (received.size() < 2 && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    EXPECT_EQ(received, (std::vector<int>{SIGTERM, SIGHUP}));
}

// Whether the process has a handler for the signal (its SigCgt mask in /proc).
bool catchesSignal(qint64 pid, int signalNumber)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        // SigCgt is a hexadecimal mask where bit n-1 stands for signal n: for SIGTERM (15) the
        // mask is shifted by 14 and the low bit tested. stoull skips the tab after the prefix; a
        // missing process or line gives false.
        if (line.rfind("SigCgt:", 0) == 0)
            return ((std::stoull(line.substr(7), nullptr, 16) >> (signalNumber - 1)) & 1u) != 0;
    }
    return false;
}

TEST(TerminationSignals, TheProgramEndsThroughItsWipesWhileAQuestionIsOpen)
{
    TemporaryFolder folder;
    const std::string keyFile = folder.writeFile("key.txt", "key");
    ::mkdir(folder.file("zorv-ds").c_str(), 0700);
    // Placing saved-keys.txt under zorv-ds in the future XDG_CONFIG_HOME makes the child ask about
    // the saved key.
    folder.writeFile("zorv-ds/saved-keys.txt", keyFile + "\r\n");

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folder.path()));
    // The offscreen platform lets the child run without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZORV_PROGRAM), {});
    ASSERT_TRUE(program.waitForStarted());
    const QDeadlineTimer deadline(20000);
    // Polls every 20 ms until the child has installed its SIGTERM handler, so the signal below
    // reaches that handler and not the default action.
    while (!catchesSignal(program.processId(), SIGTERM) && !deadline.hasExpired())
        QThread::msleep(20);
    ASSERT_TRUE(catchesSignal(program.processId(), SIGTERM));

    // Whether it is still starting or already asks about the saved key, it must not return
    // to that work once its state is wiped: it ends at once, by itself.
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    // A normal exit with 128 plus the signal number shows the program ended through its own
    // handler rather than being killed by the signal.
    EXPECT_EQ(program.exitCode(), 128 + SIGTERM);
}

} // namespace
} // namespace zorv
