#pragma once

#include <cstddef>
#include <vector>

#include <QRect>

#include "ui/keys/KeyGridLayout.h"

class QPrinter;

namespace zorv {

// The printed key template: one empty box per key character, in the groups and rows of the
// zoom window, on which a person writes the key by hand. Only the key's length is used, so
// no key character ever reaches the printing system's spool files.

// The layout in millimetres on an A4 page upright (5 groups a row) or across (7).
KeyGridMetrics templateMetrics(bool horizontal);

// One box of groupCells cells as drawn on the printer's page, in device pixels.
struct TemplateBox {
    QRect outline;
    std::vector<int> cellRights; // x of each cell's right edge
};

// The boxes for a key of keyLength characters on the printer's page: every millimetre value
// turned into the nearest whole pixel on its own axis.
std::vector<TemplateBox> templateBoxes(const QPrinter& printer, std::size_t keyLength, bool horizontal);

// Sets the page and orientation and prints one page of boxes; false when the printer could
// not start the job.
bool printKeyTemplate(QPrinter& printer, std::size_t keyLength, bool horizontal);

// The printer field's name for the PDF output that takes a printer's place on a system
// without any printer.
inline constexpr const char* kPdfPrinterName = QT_TRANSLATE_NOOP("TemplatePrinting", "PDF file (no printer installed)");

} // namespace zorv
