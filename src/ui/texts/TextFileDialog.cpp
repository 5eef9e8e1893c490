#include "ui/texts/TextFileDialog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>

#include "ui/texts/TextsModeTexts.h"

namespace zorv {

namespace {

// Qt's dialogs match name filters without regard to case, so "*.txt" finds "NOTE.TXT" too.
QString textFilter()
{
    return QCoreApplication::translate("TextsMode", "Text files (*.txt)");
}

} // namespace

std::optional<ChosenTextFile> chooseTextFile(QWidget* parent, TextFileDialogKind kind, const QString& folder,
                                             const QString& proposed)
{
    const bool save = kind == TextFileDialogKind::Save;
    QFileDialog dialog(parent, textsmode::shown(save ? textsmode::kSaveTitle : textsmode::kOpenTitle), folder);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A name typed without ".txt" is completed afterwards, so the dialog must let it through;
    // replacing an existing file is asked by the pane itself.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilters({textFilter(), QCoreApplication::translate("TextsMode", "All files (*)")});
    if (!proposed.isEmpty())
        dialog.selectFile(QDir(folder).filePath(proposed));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return ChosenTextFile{dialog.selectedFiles().constFirst(), dialog.selectedNameFilter() == textFilter()};
}

} // namespace zorv
