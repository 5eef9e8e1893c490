#pragma once

#include <QLocale>
#include <QStringList>

class QCoreApplication;

namespace zorv {

// Where the program's translations are looked for, first match wins: the data folder of the
// prefix the program is installed under (bin/../share/zorv-ds/translations), then the
// system's (/usr/share/zorv-ds/translations).
QStringList programTranslationFolders();

// Loads the program's translation for locale (zorv-ds_<language>.qm, e.g. zorv-ds_de.qm or
// zorv-ds_pt_BR.qm) from the first of folders that has one, and Qt's own translation of its
// standard buttons and dialogs (qtbase_<language>.qm) from Qt's translations folder. Without
// any, the windows stay in English. Returns whether the program's translation was loaded.
bool installTranslations(QCoreApplication& application, const QLocale& locale, const QStringList& folders);

} // namespace zorv
