#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QString>

#include "archive/ArchiveOpenFlow.h"

class QWidget;

namespace zorv {

// The file a person chose in the "Select archive to open" dialog, and the filter that was
// selected (it may complete the name with an extension).
struct ChosenArchiveFile {
    std::string name;
    ArchiveFileFilter filter = ArchiveFileFilter::AllArchives;
};

// Asks for an archive to open: parent, folder to start in, name proposed.
using ArchiveFileChooser =
    std::function<std::optional<ChosenArchiveFile>(QWidget*, const QString& folder, const QString& name)>;

// The desktop's open dialog. A name that does not exist is accepted too: the open flow
// then asks whether to go on.
std::optional<ChosenArchiveFile> chooseArchiveToOpen(QWidget* parent, const QString& folder, const QString& name);

} // namespace zorv
