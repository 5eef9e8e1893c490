/*
 * Tests for the information window, driven by keystrokes inside the modal session that
 * WindowDriver's onNextModal opens. The fixture points XDG_CONFIG_HOME into a temporary folder, so
 * the start-folder file is written there. It creates two real folders and makes the first one the
 * default before the window is built. Tests check which keys apply, discard or browse for a typed
 * folder, and how that updates the context, the start-folder file and the defaultFolderChanged
 * signal. A stubbed URL opener records the documents opened instead of launching anything.
 */
#include <sys/stat.h>

#include <fstream>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "FileContent.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "WindowDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "operations/ApplicationContext.h"
#include "operations/StartFolder.h"
#include "ui/shell/AboutWindow.h"
#include "ui/shell/Documents.h"
#include "ui/shell/MakerAddress.h"

namespace zorv {
namespace {

using test::onNextModal;
using test::readFile;
using test::ScopedEnvironment;
using test::TemporaryFolder;

class AboutWindowTest : public ::testing::Test {
protected:
    // Members are built in declaration order, so m_folder exists before m_config reads its path.
    // m_port also comes before m_context, which keeps a reference to it.
    AboutWindowTest() : m_config("XDG_CONFIG_HOME", m_folder.path() + "/config")
    {
        // Any unscripted question or message fails the test.
        m_port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
        ::mkdir(first().c_str(), 0700);
        ::mkdir(second().c_str(), 0700);
        // The default folder must be set before the window is constructed, so the field starts out
        // showing the first folder.
        ApplyDefaultFolder(m_context, first());
        m_window = std::make_unique<AboutWindow>(m_context);
        // StartFolderFilePath follows the redirected XDG_CONFIG_HOME, so the file lands under the
        // temporary folder.
        m_window->setStartFolderFile(startFolderFile());
        // The opener records each URL and reports success, so tests can compare the exact file
        // URLs.
        m_window->setUrlOpener([this](const QUrl& url) {
            m_opened.push_back(url);
            return true;
        });
        // Counts each emission of defaultFolderChanged, so tests can tell whether a folder was
        // applied.
        QObject::connect(m_window.get(), &AboutWindow::defaultFolderChanged, [this] { ++m_changes; });
    }

    std::string first() const { return m_folder.path() + "/first"; }
    std::string second() const { return m_folder.path() + "/second"; }
    std::string startFolderFile() const { return StartFolderFilePath(); }
    QLineEdit& field() const { return *m_window->folderField(); }

    // The actions run once showModal has put the window up. Each test's actions end by closing the
    // window with Escape or the close button.
    void session(const std::function<void()>& actions)
    {
        onNextModal([actions](QWidget*) { actions(); });
        m_window->showModal();
    }

    TemporaryFolder m_folder;
    ScopedEnvironment m_config;
    ScriptedInteraction m_port;
    ApplicationContext m_context{m_port};
    std::unique_ptr<AboutWindow> m_window;
    std::vector<QUrl> m_opened;
    int m_changes = 0;
};

TEST_F(AboutWindowTest, ShowsItsTextsTheProgramAndTheDefaultFolder)
{
    session([this] {
        EXPECT_EQ(m_window->windowTitle(), "ZORV Data Security version 50201 - Information");
        EXPECT_FALSE(m_window->locationField()->text().isEmpty());
        EXPECT_TRUE(m_window->locationField()->isReadOnly());
        EXPECT_EQ(field().text().toStdString(), first());
        EXPECT_EQ(m_window->documentButton(0)->text(), "User's manual   [PDF]");
        EXPECT_EQ(m_window->documentButton(4)->text(),
                  "Documentation of the conditional proof of security of the ZORV-KSA3 algorithm   [PDF]");
        EXPECT_TRUE(m_window->webLink()->text().contains(QString::fromLatin1(kMakerWebAddress)));
        EXPECT_EQ(m_window->closeButton()->text(), "Close [Esc]");
        // The description names the start-folder file and a path under the redirected config home.
        EXPECT_TRUE(field().accessibleDescription().contains(QStringLiteral("START-FOLDER.TXT")));
        EXPECT_TRUE(
            field().accessibleDescription().endsWith(QString::fromStdString(m_folder.path() + "/config/zorv-ds.")));
        QTest::keyClick(&field(), Qt::Key_Escape);
    });
    // Escape in the folder field closes the whole window.
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(AboutWindowTest, EnterAppliesAnExistingFolderAndKeepsItInTheFile)
{
    session([this] {
        field().selectAll();
        // The typed folder ends with a slash, and the field afterwards shows it without one.
        // Return applies the folder and leaves the window open.
        QTest::keyClicks(&field(), QString::fromStdString(second() + "/"));
        QTest::keyClick(&field(), Qt::Key_Return);
        EXPECT_TRUE(m_window->isVisible());
        EXPECT_EQ(field().text().toStdString(), second());
        QTest::keyClick(&field(), Qt::Key_Escape);
    });
    EXPECT_EQ(m_context.defaultFolder(), second());
    EXPECT_EQ(m_context.defaultArchiveName(), second() + "/arch1");
    // The file holds the folder followed by CR LF. The default archive name becomes arch1 inside
    // the new folder.
    EXPECT_EQ(readFile(startFolderFile()), second() + "\r\n");
    EXPECT_EQ(m_changes, 1);
}

TEST_F(AboutWindowTest, AMissingFolderIsReportedAndTheFieldPutBack)
{
    session([this] {
        field().selectAll();
        QTest::keyClicks(&field(), QString::fromStdString(first() + "/gone"));
        QTest::keyClick(&field(), Qt::Key_Return);
        // A folder that does not exist is reported, and the field reverts to the folder still in
        // force.
        EXPECT_EQ(field().text().toStdString(), first());
        QTest::keyClick(&field(), Qt::Key_Escape);
    });
    ASSERT_EQ(m_port.messages().size(), 1u);
    EXPECT_EQ(m_port.messages()[0].text, "Folder " + first() + "/gone does not exist");
    EXPECT_EQ(m_port.messages()[0].kind, MessageKind::Error);
    EXPECT_EQ(m_context.defaultFolder(), first());
    // No signal is emitted, because nothing was applied.
    EXPECT_EQ(m_changes, 0);
}

TEST_F(AboutWindowTest, EscapeLeavesATypedFolderUnappliedAndCloseAppliesIt)
{
    session([this] {
        field().selectAll();
        QTest::keyClicks(&field(), QString::fromStdString(second()));
        m_window->closeButton()->setFocus();
        // Escape pressed on the close button closes without applying the typed text, and the
        // start-folder file is not created.
        QTest::keyClick(m_window->closeButton(), Qt::Key_Escape);
    });
    EXPECT_EQ(m_context.defaultFolder(), first());
    EXPECT_FALSE(QFile::exists(QString::fromStdString(startFolderFile())));

    session([this] {
        EXPECT_EQ(field().text().toStdString(), first()); // the unapplied text is gone
        field().selectAll();
        QTest::keyClicks(&field(), QString::fromStdString(second()));
        m_window->closeButton()->setFocus();
        // Space activates the close button, which applies the typed folder before closing.
        QTest::keyClick(m_window->closeButton(), Qt::Key_Space);
    });
    EXPECT_FALSE(m_window->isVisible());
    EXPECT_EQ(m_context.defaultFolder(), second());
    EXPECT_EQ(m_changes, 1);
}

TEST_F(AboutWindowTest, TheFolderBrowserChoosesTheDefaultFolder)
{
    QString askedTitle;
    QString askedStart;
    // The picker stub records the title and start folder it is given, and always returns the
    // second folder.
    m_window->setFolderPicker([&](QWidget*, const QString& title, const QString& start) {
        askedTitle = title;
        askedStart = start;
        return QString::fromStdString(second());
    });
    session([this] {
        QTest::keyClick(&field(), Qt::Key_Insert);
        EXPECT_EQ(field().text().toStdString(), second());
        QTest::keyClick(&field(), Qt::Key_Escape);
    });
    EXPECT_EQ(askedTitle, "Choose default folder...");
    // The picker starts from the folder currently in force. Insert in the field opens it.
    EXPECT_EQ(askedStart.toStdString(), first());
    EXPECT_EQ(m_context.defaultFolder(), second());
}

TEST_F(AboutWindowTest, DocumentButtonsOpenTheRenderedDocuments)
{
    // ZORV_DOC_DIR is the folder of built documents. The trailing slash is needed because file
    // names are appended to it directly.
    m_window->setDocumentFolder(QStringLiteral(ZORV_DOC_DIR "/"));
    session([this] {
        for (std::size_t i = 0; i < kDocumentButtons.size(); ++i) {
            m_window->documentButton(i)->setFocus();
            QTest::keyClick(m_window->documentButton(i), Qt::Key_Space);
        }
        QTest::keyClick(&field(), Qt::Key_Escape);
    });
    // Each document button opens one file URL, in button order.
    ASSERT_EQ(m_opened.size(), kDocumentButtons.size());
    EXPECT_EQ(m_opened[0], QUrl::fromLocalFile(QStringLiteral(ZORV_DOC_DIR "/zorv_ds_instr.pdf")));
    EXPECT_EQ(m_opened[4], QUrl::fromLocalFile(QStringLiteral(ZORV_DOC_DIR "/zorv_proof.pdf")));
    EXPECT_TRUE(m_port.messages().empty());
}

TEST_F(AboutWindowTest, AMissingDocumentIsReported)
{
    // The temporary folder holds no documents, so the click is reported as a missing file and
    // opens nothing.
    m_window->setDocumentFolder(QString::fromStdString(m_folder.path() + "/"));
    session([this] {
        QTest::mouseClick(m_window->documentButton(1), Qt::LeftButton);
        QTest::keyClick(&field(), Qt::Key_Escape);
    });
    EXPECT_TRUE(m_opened.empty());
    ASSERT_EQ(m_port.messages().size(), 1u);
    EXPECT_EQ(m_port.messages()[0].text, "File " + m_folder.path() + "/zorv_ds.pdf does not exist");
}

TEST(Documents, WithoutADocFolderBesideTheProgramTheInstalledOneIsUsed)
{
    // The test program has no doc/ beside it, as an installed zorv-ds in bin/ has none.
    const QString expected = QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/doc/zorv-ds") + "/";
    // With no doc folder beside the program, the fallback is share/doc/zorv-ds one level above the
    // program's folder, cleaned and ending in a slash.
    EXPECT_EQ(documentFolder(), expected);
}

TEST(Documents, TheBuildRendersEveryDocumentToPdf)
{
    // Each listed document must exist in the build's doc folder, be larger than 2000 bytes and
    // start with the PDF header.
    for (const DocumentButton& document : kDocumentButtons) {
        QFile file(QStringLiteral(ZORV_DOC_DIR "/") + QString::fromLatin1(document.fileName));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << document.fileName;
        EXPECT_GT(file.size(), 2000) << document.fileName;
        EXPECT_TRUE(file.read(5).startsWith("%PDF-")) << document.fileName;
    }
}

} // namespace
} // namespace zorv
