/*
 * Checks how key templates lay out cells of the key in groups of up to four, in rows. Printed
 * templates go to a real PDF page, and their pixel positions are converted back to millimetres and
 * compared with the fixed margins, box sizes and gaps. The same grouping is checked with small
 * custom metrics and in the zoom window. Template printing on a system without printers falls back
 * to writing a PDF file chosen by the user.
 */
#include <cmath>
#include <map>
#include <vector>

#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <gtest/gtest.h>

#include "PrintServerAddress.h"
#include "TemporaryFolder.h"
#include "interaction/ScriptedInteraction.h"
#include "ui/keys/KeyTemplatePrinter.h"
#include "ui/keys/KeyZoomWindow.h"
#include "ui/keys/TemplatePrinting.h"

namespace zorv {
namespace {

using test::TemporaryFolder;

// Groups per row, row by row.
std::vector<int> groupsPerRow(const std::vector<KeyGroupBox>& boxes)
{
    // Grows the list whenever a box names a higher row, so a row without boxes would count zero;
    // rows 0, 0, 1 give {2, 1}.
    std::vector<int> rows;
    for (const KeyGroupBox& box : boxes) {
        if (static_cast<int>(rows.size()) <= box.row)
            rows.resize(static_cast<std::size_t>(box.row) + 1);
        ++rows[static_cast<std::size_t>(box.row)];
    }
    return rows;
}

struct TemplateCase {
    std::size_t keyLength;
    bool horizontal;
    // Expected group counts, row by row.
    std::vector<int> rows;
};

class KeyTemplate : public ::testing::TestWithParam<TemplateCase> {};

// The template is printed on a real PDF page; its boxes sit where the millimetre rules put
// them: 15 mm margins, boxes 12 mm high of 8 mm cells, 5 mm between groups and between rows.
TEST_P(KeyTemplate, PrintsTheBoxesAtTheirMillimetrePositions)
{
    const TemplateCase& c = GetParam();
    TemporaryFolder folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString pdf = QString::fromStdString(folder.file("template.pdf"));
    printer.setOutputFileName(pdf);
    ASSERT_TRUE(printKeyTemplate(printer, c.keyLength, c.horizontal));
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    EXPECT_EQ(printer.pageLayout().orientation(), c.horizontal ? QPageLayout::Landscape : QPageLayout::Portrait);

    const std::vector<KeyGroupBox> groups = layoutKeyGroups(c.keyLength, templateMetrics(c.horizontal));
    EXPECT_EQ(groupsPerRow(groups), c.rows);
    const std::vector<TemplateBox> boxes = templateBoxes(printer, c.keyLength, c.horizontal);
    ASSERT_EQ(boxes.size(), groups.size());
    // Printer resolution is in dots per inch, and one inch is 25.4 mm.
    const double pixelsPerMm = printer.resolution() / 25.4;
    const auto mm = [pixelsPerMm](int pixels) { return pixels / pixelsPerMm; };
    std::size_t left = c.keyLength;
    int column = 0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // The column restarts at 0 whenever the row changes and otherwise advances by one.
        column = (i > 0 && groups[i].row != groups[i - 1].row) ? 0 : (i == 0 ? 0 : column + 1);
        // Groups take four cells until the last, which takes the rest: 26 cells give six groups of
        // 4 and one of 2.
        const int cells = static_cast<int>(std::min<std::size_t>(4, left));
        left -= static_cast<std::size_t>(cells);
        const QRect& outline = boxes[i].outline;
        // Each column step is 37 mm, four 8 mm cells plus a 5 mm gap; each row step is 17 mm, a 12
        // mm box plus a 5 mm gap.
        EXPECT_NEAR(mm(outline.left()), 15 + column * 37, 0.1) << "box " << i;
        EXPECT_NEAR(mm(outline.top()), 15 + groups[i].row * 17, 0.1) << "box " << i;
        EXPECT_NEAR(mm(outline.bottom() - outline.top()), 12, 0.1);
        ASSERT_EQ(boxes[i].cellRights.size(), static_cast<std::size_t>(cells));
        for (int cell = 0; cell < cells; ++cell)
            EXPECT_NEAR(mm(boxes[i].cellRights[static_cast<std::size_t>(cell)]), 15 + column * 37 + 8 * (cell + 1),
                        0.1);
    }
}

// 26 cells make seven groups, 5 and 2 per row on a portrait page or 7 in one row on a landscape
// page. 155 cells make 39 groups: eight portrait rows (7×5 + 4) or six landscape rows (5×7 + 4).
INSTANTIATE_TEST_SUITE_P(Lengths, KeyTemplate,
                         ::testing::Values(TemplateCase{0, false, {}}, TemplateCase{0, true, {}},
                                           TemplateCase{26, false, {5, 2}}, TemplateCase{26, true, {7}},
                                           TemplateCase{155, false, {5, 5, 5, 5, 5, 5, 5, 4}},
                                           TemplateCase{155, true, {7, 7, 7, 7, 7, 4}}));

TEST(KeyGridLayout, AGroupThatDoesNotFitStartsTheNextRow)
{
    // Room for two groups of 4 cells of 10 within the limit, though three are allowed.
    const KeyGridMetrics metrics{0, 0, 10, 20, 5, 3, 95, 3};
    const std::vector<KeyGroupBox> boxes = layoutKeyGroups(13, metrics);
    EXPECT_EQ(groupsPerRow(boxes), (std::vector<int>{2, 2}));
    EXPECT_EQ(boxes[2].left, 0);
    EXPECT_EQ(boxes[2].top, 23);
    EXPECT_EQ(boxes[3].cells, 1);
    EXPECT_EQ(keyGridBottom(boxes, metrics), 43);
    EXPECT_EQ(keyGridBottom({}, metrics), 20);
}

TEST(KeyZoomWindow, LaysOutFiveOrSevenGroupsAndSizesToTheRows)
{
    KeyZoomWindow zoom;
    zoom.prepare("abcdefghijklmnopqrstuvwxyz", false);
    EXPECT_EQ(groupsPerRow(zoom.canvas()->boxes()), (std::vector<int>{5, 2}));
    // Vertical zoom of 26 characters needs two rows; horizontal zoom puts all seven groups in one
    // row, so the canvas is shorter.
    const int twoRows = zoom.canvas()->height();
    zoom.prepare("abcdefghijklmnopqrstuvwxyz", true);
    EXPECT_EQ(groupsPerRow(zoom.canvas()->boxes()), (std::vector<int>{7}));
    EXPECT_LT(zoom.canvas()->height(), twoRows);
    // An empty key gives no boxes and nothing to show.
    zoom.prepare("", true);
    EXPECT_TRUE(zoom.canvas()->boxes().empty());
    EXPECT_FALSE(zoom.canvas()->showsKey());
}

TEST(TemplatePrinting, WithoutAPrinterTheTemplateBecomesAPdfFile)
{
    TemporaryFolder folder;
    // A print server that is not there: a system without any printer.
    const test::PrintServerAddress noServer(folder.file("no-print-server.sock"));
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "printers are found without a print server (on the network)";
    ScriptedInteraction port;
    port.onUnexpected = [](const std::string& problem) { ADD_FAILURE() << problem; };
    TemplatePrinting printing(port, [&folder] { return QString::fromStdString(folder.path()); });
    int setups = 0;
    printing.setPrinterSetup([&setups](QWidget*, QPrinter& printer) {
        ++setups;
        printer.setPageOrientation(QPageLayout::Landscape);
        return true;
    });
    QString pdfFile;
    QString proposed;
    printing.setPdfFileChooser([&](QWidget*, const QString& offered) {
        proposed = offered;
        return pdfFile;
    });

    EXPECT_TRUE(printing.printerName().isEmpty()); // nothing asked of the printing system yet
    // The first call only sets the name to the PDF printer; the second runs the setup callback,
    // whose landscape choice makes the template horizontal.
    printing.choosePrinter(nullptr);
    EXPECT_EQ(printing.printerName(), kPdfPrinterName);
    EXPECT_EQ(setups, 0); // the first press only fills the field
    printing.choosePrinter(nullptr);
    EXPECT_EQ(setups, 1);
    EXPECT_TRUE(printing.horizontal()); // the buttons follow the printer's orientation

    // The chooser returns an empty name, so nothing is printed and no message is given, but the
    // offered name shows the default folder.
    EXPECT_FALSE(printing.printTemplate(nullptr, 26));                  // no file named: nothing printed
    EXPECT_EQ(proposed.toStdString(), folder.file("key-template.pdf")); // in the default folder
    EXPECT_TRUE(port.messages().empty());
    pdfFile = QString::fromStdString(folder.file("template.pdf"));
    ASSERT_TRUE(printing.setHorizontal(false));
    // A non-empty file name lets printing go ahead. Orientation is switched back to portrait
    // first, and the file must begin with the PDF signature.
    ASSERT_TRUE(printing.printTemplate(nullptr, 26));
    QFile written(pdfFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.read(4) == "%PDF");
    // Without a printer nothing else would show that it worked.
    ASSERT_EQ(port.messages().size(), 1U);
    EXPECT_EQ(port.messages()[0].text, std::string(kPdfTemplateWritten) + pdfFile.toStdString());
    EXPECT_EQ(port.messages()[0].kind, MessageKind::Information);
}

} // namespace
} // namespace zorv
