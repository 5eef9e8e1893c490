// Every window under a pseudo-translation made from the build's own translation template:
// each source text becomes «text» lengthened by a third, built into a .qm with lrelease and
// loaded the way the program loads a translation at start. A visible text without the marks
// escaped translation; a control narrower than its translated text clips it.

#include <functional>
#include <memory>
#include <string>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <gtest/gtest.h>

#include "TemporaryFolder.h"
#include "WindowDriver.h"
#include "archive/ArchiveInformation.h"
#include "interaction/ScriptedInteraction.h"
#include "keys/generation/KeyModule.h"
#include "list/EntryList.h"
#include "list/SelectionEntry.h"
#include "operations/ApplicationContext.h"
#include "ui/InformationWindow.h"
#include "ui/MessageBoxWindow.h"
#include "ui/ProgressWindow.h"
#include "ui/archive/ArchiveInformationWindow.h"
#include "ui/archive/DecryptLocationWindow.h"
#include "ui/archive/SaveArchiveWindow.h"
#include "ui/archive/reading/ArchiveFileDialog.h"
#include "ui/desktop/DesktopCommands.h"
#include "ui/keys/KeyFileDialog.h"
#include "ui/keys/KeyInputWindow.h"
#include "ui/keys/KeyZoomWindow.h"
#include "ui/keys/generation/KeyGenerationWindow.h"
#include "ui/main/MainWindow.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/selection/SelectionWindow.h"
#include "ui/shell/AboutWindow.h"
#include "ui/shell/ShellTexts.h"
#include "ui/shell/Translations.h"
#include "ui/texts/TextFileDialog.h"

namespace zorv {
namespace {

using test::onNextModal;
using test::TemporaryFolder;

// The pseudo language: the marks show that a text went through translation, the padding that
// the control leaves room for a language a third longer than English.
QString pseudo(const QString& english)
{
    // The padding is a third of the length rounded up: "Size" has 4 characters, (4 + 2) / 3 = 2,
    // so it becomes «Sizeöö». An empty text gets no padding and becomes «».
    return QStringLiteral("«") + english + QString((english.size() + 2) / 3, u'ö') + QStringLiteral("»");
}

// One message of the template: its context and its English source.
struct Message {
    // The text of the last <name> element read before this message's <source>.
    QString context;
    QString source;
};

// Reads the translation template as XML and pairs each <source> with the most recent <name>. It
// returns an empty list when the file cannot be opened, and pseudoTranslationFolder treats an
// empty list as failure.
QList<Message> templateMessages(const QString& templatePath)
{
    QList<Message> messages;
    QFile in(templatePath);
    if (!in.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader reader(&in);
    QString context;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement())
            continue;
        if (reader.name() == u"name")
            context = reader.readElementText();
        else if (reader.name() == u"source")
            messages.append({context, reader.readElementText()});
    }
    // A partly read list is thrown away on a parse error, so a broken template is never mistaken
    // for a complete one.
    return reader.hasError() ? QList<Message>() : messages;
}

// Writes a .ts file for lrelease that gives every source its pseudo() translation. A new <context>
// element opens only when the context changes, so messages must arrive grouped by context, as
// templateMessages reads them.
bool writePseudo(const QList<Message>& messages, const QString& translationPath)
{
    QFile out(translationPath);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    QXmlStreamWriter writer(&out);
    writer.writeStartDocument();
    writer.writeDTD(QStringLiteral("<!DOCTYPE TS>"));
    writer.writeStartElement(QStringLiteral("TS"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("2.1"));
    // de_DE matches the file name zorv-ds_de and the German locale that installPseudoTranslation
    // asks for.
    writer.writeAttribute(QStringLiteral("language"), QStringLiteral("de_DE"));
    writer.writeAttribute(QStringLiteral("sourcelanguage"), QStringLiteral("en"));
    QString context;
    for (const Message& message : messages) {
        if (message.context != context) {
            // The first context has nothing open to close.
            if (!context.isEmpty())
                writer.writeEndElement();
            context = message.context;
            writer.writeStartElement(QStringLiteral("context"));
            writer.writeTextElement(QStringLiteral("name"), context);
        }
        writer.writeStartElement(QStringLiteral("message"));
        writer.writeTextElement(QStringLiteral("source"), message.source);
        writer.writeTextElement(QStringLiteral("translation"), pseudo(message.source));
        writer.writeEndElement();
    }
    // writeEndDocument closes every element still open: the last context and TS.
    writer.writeEndDocument();
    return true;
}

// The folder holding zorv-ds_de.qm, made once per test program; empty when it could not be made.
const QString& pseudoTranslationFolder()
{
    // Both statics last until the program ends, so the .qm file stays on disk for every test. The
    // lambda runs once, so lrelease runs at most once, and a failure is remembered as the empty
    // string.
    static TemporaryFolder folder;
    static const QString made = [] {
        const QList<Message> messages = templateMessages(QStringLiteral(ZORV_TRANSLATION_TEMPLATE));
        const QString ts = QString::fromStdString(folder.file("zorv-ds_de.ts"));
        const QString qm = QString::fromStdString(folder.file("zorv-ds_de.qm"));
        if (messages.isEmpty() || !writePseudo(messages, ts))
            return QString();
        QProcess lrelease;
        // ZORV_LRELEASE and ZORV_TRANSLATION_TEMPLATE come from the build. lrelease reads the .ts
        // and writes the .qm named after -qm.
        lrelease.start(QStringLiteral(ZORV_LRELEASE), {QStringLiteral("-silent"), ts, QStringLiteral("-qm"), qm});
        // A run that times out after 60 s, exits non-zero or leaves no .qm file all count as
        // failure.
        if (!lrelease.waitForFinished(60000) || lrelease.exitCode() != 0 || !QFile::exists(qm))
            return QString();
        return QString::fromStdString(folder.path());
    }();
    return made;
}

void installPseudoTranslation()
{
    // Computed once for the whole test program, so later fixtures reuse the translators already
    // installed on qApp.
    static const bool installed = [] {
        const QString& folder = pseudoTranslationFolder();
        // The German locale is what makes installTranslations pick the _de file. An empty folder
        // means the file was never made, and installation is not tried.
        return !folder.isEmpty() && installTranslations(*qApp, QLocale(QLocale::German, QLocale::Germany), {folder});
    }();
    // A failed ASSERT only leaves this function; the test is marked failed, but the fixture
    // constructor continues.
    ASSERT_TRUE(installed) << "the pseudo-translation could not be made from " << ZORV_TRANSLATION_TEMPLATE;
}

// Room a tab or a column title needs beside its text (both edges together).
constexpr int kTextMargins = 8;

bool hasWords(const QString& text)
{
    // Texts with no letter, such as "42 %", "..." or an empty string, have nothing to translate
    // and are never reported.
    for (const QChar c : text) {
        if (c.isLetter())
            return true;
    }
    return false;
}

// What the windows show as it is: paths and addresses.
bool isData(const QString& text)
{
    // Matches texts that start with "/", "http:", "https:" or "<a href".
    static const QRegularExpression data(QStringLiteral("^(/|https?:|<a href)"));
    return data.match(text).hasMatch();
}

// What the engine builds and the windows show in its English: the key's status line and bit
// count, and the initialization vector's time.
bool fromEngine(const QString& text)
{
    // Only the first two alternatives are anchored at the start. "(256 bits)" must be the whole
    // text, while "Key 3" and "[Time: " need only begin it.
    static const QRegularExpression engine(QStringLiteral("^(Key [0-9]+|\\([0-9]+ bits\\)$|\\[Time: )"));
    return engine.match(text).hasMatch();
}

// Collects every visible text that escaped translation and every control that clips its text.
class TextAudit {
public:
    // A control whose text is a value shown as it is (a file system's name, say).
    void showsValue(const QWidget* control) { m_values.insert(control); }

    // Findings from every call pile up in m_findings. The name becomes their prefix. The window
    // itself is checked only for its title; its children go through checkControl.
    void check(QWidget& window, const QString& name)
    {
        m_window = name;
        text(window, QStringLiteral("title"), window.windowTitle());
        // findChildren searches all descendants. isVisibleTo leaves out controls on hidden tab
        // pages or in panels hidden by the current mode, which is why a window is checked once per
        // mode.
        for (QWidget* control : window.findChildren<QWidget*>()) {
            if (control->isVisibleTo(&window) && !m_values.contains(control))
                checkControl(*control);
        }
    }

    const QStringList& findings() const { return m_findings; }

private:
    // Every control is checked for its tooltip and accessible description. A control then matches
    // at most one of the typed branches, and each branch measures fit in its own way.
    void checkControl(QWidget& control)
    {
        text(control, QStringLiteral("hint"), control.toolTip());
        text(control, QStringLiteral("help"), control.accessibleDescription());
        if (auto* button = qobject_cast<QAbstractButton*>(&control)) {
            text(control, QStringLiteral("caption"), button->text());
            // A button clips when it is narrower than the width its size hint asks for.
            fits(control, button->text(), button->width() >= button->sizeHint().width());
        } else if (auto* label = qobject_cast<QLabel*>(&control)) {
            text(control, QStringLiteral("label"), label->text());
            // A wrapping label can grow downward, so its height is compared with the height its
            // text needs at its current width. For example, 20 px available against 40 px needed
            // is a clip.
            fits(control, label->text(),
                 label->wordWrap() ? label->height() >= label->heightForWidth(label->width())
                                   : label->width() >= label->sizeHint().width());
        } else if (auto* frame = qobject_cast<QGroupBox*>(&control)) {
            text(control, QStringLiteral("frame"), frame->title());
            // Group boxes are measured against minimumSizeHint, not sizeHint.
            fits(control, frame->title(), frame->width() >= frame->minimumSizeHint().width());
        } else if (auto* tabs = qobject_cast<QTabBar*>(&control)) {
            for (int i = 0; i < tabs->count(); ++i) {
                text(control, QStringLiteral("tab"), tabs->tabText(i));
                // Each tab is measured on its own rectangle, not the bar's width.
                fits(control, tabs->tabText(i),
                     tabs->tabRect(i).width() >=
                         tabs->fontMetrics().horizontalAdvance(tabs->tabText(i)) + kTextMargins);
            }
        } else if (auto* list = qobject_cast<QComboBox*>(&control)) {
            // Every choice is checked for translation, but only the choice on display can be
            // measured.
            for (int i = 0; i < list->count(); ++i)
                text(control, QStringLiteral("choice"), list->itemText(i));
            // An editable box shows what was typed, so its width says nothing about translated
            // text.
            if (!list->isEditable())
                fits(control, list->currentText(), list->width() >= list->sizeHint().width());
        } else if (auto* header = qobject_cast<QHeaderView*>(&control)) {
            for (int i = 0; i < header->count(); ++i) {
                // Titles come from the model by section, so each column title is checked and
                // measured separately.
                const QString title = header->model()->headerData(i, header->orientation()).toString();
                text(control, QStringLiteral("column"), title);
                fits(control, title,
                     header->sectionSize(i) >= header->fontMetrics().horizontalAdvance(title) + kTextMargins);
            }
        } else if (auto* field = qobject_cast<QLineEdit*>(&control)) {
            // A line edit's content is input, so only its placeholder is checked.
            text(control, QStringLiteral("placeholder"), field->placeholderText());
        }
    }

    void text(const QWidget& control, const QString& what, const QString& shown)
    {
        // A text passes if it contains the opening mark anywhere, so a text built partly from
        // translated pieces is not reported.
        if (!hasWords(shown) || shown.contains(u'«') || isData(shown) || fromEngine(shown))
            return;
        // A finding reads, for example: about: caption of QPushButton is not translated: "OK".
        m_findings << QStringLiteral("%1: %2 of %3 is not translated: \"%4\"")
                          .arg(m_window, what, QString::fromLatin1(control.metaObject()->className()), shown);
    }

    void fits(const QWidget& control, const QString& shown, bool fitting)
    {
        // An empty text cannot clip, whatever the measure says.
        if (!fitting && !shown.isEmpty())
            m_findings << QStringLiteral("%1: %2 clips \"%3\"")
                              .arg(m_window, QString::fromLatin1(control.metaObject()->className()), shown);
    }

    QString m_window;
    QStringList m_findings;
    // Controls are matched by address, so they must be registered with showsValue before check
    // runs.
    QSet<const QWidget*> m_values;
};

std::string report(const QStringList& findings)
{
    // One finding per line in the gtest failure message.
    return findings.join(u'\n').toStdString();
}

class TranslatedWindows : public ::testing::Test {
protected:
    // m_port is declared before m_context, so it exists when m_context is built from it. The
    // translation is installed before any window is made, so windows built in the test pick up the
    // pseudo texts.
    TranslatedWindows() : m_context(m_port)
    {
        installPseudoTranslation();
        m_port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
        // Default folder and archive name point into the temporary folder, so windows never
        // suggest a real location.
        m_context.setDefaultFolder(m_folder.path());
        m_context.defaultArchiveName() = m_folder.file("arch1");
    }

    // Runs a modal window and checks it from inside its loop, then closes it.
    void checkModal(const QString& name, const std::function<void()>& run)
    {
        // The action is registered before run(), because run() blocks in the modal loop and the
        // action fires from inside it. processEvents lets layouts settle before anything is
        // measured.
        onNextModal([this, name](QWidget* modal) {
            QApplication::processEvents();
            m_audit.check(*modal, name);
            if (modal->isVisible())
                modal->close();
            // A message that cannot be dismissed is answered with its first button.
            for (QPushButton* offered : modal->findChildren<QPushButton*>()) {
                // Visible push buttons are clicked in order until the window closes. Once it is
                // hidden, the remaining buttons are left alone.
                if (modal->isVisible() && offered->isVisible())
                    offered->click();
            }
        });
        run();
    }

    // Declared first so it is destroyed last, after the context that uses its paths.
    TemporaryFolder m_folder;
    ScriptedInteraction m_port;
    ApplicationContext m_context;
    TextAudit m_audit;
};

TEST(TranslationLoading, LoadsTheTranslationOfTheLocalesLanguageFromTheFirstFolderThatHasIt)
{
    // This test uses the pseudo-translation folder without the fixture.
    const QString& folder = pseudoTranslationFolder();
    ASSERT_FALSE(folder.isEmpty()) << "lrelease could not build the pseudo-translation";
    // There is no French or English file in the folder, so nothing is loaded.
    EXPECT_FALSE(installTranslations(*qApp, QLocale(QLocale::French, QLocale::France), {folder}));
    EXPECT_FALSE(installTranslations(*qApp, QLocale(QLocale::English, QLocale::UnitedStates), {folder}));
    // The failed loads must leave "Size" untranslated.
    EXPECT_EQ(QCoreApplication::translate("MainWindow", "Size"), QStringLiteral("Size"));
    // Austrian German falls back to the German file; a folder without it is passed over.
    EXPECT_TRUE(installTranslations(*qApp, QLocale(QLocale::German, QLocale::Austria),
                                    {QString::fromStdString(TemporaryFolder().path()), folder}));
    // Expected result: «Sizeöö».
    EXPECT_EQ(QCoreApplication::translate("MainWindow", "Size"), pseudo(QStringLiteral("Size")));
}

TEST_F(TranslatedWindows, MainWindowInEveryMode)
{
    MainWindow window(m_context);
    InstallDesktopCommands(window, m_context);
    window.setWindowTitle(mainWindowTitle());
    window.show();
    QApplication::processEvents();
    m_audit.check(window, QStringLiteral("main window, files"));
    // One entry is added to the list, and an open archive is set up, before the archive modes are
    // shown.
    m_context.list().ChainAppend(kKindTopFolder, m_folder.file("folder"), 0, 0, 1, kScanSettled);
    OpenArchiveState& archive = m_context.openArchive();
    archive.name = m_folder.file("arch1.dat");
    archive.open = true;
    for (const auto& [mode, name] : {std::pair{ArchiveOpenMode::Decryption, "main window, decryption"},
                                     std::pair{ArchiveOpenMode::Update, "main window, update"}}) {
        archive.mode = mode;
        // showOpenArchive reads the name, open flag and mode just set, so the mode must be set
        // before each call.
        window.showOpenArchive();
        QApplication::processEvents();
        m_audit.check(window, QString::fromLatin1(name));
    }
    // The window returns to files mode before the texts control is clicked, and is checked again.
    window.resetToFilesMode();
    window.controls().texts->click();
    QApplication::processEvents();
    m_audit.check(window, QStringLiteral("main window, texts"));
    EXPECT_TRUE(m_audit.findings().isEmpty()) << report(m_audit.findings());
}

TEST_F(TranslatedWindows, SelectionAndAboutWindows)
{
    SelectionWindow selection(m_context);
    // The location shown is the temporary folder's path, which counts as data rather than text.
    selection.setLocation(m_folder.path());
    checkModal(QStringLiteral("selection"), [&] { selection.showModal(); });
    AboutWindow about(m_context);
    checkModal(QStringLiteral("about"), [&] { about.showModal(); });
    EXPECT_TRUE(m_audit.findings().isEmpty()) << report(m_audit.findings());
}

TEST_F(TranslatedWindows, KeyWindows)
{
    KeyInputWindow input(m_context);
    input.setArchiveMark(true);
    // The same window is run in three settings, since each setting can show different controls.
    checkModal(QStringLiteral("key input, opening"), [&] { input.collectKeys(); });
    input.setVerification(true);
    checkModal(QStringLiteral("key input, verification"), [&] { input.collectKeys(); });
    input.setVerification(false);
    checkModal(QStringLiteral("key input"), [&] { input.collectKeys(); });

    KeyZoomWindow zoom;
    checkModal(QStringLiteral("key zoom"), [&] { zoom.showKey("abcdefgh", false); });

    KeyGenerationWindow generation(m_context);
    checkModal(QStringLiteral("key generation"), [&] { generation.run(KeyPurpose::KeysOnly); });
    // A second run with its own action, so the save tab can be measured.
    onNextModal([this](QWidget* modal) {
        auto* tabs = modal->findChild<QTabWidget*>();
        // A failed ASSERT leaves only this lambda; onNextModal then reports the open window and
        // hides it.
        ASSERT_NE(tabs, nullptr);
        // The save tab opens once a key exists; its layout is checked without one.
        tabs->setTabEnabled(1, true);
        tabs->setCurrentIndex(1);
        QApplication::processEvents();
        m_audit.check(*modal, QStringLiteral("key generation, save key"));
        modal->close();
    });
    generation.run(KeyPurpose::KeysOnly);
    EXPECT_TRUE(m_audit.findings().isEmpty()) << report(m_audit.findings());
}

TEST_F(TranslatedWindows, ArchiveWindows)
{
    SaveArchiveWindow save(m_context);
    save.setPurpose(SaveArchiveWindow::Purpose::Encrypt);
    // These two controls show values read from the file system, so they are left out of the audit.
    m_audit.showsValue(save.fileSystemValue());
    m_audit.showsValue(save.freeSpaceValue());
    checkModal(QStringLiteral("save archive"), [&] { save.showModal(); });

    DecryptLocationWindow location(m_port);
    checkModal(QStringLiteral("decryption location"), [&] { location.showModal(); });

    ArchiveInformationWindow information(m_port);
    OpenArchiveState archive;
    archive.name = m_folder.file("A.DAT");
    // Three volumes and compression give the information window more rows to measure.
    archive.volumeCount = 3;
    archive.compressed = true;
    checkModal(QStringLiteral("archive information"), [&] { information.showModal(archive, false, true); });
    EXPECT_TRUE(m_audit.findings().isEmpty()) << report(m_audit.findings());
}

TEST_F(TranslatedWindows, MessageInformationAndProgressWindows)
{
    // The message itself comes from the engine; the window's own words are checked.
    MessageBoxWindow box;
    checkModal(QStringLiteral("message"), [&] {
        // The message is already pseudo-translated, so only the window's own title and button
        // captions can be reported. The three calls between them offer every button flag used
        // here.
        box.ask(pseudo(QStringLiteral("A question")), kButtonYes | kButtonNo | kButtonCancel, MessageKind::Question);
    });
    checkModal(QStringLiteral("message"), [&] {
        box.ask(pseudo(QStringLiteral("An error")), kButtonRetry | kButtonIgnore | kButtonBreak, MessageKind::Error);
    });
    checkModal(QStringLiteral("message"), [&] {
        box.ask(pseudo(QStringLiteral("Caution")), kButtonYesToAll | kButtonNoToAll | kButtonContinue | kButtonHelp,
                MessageKind::Caution);
    });
    InformationWindow information;
    checkModal(QStringLiteral("information"), [&] { information.showText(pseudo(QStringLiteral("A note"))); });

    // The progress window is not modal, so it is shown with start() and checked directly instead
    // of through checkModal.
    ProgressWindow progress;
    progress.setHeadline(pseudo(QStringLiteral("Encryption")));
    progress.start();
    QApplication::processEvents();
    m_audit.check(progress, QStringLiteral("progress"));
    progress.finish();
    EXPECT_TRUE(m_audit.findings().isEmpty()) << report(m_audit.findings());
}

// The program's own file dialogs: their titles and name filters (Qt translates the rest).
TEST_F(TranslatedWindows, FileDialogs)
{
    const QString folder = QString::fromStdString(m_folder.path());
    // Registers the check before each call, because every choose function blocks in its dialog's
    // loop. Failures are reported on the spot, not through m_audit.
    const auto dialog = [](const QString& name) {
        onNextModal([name](QWidget* modal) {
            auto* files = qobject_cast<QFileDialog*>(modal);
            // Any other kind of modal window fails here; the window is then left open and hidden
            // by onNextModal.
            ASSERT_NE(files, nullptr) << name.toStdString();
            if (!files->windowTitle().contains(u'«'))
                ADD_FAILURE() << name.toStdString() << ": title not translated: " << files->windowTitle().toStdString();
            for (const QString& filter : files->nameFilters()) {
                if (!filter.contains(u'«'))
                    ADD_FAILURE() << name.toStdString() << ": filter not translated: " << filter.toStdString();
            }
            // Rejecting ends the dialog's loop, so the choose call returns and the next dialog can
            // be checked.
            files->reject();
        });
    };
    dialog(QStringLiteral("open archive"));
    chooseArchiveToOpen(nullptr, folder, QStringLiteral("arch1"));
    dialog(QStringLiteral("open key file"));
    chooseKeyFileToOpen(nullptr, folder, QString());
    dialog(QStringLiteral("save key file"));
    chooseKeyFileToSave(nullptr, folder, QStringLiteral("key.txt"));
    dialog(QStringLiteral("open text file"));
    chooseTextFile(nullptr, TextFileDialogKind::Open, folder, QString());
    dialog(QStringLiteral("save text file"));
    chooseTextFile(nullptr, TextFileDialogKind::Save, folder, QStringLiteral("note.txt"));
}

} // namespace
} // namespace zorv
