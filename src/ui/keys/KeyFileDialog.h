#pragma once

#include <functional>
#include <optional>

#include <QString>

class QWidget;

namespace zorv {

// The file a person chose in a key file dialog, and whether the text-file filter was the
// selected one (it adds ".txt" to a name without that extension).
struct ChosenKeyFile {
    QString name;
    bool textFilter = true;
};

// Asks for a key file to open: parent, folder to start in, proposed name.
using KeyFileOpenChooser = std::function<std::optional<ChosenKeyFile>(QWidget*, const QString&, const QString&)>;

// The dialogs' filters, the text files first.
QString keyFileTextFilter();
QString keyFileAllFilter();

// The open dialog "Open key file" of the system's file dialogs.
std::optional<ChosenKeyFile> chooseKeyFileToOpen(QWidget* parent, const QString& folder, const QString& proposed);

// The save dialog "Select file to save key in". It asks nothing about an existing file: the
// saving itself asks, in its own words.
std::optional<ChosenKeyFile> chooseKeyFileToSave(QWidget* parent, const QString& folder, const QString& proposed);

} // namespace zorv
