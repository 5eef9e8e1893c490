#include "ui/archive/reading/ArchiveFileDialog.h"

#include <algorithm>

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QStringList>

namespace zorv {

namespace {

// In the order of ArchiveFileFilter. Names on this system tell letter case apart, so each
// pattern is given in both cases, as the save dialog does.
const char* const kFilters[] = {
    QT_TRANSLATE_NOOP("ArchiveFileDialog", "All ZORV archives (*.dat *.DAT *.exe *.EXE)"),
    QT_TRANSLATE_NOOP("ArchiveFileDialog", "Standard ZORV archives (*.dat *.DAT)"),
    QT_TRANSLATE_NOOP("ArchiveFileDialog", "Self-decrypting archives (*.exe *.EXE)"),
    QT_TRANSLATE_NOOP("ArchiveFileDialog", "All files (*)"),
};

constexpr const char* kTitle = QT_TRANSLATE_NOOP("ArchiveFileDialog", "Select archive to open");

QString translated(const char* text)
{
    return QCoreApplication::translate("ArchiveFileDialog", text);
}

} // namespace

std::optional<ChosenArchiveFile> chooseArchiveToOpen(QWidget* parent, const QString& folder, const QString& name)
{
    QFileDialog dialog(parent, translated(kTitle), folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile); // a typed name may still need its extension
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFilter(dialog.filter() | QDir::Hidden);
    QStringList filters;
    for (const char* filter : kFilters)
        filters << translated(filter);
    dialog.setNameFilters(filters);
    dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const qsizetype index = std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()));
    return ChosenArchiveFile{dialog.selectedFiles().constFirst().toStdString(),
                             static_cast<ArchiveFileFilter>(index + 1)};
}

} // namespace zorv
