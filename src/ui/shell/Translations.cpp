/*
 * Installs Qt's translation of its own dialogs and the program's translation for a locale, each
 * from the first folder that has a matching file.
 */
#include "ui/shell/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

namespace zorv {

namespace {

// Owned by the application, so they live as long as the texts they translate.
bool installFirst(QCoreApplication& application, const QLocale& locale, const QString& name, const QStringList& folders)
{
    // A translator that fails to load is deleted at once, so only installed ones stay owned by the
    // application.
    for (const QString& folder : folders) {
        auto* translator = new QTranslator(&application);
        if (translator->load(locale, name, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            return true;
        }
        delete translator;
    }
    return false;
}

} // namespace

QStringList programTranslationFolders()
{
    const QDir programFolder(QCoreApplication::applicationDirPath());
    QStringList folders{QDir::cleanPath(programFolder.filePath(QStringLiteral("../share/zorv-ds/translations")))};
    const QString system = QStringLiteral("/usr/share/zorv-ds/translations");
    // Run from /usr/bin, the first folder already is the system one, and it is not listed twice.
    if (!folders.contains(system))
        folders << system;
    return folders;
}

bool installTranslations(QCoreApplication& application, const QLocale& locale, const QStringList& folders)
{
    // Qt's own translation is optional: its result is ignored.
    installFirst(application, locale, QStringLiteral("qtbase"), {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
    return installFirst(application, locale, QStringLiteral("zorv-ds"), folders);
}

} // namespace zorv
