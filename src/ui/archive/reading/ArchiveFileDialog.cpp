#include "ui/archive/reading/ArchiveFileDialog.h"

#include <algorithm>

#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace zorv {

namespace {

// In the order of ArchiveFileFilter. Names on this system tell letter case apart, so each
// pattern is given in both cases, as the save dialog does.
const char* const kFilters[] = {
    "All ZORV archives (*.dat *.DAT *.exe *.EXE)",
    "Standard ZORV archives (*.dat *.DAT)",
    "Self-decrypting archives (*.exe *.EXE)",
    "All files (*)",
};

} // namespace

std::optional<ChosenArchiveFile> chooseArchiveToOpen(QWidget* parent, const QString& folder)
{
    QFileDialog dialog(parent, QString::fromLatin1(kOpenArchiveDialogTitle), folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // a typed name may still need its extension
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    QStringList filters;
    for (const char* filter : kFilters)
        filters << QString::fromLatin1(filter);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const qsizetype index = std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()));
    return ChosenArchiveFile{dialog.selectedFiles().constFirst().toStdString(),
                             static_cast<ArchiveFileFilter>(index + 1)};
}

} // namespace zorv
