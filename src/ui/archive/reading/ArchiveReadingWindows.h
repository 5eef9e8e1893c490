#pragma once

#include <optional>

#include <QObject>
#include <QString>

#include "ui/archive/reading/ArchiveFileDialog.h"

class QWidget;

namespace zorv {

class ApplicationContext;
class ArchiveInformationWindow;
class DecryptLocationWindow;
class KeyInputWindow;
class KeyWindows;

// The windows that the archive reading flows of one main window open, made with the first
// flow and kept beside that window, so that what they remember (the location choice, the
// key window's settings, the folder the open dialog starts in) lasts from one use to the
// next. The key input window is the one the main window's families share.
class ArchiveReadingWindows : public QObject {
    Q_OBJECT

public:
    ArchiveReadingWindows(QWidget& window, ApplicationContext& context, KeyWindows& keys);

    KeyInputWindow& keyInput() const;
    DecryptLocationWindow& location() const { return *m_location; }
    ArchiveInformationWindow& information() const { return *m_information; }

    // The open dialog, starting in the folder of the archive opened last (the default
    // folder before that) with "arch1" proposed, or at the archive written last.
    std::optional<ChosenArchiveFile> chooseArchive();
    void rememberArchiveFolder(const std::string& archiveName);
    void pointAtWrittenArchive(const std::string& archiveName);
    void setArchiveFileChooser(ArchiveFileChooser chooser) { m_chooseArchive = std::move(chooser); }

private:
    QWidget& m_window;
    KeyWindows& m_keys;
    DecryptLocationWindow* m_location = nullptr;
    ArchiveInformationWindow* m_information = nullptr;
    ArchiveFileChooser m_chooseArchive = chooseArchiveToOpen;
    QString m_archiveFolder;
    QString m_archiveName;
};

} // namespace zorv
