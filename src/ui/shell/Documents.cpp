/*
 * Picks the document folder: "doc" beside the executable when that folder exists, otherwise the
 * cleaned "../share/doc/zorv-ds", always ending with '/'.
 */
#include "ui/shell/Documents.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zorv {

QString documentFolder()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    const QString besideProgram = programFolder.filePath(QStringLiteral("doc"));
    if (QFileInfo(besideProgram).isDir())
        return besideProgram + QLatin1Char('/');
    return QDir::cleanPath(programFolder.filePath(QStringLiteral("../share/doc/zorv-ds"))) + QLatin1Char('/');
}

} // namespace zorv
