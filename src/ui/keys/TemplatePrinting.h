#pragma once

#include <cstddef>
#include <functional>
#include <memory>

#include <QString>

class QPrinter;
class QWidget;

namespace zorv {

class Interaction;

// The printer side of "Writing key on paper": the printer field, "Printer [Cp]", the two
// orientation buttons and "Print template [S Spc]". The printing system is not touched
// before the person asks for printing. On a system without a printer the template goes to
// a PDF file the person names (it holds boxes only, never a key character).
class TemplatePrinting {
public:
    // Runs the printer setup dialog on the printer; false when it was not confirmed.
    using PrinterSetup = std::function<bool(QWidget*, QPrinter&)>;
    // Asks where a PDF template goes, proposing a file; empty to print nothing.
    using PdfFileChooser = std::function<QString(QWidget*, const QString& proposed)>;
    // The folder a PDF template is proposed in (the program's default folder, which the
    // person may change while the module is open).
    using PdfFolder = std::function<QString()>;

    TemplatePrinting(Interaction& port, PdfFolder pdfFolder);
    ~TemplatePrinting();
    TemplatePrinting(const TemplatePrinting&) = delete;
    TemplatePrinting& operator=(const TemplatePrinting&) = delete;

    // The printer field: empty until the first printer action, then the printer's name.
    const QString& printerName() const { return m_printerName; }
    bool horizontal() const { return m_horizontal; }
    bool printsToPdf() const;

    // Fills the printer field when it is empty (the field got the focus, say); false when
    // no printer could be selected.
    bool fillPrinterName();
    // "Printer [Cp]": the first press fills the field, later ones open the setup dialog,
    // after which the field and the orientation follow the chosen printer.
    void choosePrinter(QWidget* parent);
    // An orientation button; false (reported) when the printer refused it.
    bool setHorizontal(bool horizontal);
    // "Print template [S Spc]": one page of boxes for a key of keyLength characters.
    bool printTemplate(QWidget* parent, std::size_t keyLength);

    void setPrinterSetup(PrinterSetup setup) { m_setup = std::move(setup); }
    void setPdfFileChooser(PdfFileChooser chooser) { m_choosePdfFile = std::move(chooser); }

private:
    void reportAccessError();

    Interaction& m_port;
    std::unique_ptr<QPrinter> m_printer;
    QString m_printerName;
    bool m_horizontal = false;
    PrinterSetup m_setup;
    PdfFileChooser m_choosePdfFile;
    PdfFolder m_pdfFolder;
};

inline constexpr const char* kDefaultPrinterFailed =
    QT_TRANSLATE_NOOP("TemplatePrinting", "Selection of default printer failed");
// Told once a PDF template is written, with the file's path: no printer shows that it worked.
inline constexpr const char* kPdfTemplateWritten =
    QT_TRANSLATE_NOOP("TemplatePrinting", "Key template is written to PDF file ");
inline constexpr const char* kPrinterAccessFailed = QT_TRANSLATE_NOOP(
    "TemplatePrinting", "Error in accessing printer. Check whether there are printers installed in the system");

} // namespace zorv
