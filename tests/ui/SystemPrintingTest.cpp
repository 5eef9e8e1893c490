// The key template printed the way a person prints it: from the key generation module's
// "Save key" tab, through Qt's print support, to a queue of a real print server (the test's
// own), whose PDF output is read back and measured.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTest>
#include <QTransform>

#include <gtest/gtest.h>

#include "PrivatePrintServer.h"
#include "ScopedEnvironment.h"
#include "TemporaryFolder.h"
#include "WindowDriver.h"
#include "interaction/ScriptedInteraction.h"
#include "operations/ApplicationContext.h"
#include "ui/keys/TemplatePrinting.h"
#include "ui/keys/generation/KeyGenerationTab.h"
#include "ui/keys/generation/KeyGenerationWindow.h"
#include "ui/keys/generation/SaveKeyTab.h"

namespace zorv {
namespace {

using test::onNextModal;
using test::PrivatePrintServer;
using test::ScopedEnvironment;
using test::TemporaryFolder;

constexpr int kSaveTab = 1;
constexpr int kDotsPerInch = 100;
constexpr double kMmPerDot = 25.4 / kDotsPerInch;
// A drawn line may land this far from its place: the rounding to printer pixels, to the
// raster's pixels, and the width of a line.
constexpr double kToleranceMm = 0.6;

std::string keyOfLength(std::size_t length)
{
    const std::string alphabet = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789#%&*+=?@";
    std::string key;
    for (std::size_t i = 0; i < length; ++i)
        key += alphabet[(i * 7) % alphabet.size()];
    return key;
}

// A line of the template in millimetres from the page's top left corner.
struct Segment {
    double x1, y1, x2, y2;
};

// Where the boxes belong, written out from the layout rules: 15 mm margins, groups of four
// cells 8 mm wide and 12 mm high, 5 mm between groups and between rows, 5 groups a row
// upright and 7 across.
std::vector<Segment> expectedLines(std::size_t keyLength, bool horizontal)
{
    std::vector<Segment> lines;
    const std::size_t perRow = horizontal ? 7 : 5;
    for (std::size_t group = 0; group * 4 < keyLength; ++group) {
        const double left = 15.0 + 37.0 * static_cast<double>(group % perRow);
        const double top = 15.0 + 17.0 * static_cast<double>(group / perRow);
        const double cells = static_cast<double>(std::min<std::size_t>(4, keyLength - group * 4));
        const double right = left + 8.0 * cells;
        lines.push_back({left, top, right, top});
        lines.push_back({left, top + 12.0, right, top + 12.0});
        for (double cell = 0; cell <= cells; ++cell)
            lines.push_back({left + 8.0 * cell, top, left + 8.0 * cell, top + 12.0});
    }
    return lines;
}

double distanceMm(const Segment& line, double x, double y)
{
    const double dx = line.x2 - line.x1;
    const double dy = line.y2 - line.y1;
    const double lengthSquared = dx * dx + dy * dy;
    const double t =
        lengthSquared == 0 ? 0 : std::clamp(((x - line.x1) * dx + (y - line.y1) * dy) / lengthSquared, 0.0, 1.0);
    return std::hypot(x - (line.x1 + t * dx), y - (line.y1 + t * dy));
}

std::string runTool(const QString& program, const QStringList& arguments)
{
    QProcess tool;
    tool.start(QStandardPaths::findExecutable(program), arguments);
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) {
        tool.kill();
        ADD_FAILURE() << program.toStdString() << " failed on " << arguments.join(' ').toStdString()
                      << " (package poppler-utils): " << tool.readAllStandardError().toStdString();
        return {};
    }
    return tool.readAllStandardOutput().toStdString();
}

// The page as a person holding it sees it, one grey pixel per 0.254 mm.
QImage rasterise(const std::string& pdf, const TemporaryFolder& folder)
{
    const std::string prefix = folder.file("page");
    runTool("pdftoppm", {"-r", QString::number(kDotsPerInch), "-gray", "-aaVector", "no", "-thinlinemode", "solid",
                         "-singlefile", QString::fromStdString(pdf), QString::fromStdString(prefix)});
    return QImage(QString::fromStdString(prefix + ".pgm")).convertToFormat(QImage::Format_Grayscale8);
}

bool dark(const QImage& page, int x, int y)
{
    return x >= 0 && y >= 0 && x < page.width() && y < page.height() && page.constScanLine(y)[x] < 128;
}

// Every drawn pixel belongs to a line of the template, and every line of the template is drawn.
void expectBoxesAtTheirPlaces(const QImage& page, std::size_t keyLength, bool horizontal)
{
    const std::vector<Segment> lines = expectedLines(keyLength, horizontal);
    int strays = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (!dark(page, x, y))
                continue;
            const double xMm = (x + 0.5) * kMmPerDot;
            const double yMm = (y + 0.5) * kMmPerDot;
            const bool onALine = std::any_of(lines.begin(), lines.end(), [&](const Segment& line) {
                return distanceMm(line, xMm, yMm) <= kToleranceMm;
            });
            if (!onALine && ++strays <= 5)
                ADD_FAILURE() << "a mark off the template at " << xMm << " mm, " << yMm << " mm";
        }
    }
    EXPECT_EQ(strays, 0);

    const int reach = static_cast<int>(std::ceil(kToleranceMm / kMmPerDot));
    for (const Segment& line : lines) {
        const double length = std::hypot(line.x2 - line.x1, line.y2 - line.y1);
        for (double along = 0; along <= length; along += 0.5) {
            const double t = length == 0 ? 0 : along / length;
            const int x = static_cast<int>((line.x1 + t * (line.x2 - line.x1)) / kMmPerDot);
            const int y = static_cast<int>((line.y1 + t * (line.y2 - line.y1)) / kMmPerDot);
            bool drawn = false;
            for (int dy = -reach; dy <= reach && !drawn; ++dy)
                for (int dx = -reach; dx <= reach && !drawn; ++dx)
                    drawn = dark(page, x + dx, y + dy);
            if (!drawn) {
                ADD_FAILURE() << "the line from (" << line.x1 << ", " << line.y1 << ") to (" << line.x2 << ", "
                              << line.y2 << ") mm is missing near " << x * kMmPerDot << " mm, " << y * kMmPerDot
                              << " mm";
                break;
            }
        }
    }
}

// The printed page: A4 in the orientation asked for, the template's boxes where the layout
// puts them, and not one character (of the key or anything else).
void expectTemplatePage(const std::string& pdf, std::size_t keyLength, bool horizontal, const TemporaryFolder& folder)
{
    SCOPED_TRACE(pdf);
    EXPECT_EQ(QString::fromStdString(runTool("pdftotext", {QString::fromStdString(pdf), "-"})).trimmed(), QString());
    QImage page = rasterise(pdf, folder);
    ASSERT_FALSE(page.isNull());
    // A sheet printed across may come out upright with the page turned onto it a quarter
    // counter-clockwise, as the queue's PPD says ("LandscapeOrientation: Plus90"); turned back,
    // it reads as printed.
    if (horizontal && page.height() > page.width())
        page = page.transformed(QTransform().rotate(90));
    EXPECT_NEAR(page.width() * kMmPerDot, horizontal ? 297 : 210, 1.0);
    EXPECT_NEAR(page.height() * kMmPerDot, horizontal ? 210 : 297, 1.0);
    expectBoxesAtTheirPlaces(page, keyLength, horizontal);
}

// The messages that report a problem; taking a key is reported too, as information.
std::vector<std::string> problems(const ScriptedInteraction& port)
{
    std::vector<std::string> texts;
    for (const auto& message : port.messages())
        if (message.kind != MessageKind::Information)
            texts.push_back(message.text);
    return texts;
}

class SystemPrinting : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::string reason = m_server.start();
        if (!reason.empty())
            GTEST_SKIP() << "no print server of the test's own could run: " << reason;
        m_port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
    }

    // Opens the key generation module (a fresh one, whose printer field is still empty) and
    // runs the test's actions inside its modal loop; they close it.
    void session(const std::function<void(KeyGenerationWindow&)>& actions)
    {
        KeyGenerationWindow window(m_context, nullptr, m_clock);
        onNextModal([&window, &actions](QWidget*) { actions(window); });
        window.run(KeyPurpose::KeysOnly);
    }

    static void press(KeyGenerationWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = window.focusWidget() != nullptr ? window.focusWidget() : &window;
        QTest::keyClick(target, key, modifiers);
    }

    // Types the key once and takes it; the module moves to the "Save key" tab.
    static void typeKey(KeyGenerationWindow& window, const std::string& key)
    {
        if (key.empty()) {
            window.tabs()->setCurrentIndex(kSaveTab);
            return;
        }
        if (window.generationTab()->enterTwice->isChecked())
            window.generationTab()->enterTwice->click();
        press(window, Qt::Key_Space, Qt::ControlModifier);
        QTest::keyClicks(window.keyField(), QString::fromStdString(key));
        press(window, Qt::Key_Return);
        ASSERT_EQ(window.tabs()->currentIndex(), kSaveTab);
    }

    TemporaryFolder m_folder;
    PrivatePrintServer m_server;
    ScopedEnvironment m_config{"XDG_CONFIG_HOME", m_folder.path()};
    ScriptedInteraction m_port;
    ApplicationContext m_context{m_port};
    KeyModule::ClockSource m_clock = [] { return ClockReading{1000, LocalDateTime{2026, 3, 5, 9, 4, 7, 0, 4}}; };
};

TEST_F(SystemPrinting, TheTemplateReachesTheQueueWithItsBoxesAtTheirMillimetrePositions)
{
    ASSERT_TRUE(m_server.addPdfQueue("paper"));
    ASSERT_TRUE(m_server.setDefaultQueue("paper"));
    for (const std::size_t length : {std::size_t{0}, std::size_t{26}, std::size_t{155}}) {
        SCOPED_TRACE("key of " + std::to_string(length) + " characters");
        const std::string key = keyOfLength(length);
        session([&key](KeyGenerationWindow& window) {
            typeKey(window, key);
            SaveKeyTab& saving = *window.saveTab();
            EXPECT_TRUE(saving.printerName->text().isEmpty());
            saving.vertical->click();
            EXPECT_EQ(saving.printerName->text().toStdString(), "paper"); // the print service's default queue
            press(window, Qt::Key_Space, Qt::ShiftModifier);
            saving.horizontal->click();
            press(window, Qt::Key_Space, Qt::ShiftModifier);
            press(window, Qt::Key_Escape);
        });
        const std::vector<std::string> pdfs = m_server.waitForPdfs("paper");
        ASSERT_EQ(pdfs.size(), 2u);
        expectTemplatePage(pdfs[0], length, false, m_folder);
        expectTemplatePage(pdfs[1], length, true, m_folder);
    }
    EXPECT_EQ(problems(m_port), std::vector<std::string>{});
}

TEST_F(SystemPrinting, ThePrinterFieldNamesTheSystemsQueueAndTheDialogChoosesAnother)
{
    ASSERT_TRUE(m_server.addPdfQueue("first"));
    ASSERT_TRUE(m_server.addPdfQueue("second"));
    // Without a default queue the field names the first one.
    session([](KeyGenerationWindow& window) {
        typeKey(window, "");
        press(window, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(window.saveTab()->printerName->text().toStdString(), "first");
        press(window, Qt::Key_Escape);
    });

    ASSERT_TRUE(m_server.setDefaultQueue("second"));
    QStringList listed;
    session([&listed](KeyGenerationWindow& window) {
        typeKey(window, keyOfLength(26));
        SaveKeyTab& saving = *window.saveTab();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        saving.printerName->setFocus(); // the field fills when the person comes to it
        EXPECT_EQ(saving.printerName->text().toStdString(), "second");
        saving.horizontal->click();
        // Pressed again, "Printer [Cp]" opens the print dialog with the system's queues.
        onNextModal([&listed](QWidget* dialog) {
            auto* printers = dialog->findChild<QComboBox*>("printers");
            ASSERT_NE(printers, nullptr);
            for (int i = 0; i < printers->count(); ++i)
                listed << printers->itemText(i);
            printers->setCurrentIndex(printers->findText("first"));
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        press(window, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(saving.printerName->text().toStdString(), "first");
        EXPECT_TRUE(saving.horizontal->isChecked()); // the buttons follow the printer's orientation
        press(window, Qt::Key_Space, Qt::ShiftModifier);
        press(window, Qt::Key_Escape);
    });
    EXPECT_TRUE(listed.contains("first") && listed.contains("second")) << listed.join(", ").toStdString();
    const std::vector<std::string> pdfs = m_server.waitForPdfs("first");
    ASSERT_EQ(pdfs.size(), 1u);
    expectTemplatePage(pdfs[0], 26, true, m_folder);
    EXPECT_TRUE(m_server.waitForPdfs("second").empty());
    EXPECT_EQ(problems(m_port), std::vector<std::string>{});
}

TEST_F(SystemPrinting, AQueueThatRefusesTheJobIsReportedNotTakenForPrinted)
{
    ASSERT_TRUE(m_server.addPdfQueue("closed"));
    ASSERT_TRUE(m_server.setDefaultQueue("closed"));
    session([this](KeyGenerationWindow& window) {
        typeKey(window, keyOfLength(8));
        press(window, Qt::Key_P, Qt::ControlModifier);
        EXPECT_EQ(window.saveTab()->printerName->text().toStdString(), "closed");
        ASSERT_TRUE(m_server.rejectJobs("closed"));
        press(window, Qt::Key_Space, Qt::ShiftModifier);
        press(window, Qt::Key_Escape);
    });
    EXPECT_EQ(problems(m_port), std::vector<std::string>{kPrinterAccessFailed});
    EXPECT_EQ(m_port.messages().back().kind, MessageKind::Error);
    EXPECT_TRUE(m_server.waitForPdfs("closed").empty());
}

} // namespace
} // namespace zorv
