#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QDialog>

#include "operations/write/ArchiveNameRules.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace zorv {

class ApplicationContext;

// The save-archive window: where a new or updated archive goes, the size of its volumes,
// its comment and whether it decrypts itself. The caller prepares it (purpose, name,
// comment, size, key status), runs it with showModal() and on acceptance reads the
// choice back. The checks on acceptance are the engine's; the window only asks them and
// sends the person to the field a failed check names.
class SaveArchiveWindow : public QDialog {
    Q_OBJECT

public:
    enum class Purpose { Encrypt, Update };
    enum class KeyStatus { Hidden, Verified, VerificationAborted };

    // What the save dialog returned: the chosen name and the filter it was chosen under.
    struct DialogChoice {
        QString name;
        ArchiveFilter filter = ArchiveFilter::Standard;
    };
    // Asks for a file: parent, title, proposed full name, filter to start with.
    using SaveDialog =
        std::function<std::optional<DialogChoice>(QWidget*, const QString&, const QString&, ArchiveFilter)>;

    explicit SaveArchiveWindow(ApplicationContext& context, QWidget* parent = nullptr);

    // The accept button's caption; Encrypt also means a new archive, which is given a free name.
    void setPurpose(Purpose purpose);
    void setKeyStatus(KeyStatus status);
    // Update keeps this name; Encrypt proposes a free name in its folder. Without a call the
    // name is the context's default archive name.
    void setArchiveName(const std::string& name);
    void setComment(const std::string& comment);
    void setVolumeSize(std::int64_t bytes);
    void setSelfDecrypting(bool selfDecrypting);
    void setSaveDialog(SaveDialog dialog) { m_saveDialog = std::move(dialog); }

    // Prepares the fields and runs the window; true when it closed with the accept button.
    bool showModal();

    // The choice, valid after an accepted showModal(). The comment is the text taken on
    // acceptance; setComment() replaces it (an empty one forgets it).
    std::string archiveName() const;
    std::int64_t volumeSize() const { return m_volumeSize; }
    const std::string& comment() const { return m_comment; }
    bool selfDecrypting() const;
    // The target's file system, upper case ("EXT4", "FAT32"), "--" when unknown.
    const std::string& fileSystemName() const { return m_fileSystemName; }

    QLineEdit* nameField() const { return m_nameField; }
    QPushButton* selectFileButton() const { return m_selectFileButton; }
    QLineEdit* sizeField() const { return m_sizeField; }
    QComboBox* presetList() const { return m_presetList; }
    QLabel* fileSystemLine() const { return m_fileSystemLine; }
    QLabel* fileSystemValue() const { return m_fileSystemValue; }
    QLabel* freeSpaceLine() const { return m_freeSpaceLine; }
    QLabel* freeSpaceValue() const { return m_freeSpaceValue; }
    QPlainTextEdit* commentField() const { return m_commentField; }
    QCheckBox* selfDecryptingBox() const { return m_selfDecryptingBox; }
    QLabel* keyStatusLine() const { return m_keyStatusLine; }
    QPushButton* acceptButton() const { return m_acceptButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    ArchiveFilter dialogFilter() const { return m_dialogFilter; }

public slots:
    void selectFile();
    void tryAccept();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void describeControls();
    void connectControls();
    void prepareForShowing();
    void refreshDriveLines();
    void parseSizeField();
    void applyPreset(int index);
    void switchExtensionWithBox(bool checked);
    void focusField(QWidget* field);
    bool takeComment();

    ApplicationContext& m_context;
    SaveDialog m_saveDialog;
    Purpose m_purpose = Purpose::Encrypt;
    KeyStatus m_keyStatus = KeyStatus::Hidden;
    std::optional<std::string> m_preparedName;
    std::string m_dialogName; // the save dialog's last file name
    ArchiveFilter m_dialogFilter = ArchiveFilter::Standard;
    std::int64_t m_volumeSize = 100'000'000;
    std::string m_fileSystemName;
    std::string m_comment;
    bool m_sized = false;

    QLineEdit* m_nameField = nullptr;
    QPushButton* m_selectFileButton = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_sizeLabel = nullptr;
    QLineEdit* m_sizeField = nullptr;
    QLabel* m_unitLabel = nullptr;
    QComboBox* m_presetList = nullptr;
    QLabel* m_fileSystemLine = nullptr;
    QLabel* m_fileSystemValue = nullptr;
    QLabel* m_freeSpaceLine = nullptr;
    QLabel* m_freeSpaceValue = nullptr;
    QLabel* m_commentLabel = nullptr;
    QPlainTextEdit* m_commentField = nullptr;
    QCheckBox* m_selfDecryptingBox = nullptr;
    QLabel* m_keyStatusLine = nullptr;
    QPushButton* m_acceptButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_statusLine = nullptr;
};

} // namespace zorv
