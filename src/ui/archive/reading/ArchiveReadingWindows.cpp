/*
 * Keeps the decrypt location and information windows, made once as children of the main window,
 * plus the folder and name the open dialog starts with. Opening an archive moves only the folder;
 * writing one moves both folder and name.
 */
#include "ui/archive/reading/ArchiveReadingWindows.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

#include "operations/ApplicationContext.h"
#include "ui/archive/ArchiveInformationWindow.h"
#include "ui/archive/DecryptLocationWindow.h"
#include "ui/keys/KeyWindows.h"

namespace zorv {

ArchiveReadingWindows::ArchiveReadingWindows(QWidget& window, ApplicationContext& context, KeyWindows& keys)
    : QObject(&window), m_window(window), m_keys(keys), m_location(new DecryptLocationWindow(context.port(), &window)),
      m_information(new ArchiveInformationWindow(context.port(), &window)),
      m_archiveFolder(QString::fromStdString(context.defaultFolder())), m_archiveName(QStringLiteral("arch1"))
{
}

KeyInputWindow& ArchiveReadingWindows::keyInput() const
{
    return m_keys.keyInput();
}

std::optional<ChosenArchiveFile> ArchiveReadingWindows::chooseArchive()
{
    return m_chooseArchive(&m_window, m_archiveFolder, m_archiveName);
}

void ArchiveReadingWindows::rememberArchiveFolder(const std::string& archiveName)
{
    // Only the folder changes, so the proposed name stays, e.g. "arch1" until an archive is
    // written; a relative path resolves against the current working directory.
    m_archiveFolder = QFileInfo(QString::fromStdString(archiveName)).absolutePath();
}

void ArchiveReadingWindows::pointAtWrittenArchive(const std::string& archiveName)
{
    const QFileInfo archive(QString::fromStdString(archiveName));
    m_archiveFolder = archive.absolutePath();
    m_archiveName = archive.fileName();
}

} // namespace zorv
