#pragma once

#include <functional>
#include <string>

#include <QDialog>

#include "archive/ExtractionTargets.h"
#include "platform/NewFileAccess.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zorv {

class Interaction;

// The location window of Decrypt: decrypted files go to their original places, below a
// chosen folder, or nowhere (only checked). The choice and the folder are kept from one
// opening to the next, except that checking only falls back to the original places. The
// files and folders made are for their owner alone unless the person asks for the umask's
// permissions; that choice is kept too.
class DecryptLocationWindow : public QDialog {
    Q_OBJECT

public:
    // Asks for a folder: parent, title, folder to start in; empty when nothing was chosen.
    using FolderPicker = std::function<QString(QWidget*, const QString&, const QString&)>;

    explicit DecryptLocationWindow(Interaction& port, QWidget* parent = nullptr);

    // Runs the window modally; true when accepted, and then mode() and folder() hold the choice.
    bool showModal();

    ExtractionMode mode() const { return m_mode; }
    // The chosen folder as typed or picked (it need not exist yet).
    const std::string& folder() const { return m_folder; }
    NewFileAccess access() const;
    void setFolderPicker(FolderPicker picker) { m_folderPicker = std::move(picker); }

    QRadioButton* originalChoice() const { return m_originalChoice; }
    QRadioButton* chosenChoice() const { return m_chosenChoice; }
    QRadioButton* verifyChoice() const { return m_verifyChoice; }
    QCheckBox* umaskChoice() const { return m_umaskChoice; }
    QLineEdit* folderField() const { return m_folderField; }
    QPushButton* chooseButton() const { return m_chooseButton; }
    QPushButton* clearButton() const { return m_clearButton; }
    QPushButton* acceptButton() const { return m_acceptButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

public slots:
    void chooseLocation();
    void clearLocation();
    void tryAccept();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void describeControls();
    void connectControls();
    void showMode();
    bool handleKey(QObject* watched, QKeyEvent* event);

    Interaction& m_port;
    FolderPicker m_folderPicker;
    ExtractionMode m_mode = ExtractionMode::OriginalLocation;
    std::string m_folder;
    bool m_showing = false; // the window itself is setting its controls

    QRadioButton* m_originalChoice = nullptr;
    QRadioButton* m_chosenChoice = nullptr;
    QRadioButton* m_verifyChoice = nullptr;
    QCheckBox* m_umaskChoice = nullptr;
    QLineEdit* m_folderField = nullptr;
    QPushButton* m_chooseButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_acceptButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_statusLine = nullptr;
};

} // namespace zorv
