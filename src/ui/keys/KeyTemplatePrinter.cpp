/*
 * Draws the blank key template that a person fills in by hand. templateMetrics gives the grid in
 * millimetres for an A4 sheet. layoutKeyGroups places the groups. templateBoxes then turns each
 * group into device pixels, using a scale for each axis taken from the printer's full page.
 * printKeyTemplate sets the paper size and orientation before templateBoxes reads the page, then
 * draws each box with one painter. Only the key's length is used.
 */
#include "ui/keys/KeyTemplatePrinter.h"

#include <cmath>

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QString>

namespace zorv {

namespace {

constexpr int kMarginMm = 15;
constexpr int kRowHeightMm = 12;
constexpr int kCellWidthMm = 8;
constexpr int kGapMm = 5;
constexpr int kRightSpaceMm = 5;
constexpr int kA4ShortMm = 210;
constexpr int kA4LongMm = 297;

// Pixels per millimetre on each axis, with rounding to the nearest pixel; with x = 11.81, the 15
// mm margin becomes lround(177.15) = 177.
struct PageScale {
    double x;
    double y;
    int toX(int mm) const { return static_cast<int>(std::lround(mm * x)); }
    int toY(int mm) const { return static_cast<int>(std::lround(mm * y)); }
};

PageScale pageScale(const QPrinter& printer, bool horizontal)
{
    // The full sheet, not the printable area, matches setFullPage(true), so millimetres count from
    // the paper's edge.
    const QRect page = printer.pageLayout().fullRectPixels(printer.resolution());
    // Across, the 297 mm side runs along x and the 210 mm side along y; upright it is the reverse.
    return {static_cast<double>(page.width()) / (horizontal ? kA4LongMm : kA4ShortMm),
            static_cast<double>(page.height()) / (horizontal ? kA4ShortMm : kA4LongMm)};
}

} // namespace

KeyGridMetrics templateMetrics(bool horizontal)
{
    KeyGridMetrics metrics;
    metrics.left = kMarginMm;
    metrics.top = kMarginMm;
    metrics.cellWidth = kCellWidthMm;
    metrics.rowHeight = kRowHeightMm;
    metrics.groupGap = kGapMm;
    metrics.rowGap = kGapMm;
    // 297 - 5 = 292 mm across, 210 - 5 = 205 mm upright.
    metrics.rightLimit = (horizontal ? kA4LongMm : kA4ShortMm) - kRightSpaceMm;
    metrics.groupsPerRow = horizontal ? 7 : 5;
    return metrics;
}

std::vector<TemplateBox> templateBoxes(const QPrinter& printer, std::size_t keyLength, bool horizontal)
{
    const KeyGridMetrics metrics = templateMetrics(horizontal);
    const PageScale scale = pageScale(printer, horizontal);
    std::vector<TemplateBox> boxes;
    for (const KeyGroupBox& group : layoutKeyGroups(keyLength, metrics)) {
        TemplateBox box;
        // A group of 5 cells starting at 15 mm ends at 15 + 5 * 8 = 55 mm.
        const int rightMm = group.left + group.cells * metrics.cellWidth;
        box.outline = QRect(QPoint(scale.toX(group.left), scale.toY(group.top)),
                            QPoint(scale.toX(rightMm), scale.toY(group.top + metrics.rowHeight)));
        // The last entry is the group's right edge, so the box's right side is drawn as a cell
        // divider and never drawn on its own.
        for (int cell = 1; cell <= group.cells; ++cell)
            box.cellRights.push_back(scale.toX(group.left + cell * metrics.cellWidth));
        boxes.push_back(std::move(box));
    }
    return boxes;
}

bool printKeyTemplate(QPrinter& printer, std::size_t keyLength, bool horizontal)
{
    // Size and orientation must be set before templateBoxes, because the scale is read from this
    // page layout; a refused setting ends the job before any painting starts.
    printer.setFullPage(true);
    if (!printer.setPageSize(QPageSize(QPageSize::A4)) ||
        !printer.setPageOrientation(horizontal ? QPageLayout::Landscape : QPageLayout::Portrait))
        return false;
    printer.setDocName(QString());
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    for (const TemplateBox& box : templateBoxes(printer, keyLength, horizontal)) {
        const QRect& outline = box.outline;
        for (int right : box.cellRights)
            painter.drawLine(right, outline.top(), right, outline.bottom());
        painter.drawLine(outline.bottomRight(), outline.bottomLeft());
        painter.drawLine(outline.bottomLeft(), outline.topLeft());
        painter.drawLine(outline.topLeft(), outline.topRight());
    }
    // end() reports whether the page was finished, and that becomes the result.
    return painter.end();
}

} // namespace zorv
