/*
 * Drives the printer side of the key template. fillPrinterName makes the QPrinter on the first
 * printer action, choosing the default printer, or the first one, or PDF output when there is
 * none. A non-empty m_printerName marks that the printer exists. choosePrinter, setHorizontal and
 * printTemplate all rely on it being filled first. The setup dialog and the PDF file chooser are
 * stored functions that default to Qt dialogs, and failures are shown as message boxes through the
 * Interaction port.
 */
#include "ui/keys/TemplatePrinting.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "interaction/Interaction.h"
#include "ui/keys/KeyTemplatePrinter.h"
#include "ui/keys/PrintServiceAnswer.h"

namespace zorv {

namespace {

// The system's default printer; a print service often has printers but no default, and then
// the first of them is the one a person expects. Empty when there is no printer at all.
QString systemPrinterName()
{
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    if (!defaultName.isEmpty())
        return defaultName;
    const QStringList names = QPrinterInfo::availablePrinterNames();
    return names.isEmpty() ? QString() : names.first();
}

} // namespace

TemplatePrinting::TemplatePrinting(Interaction& port, PdfFolder pdfFolder)
    : m_port(port), m_pdfFolder(std::move(pdfFolder))
{
    // The dialog edits the held printer directly; only an accepted dialog counts as a choice.
    m_setup = [](QWidget* parent, QPrinter& printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    m_choosePdfFile = [](QWidget* parent, const QString& proposed) {
        return QFileDialog::getSaveFileName(
            parent, QCoreApplication::translate("TemplatePrinting", "Save key template as PDF"), proposed,
            QCoreApplication::translate("TemplatePrinting", "PDF files (*.pdf)"));
    };
}

TemplatePrinting::~TemplatePrinting() = default;

bool TemplatePrinting::printsToPdf() const
{
    return m_printer != nullptr && m_printer->outputFormat() == QPrinter::PdfFormat;
}

bool TemplatePrinting::fillPrinterName()
{
    // The name and the printer are set and cleared together, so a name means the printer exists.
    if (!m_printerName.isEmpty())
        return true;
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    const QString systemPrinter = systemPrinterName();
    // Without any printer the template is written as a PDF file instead.
    if (systemPrinter.isEmpty())
        m_printer->setOutputFormat(QPrinter::PdfFormat);
    else
        m_printer->setPrinterName(systemPrinter);
    m_printerName =
        printsToPdf() ? QCoreApplication::translate("TemplatePrinting", kPdfPrinterName) : m_printer->printerName();
    // On failure both are cleared, so the next action starts again from scratch.
    if (m_printerName.isEmpty() || !m_printer->isValid()) {
        m_printer.reset();
        m_printerName.clear();
        m_port.ShowMessageBox(QCoreApplication::translate("TemplatePrinting", kDefaultPrinterFailed).toStdString(),
                              kButtonOk, MessageKind::Error);
        return false;
    }
    return true;
}

void TemplatePrinting::choosePrinter(QWidget* parent)
{
    if (m_printerName.isEmpty()) {
        fillPrinterName();
        return;
    }
    // A cancelled dialog keeps the previous name and orientation.
    if (!m_setup(parent, *m_printer))
        return;
    m_printerName =
        printsToPdf() ? QCoreApplication::translate("TemplatePrinting", kPdfPrinterName) : m_printer->printerName();
    // The orientation buttons follow whatever the dialog chose.
    m_horizontal = m_printer->pageLayout().orientation() == QPageLayout::Landscape;
}

bool TemplatePrinting::setHorizontal(bool horizontal)
{
    // Stored even when no printer can be had, since printTemplate passes it to printKeyTemplate
    // anyway.
    m_horizontal = horizontal;
    if (!fillPrinterName())
        return false;
    if (!m_printer->setPageOrientation(horizontal ? QPageLayout::Landscape : QPageLayout::Portrait)) {
        reportAccessError();
        return false;
    }
    return true;
}

bool TemplatePrinting::printTemplate(QWidget* parent, std::size_t keyLength)
{
    if (!fillPrinterName())
        return false;
    if (printsToPdf()) {
        // The folder is asked for on every print, so a changed default folder gives
        // "folder/key-template.pdf" in the new place; a cancelled chooser prints nothing.
        const QString file = m_choosePdfFile(parent, QDir(m_pdfFolder()).filePath(QStringLiteral("key-template.pdf")));
        if (file.isEmpty())
            return false;
        m_printer->setOutputFileName(file);
    }
    // printServiceTookLastJob must run right after the painter ends on this thread, which the ||
    // order ensures; a PDF file has no print service to ask.
    if (!printKeyTemplate(*m_printer, keyLength, m_horizontal) || (!printsToPdf() && !printServiceTookLastJob())) {
        reportAccessError();
        return false;
    }
    // Only PDF output gets a confirmation, with the file's path.
    if (printsToPdf())
        m_port.ShowMessageBox(
            (QCoreApplication::translate("TemplatePrinting", kPdfTemplateWritten) + m_printer->outputFileName())
                .toStdString(),
            kButtonOk, MessageKind::Information);
    return true;
}

void TemplatePrinting::reportAccessError()
{
    m_port.ShowMessageBox(QCoreApplication::translate("TemplatePrinting", kPrinterAccessFailed).toStdString(),
                          kButtonOk, MessageKind::Error);
}

} // namespace zorv
