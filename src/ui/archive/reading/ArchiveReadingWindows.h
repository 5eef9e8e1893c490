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

// The windows that the archive reading flows of one main window open, made with the first
// flow and kept beside that window, so that what they remember (the location choice, the
// key window's settings, the folder the open dialog starts in) lasts from one use to the
// next.
class ArchiveReadingWindows : public QObject {
    Q_OBJECT

public:
    // The windows of this main window, made on first use.
    static ArchiveReadingWindows& of(QWidget& window, ApplicationContext& context);

    KeyInputWindow& keyInput() const { return *m_keyInput; }
    DecryptLocationWindow& location() const { return *m_location; }
    ArchiveInformationWindow& information() const { return *m_information; }

    // The open dialog, starting in the folder of the archive opened last (the default
    // folder before that) with "arch1" proposed, or at the archive written last.
    std::optional<ChosenArchiveFile> chooseArchive();
    void rememberArchiveFolder(const std::string& archiveName);
    void pointAtWrittenArchive(const std::string& archiveName);
    void setArchiveFileChooser(ArchiveFileChooser chooser) { m_chooseArchive = std::move(chooser); }

private:
    ArchiveReadingWindows(QWidget& window, ApplicationContext& context);

    QWidget& m_window;
    KeyInputWindow* m_keyInput = nullptr;
    DecryptLocationWindow* m_location = nullptr;
    ArchiveInformationWindow* m_information = nullptr;
    ArchiveFileChooser m_chooseArchive = chooseArchiveToOpen;
    QString m_archiveFolder;
    QString m_archiveName;
};

} // namespace zorv
