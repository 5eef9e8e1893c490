#pragma once

#include <functional>
#include <optional>

#include <QString>

class QWidget;

namespace zorv {

enum class TextFileDialogKind { Open, Save };

// The file a person chose for the pane, and whether the text-file filter was the selected
// one (it adds ".txt" to a name without that extension).
struct ChosenTextFile {
    QString name;
    bool textFilter = true;
};

// Asks for a text file: parent, open or save, folder to start in, proposed name. Tests
// give the texts mode one that answers without a dialog.
using TextFileChooser =
    std::function<std::optional<ChosenTextFile>(QWidget*, TextFileDialogKind, const QString&, const QString&)>;

// The system's file dialogs, "Select text file to open" and "Select text file to save".
std::optional<ChosenTextFile> chooseTextFile(QWidget* parent, TextFileDialogKind kind, const QString& folder,
                                             const QString& proposed);

} // namespace zorv
