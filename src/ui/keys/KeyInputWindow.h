#pragma once

#include <functional>
#include <string_view>

#include <QDialog>

#include "archive/OpenArchiveState.h"
#include "ui/keys/KeyFileDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zorv {

class ApplicationContext;
class Workspace;

// The key input window: the keys that decrypt something (an archive being opened, a text
// message) or that verify the keys of an encryption are typed or loaded here, one after
// another, and folded into the key set's accumulator. The window keeps no key of its own:
// the field only mirrors the workspace's typed key, and every way of closing has the
// workspace clear the key text, the work buffer and the cipher's permutation (and the
// accumulator unless accepted).
class KeyInputWindow : public QDialog {
    Q_OBJECT

public:
    // Shows the key modally in the zoom window: parent, key text, horizontal orientation.
    using ZoomShower = std::function<void(QWidget*, std::string_view, bool)>;

    explicit KeyInputWindow(ApplicationContext& context, QWidget* parent = nullptr);

    // Before the window is shown for opening an archive: the two open buttons in place of
    // "Finish [Ent]", for this showing only. A program that only decrypts leaves out
    // "Open for update [S Ent]".
    void setArchiveMark(bool updateOffered = true)
    {
        m_archiveMark = true;
        m_updateOffered = updateOffered;
    }
    // How the archive is to be opened, after an accepted showing with the archive mark.
    ArchiveOpenMode archiveOpenMode() const { return m_openMode; }
    // The title and label that ask for the keys a second time; set back by the caller.
    void setVerification(bool verification);

    // Starts a key entry and runs the window: true when the keys were accepted (they are in
    // the accumulator), false when the person cancelled (the accumulator is zero).
    bool collectKeys();

    // Where "Load key" starts: the key generation module points it at the key it saved.
    void setLoadDialogStart(const QString& folder, const QString& proposedName);
    const QString& loadDialogFolder() const { return m_loadFolder; }
    void setKeyFileChooser(KeyFileOpenChooser chooser) { m_chooseKeyFile = std::move(chooser); }
    void setZoomShower(ZoomShower shower) { m_showZoom = std::move(shower); }

    QLabel* statusLine() const { return m_statusLine; }
    QLineEdit* keyField() const { return m_keyField; }
    QLabel* verificationLabel() const { return m_verificationLabel; }
    QPushButton* loadButton() const { return m_loadButton; }
    QPushButton* clearButton() const { return m_clearButton; }
    QPushButton* zoomButton() const { return m_zoomButton; }
    QRadioButton* zoomVerticalButton() const { return m_zoomVertical; }
    QRadioButton* zoomHorizontalButton() const { return m_zoomHorizontal; }
    QCheckBox* showKeyBox() const { return m_showKey; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QPushButton* nextKeyButton() const { return m_nextKeyButton; }
    QPushButton* finishButton() const { return m_finishButton; }
    QPushButton* openForUpdateButton() const { return m_openForUpdateButton; }
    QPushButton* openForDecryptionButton() const { return m_openForDecryptionButton; }

public slots:
    void loadKey();
    void clearKey();
    void nextKey();
    void zoomKey();
    void finish();
    void openForDecryption();
    void openForUpdate();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void describeControls();
    void connectControls();
    void sizeOnFirstShowing();
    void startEntry();
    void takeTypedKey();
    void emptyKeyField();
    void showKeyToggled(bool shown);
    void accept(std::optional<ArchiveOpenMode> mode);
    void showStatus(const std::string& text);
    void showKeyNumber();
    QPushButton* acceptingButton() const;
    bool handleWindowKey(QObject* watched, QKeyEvent* event);
    bool memoryTest();

    ApplicationContext& m_context;
    Workspace& m_workspace;
    KeyFileOpenChooser m_chooseKeyFile;
    ZoomShower m_showZoom;
    QString m_loadFolder;
    QString m_loadProposedName;
    bool m_archiveMark = false;
    bool m_updateOffered = true;
    bool m_verification = false;
    bool m_sized = false;
    ArchiveOpenMode m_openMode = ArchiveOpenMode::Decryption;

    QLabel* m_statusLine = nullptr;
    QLineEdit* m_keyField = nullptr;
    QLabel* m_verificationLabel = nullptr;
    QPushButton* m_loadButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QPushButton* m_zoomButton = nullptr;
    QRadioButton* m_zoomVertical = nullptr;
    QRadioButton* m_zoomHorizontal = nullptr;
    QCheckBox* m_showKey = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QPushButton* m_nextKeyButton = nullptr;
    QPushButton* m_finishButton = nullptr;
    QPushButton* m_openForUpdateButton = nullptr;
    QPushButton* m_openForDecryptionButton = nullptr;
    QLabel* m_statusBar = nullptr;
};

} // namespace zorv
