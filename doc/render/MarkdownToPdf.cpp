// Renders one Markdown document to PDF at build time, so the documents opened from the about
// window are written and reviewed as plain text in the repository.
//
//   zorv-doc-render INPUT.md OUTPUT.pdf

#include <cstdio>

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>

namespace {

constexpr int kResolutionDpi = 300;
constexpr qreal kMarginMm = 20;
constexpr int kBodyPointSize = 10;

bool render(const QString& inputPath, const QString& outputPath)
{
    QFile input(inputPath);
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(inputPath));
        return false;
    }
    const QString markdown = QString::fromUtf8(input.readAll());

    QTextDocument document;
    QFont body(QStringLiteral("Sans Serif"), kBodyPointSize);
    document.setDefaultFont(body);
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    // The first heading is the document's title.
    const QString title = markdown.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('#')).trimmed();

    QPdfWriter writer(outputPath);
    writer.setResolution(kResolutionDpi);
    writer.setTitle(title);
    writer.setCreator(QStringLiteral("ZORV Data Security"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm), QPageLayout::Millimeter));
    document.print(&writer);
    if (QFileInfo(outputPath).size() <= 0) {
        std::fprintf(stderr, "nothing was written to %s\n", qPrintable(outputPath));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication application(argc, argv);
    const QStringList arguments = QGuiApplication::arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: zorv-doc-render INPUT.md OUTPUT.pdf\n");
        return 64;
    }
    return render(arguments.at(1), arguments.at(2)) ? 0 : 1;
}
