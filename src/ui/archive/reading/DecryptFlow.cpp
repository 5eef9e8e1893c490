// "Decrypt [C Ent]": where the marked entries go, then their extraction.
#include <QByteArray>
#include <QDir>
#include <QFile>

#include "archive/Extraction.h"
#include "operations/ApplicationContext.h"
#include "operations/ArchiveExtraction.h"
#include "operations/OpenedArchive.h"
#include "ui/archive/DecryptLocationWindow.h"
#include "ui/archive/reading/ArchiveReadingFlows.h"
#include "ui/archive/reading/ArchiveReadingWindows.h"
#include "ui/archive/reading/ReadingFlowSupport.h"
#include "ui/view/MainView.h"
#include "ui/view/WindowBusy.h"

namespace zorv {

namespace {

// A location typed as a relative name means a folder below the one every dialog starts in
// ("~" below the home folder), not below whatever folder the program was started from.
std::string absoluteLocation(const std::string& typed, const std::string& defaultFolder)
{
    QString location = QFile::decodeName(QByteArray::fromStdString(typed));
    if (location == QLatin1String("~") || location.startsWith(QLatin1String("~/")))
        location = QDir::homePath() + location.mid(1);
    const QDir base(QFile::decodeName(QByteArray::fromStdString(defaultFolder)));
    return QFile::encodeName(QDir::cleanPath(base.absoluteFilePath(location))).toStdString();
}

} // namespace

void runDecrypt(MainView& view, ArchiveReadingWindows& windows, ApplicationContext& context)
{
    Interaction& port = context.port();
    if (!memoryAvailable(port))
        return;
    DecryptLocationWindow& location = windows.location();
    if (!location.showModal()) {
        focusList(view);
        return;
    }
    ExtractionOutcome outcome;
    {
        const WindowBusy busy(view.window());
        OpenedArchive archive(context, port);
        const std::string folder = location.mode() == ExtractionMode::ChosenLocation
                                       ? absoluteLocation(location.folder(), context.defaultFolder())
                                       : std::string();
        outcome = ExtractMarkedEntries(archive, port, location.mode(), folder, location.access());
    }
    // A clean run that wrote the files is the end of the archive's work; after checking
    // only, or after any problem, it stays open with its marks, to be tried again.
    if (outcome.closeArchive)
        closeOpenArchive(view, context);
    else
        view.refreshList();
    focusList(view);
}

} // namespace zorv
