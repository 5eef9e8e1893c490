/*
 * Wraps QFileDialog for choosing a key file to open or to save. Both share the filters, the
 * optional proposed name and the result: the chosen path and whether the text filter was selected.
 */
#include "ui/keys/KeyFileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

namespace zorv {

// Qt's dialogs match name filters without regard to case, so "*.txt" finds "KEY.TXT" too.
QString keyFileTextFilter()
{
    return QCoreApplication::translate("KeyFileDialog", "Text files (*.txt)");
}

QString keyFileAllFilter()
{
    return QCoreApplication::translate("KeyFileDialog", "All files (*)");
}

namespace {

// Both key file dialogs offer the same filters and tell which one the person chose.
std::optional<ChosenKeyFile> runKeyFileDialog(QFileDialog& dialog, const QString& folder, const QString& proposed)
{
    dialog.setNameFilters({keyFileTextFilter(), keyFileAllFilter()});
    if (!proposed.isEmpty())
        dialog.selectFile(QDir(folder).filePath(proposed));
    // Cancelling, or accepting with no file selected, gives nullopt.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    // The flag comes from comparing the selected filter with the translated text filter. Choosing
    // a file while "Text files (*.txt)" is selected gives the first selected path with the flag
    // true.
    return ChosenKeyFile{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter() == keyFileTextFilter()};
}

} // namespace

std::optional<ChosenKeyFile> chooseKeyFileToOpen(QWidget* parent, const QString& folder, const QString& proposed)
{
    QFileDialog dialog(parent, QCoreApplication::translate("KeyFileDialog", "Open key file"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return runKeyFileDialog(dialog, folder, proposed);
}

std::optional<ChosenKeyFile> chooseKeyFileToSave(QWidget* parent, const QString& folder, const QString& proposed)
{
    QFileDialog dialog(parent, QCoreApplication::translate("KeyFileDialog", "Select file to save key in"), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // Overwrite confirmation is turned off in this dialog, so the dialog does not ask before an
    // existing file is chosen.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return runKeyFileDialog(dialog, folder, proposed);
}

} // namespace zorv
