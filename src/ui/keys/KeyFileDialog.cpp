#include "ui/keys/KeyFileDialog.h"

#include <QDir>
#include <QFileDialog>

namespace zorv {

// Qt's dialogs match name filters without regard to case, so "*.txt" finds "KEY.TXT" too.
QString keyFileTextFilter()
{
    return QStringLiteral("Text files (*.txt)");
}

QString keyFileAllFilter()
{
    return QStringLiteral("All files (*)");
}

std::optional<ChosenKeyFile> chooseKeyFileToOpen(QWidget* parent, const QString& folder, const QString& proposed)
{
    QFileDialog dialog(parent, QStringLiteral("Open key file"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({keyFileTextFilter(), keyFileAllFilter()});
    if (!proposed.isEmpty())
        dialog.selectFile(QDir(folder).filePath(proposed));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ChosenKeyFile{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter() == keyFileTextFilter()};
}

std::optional<ChosenKeyFile> chooseKeyFileToSave(QWidget* parent, const QString& folder, const QString& proposed)
{
    QFileDialog dialog(parent, QStringLiteral("Select file to save key in"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({keyFileTextFilter(), keyFileAllFilter()});
    if (!proposed.isEmpty())
        dialog.selectFile(QDir(folder).filePath(proposed));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ChosenKeyFile{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter() == keyFileTextFilter()};
}

} // namespace zorv
