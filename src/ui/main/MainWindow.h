#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <QMainWindow>

#include "list/MainListModel.h"
#include "ui/keys/KeyGenerationRunner.h"
#include "ui/main/MainCommand.h"
#include "ui/main/MainWindowLayout.h"

class QPushButton;

namespace zorv {

class ApplicationContext;
class KeyInputWindow;
class MainListTableModel;
class TextsMode;

// The program's main window: the list of folders and files (or of an open archive's
// entries) in one of its modes, with the buttons, keys and menu that plan what happens to
// them, and the text pane's frame in texts mode.
//
// Everything the list is and does lives in MainListModel; this class only shows it and
// forwards the person's commands. The windows it opens that belong to other families (the
// selection window, the about window) are asked for through signals, which the program's
// start-up connects; after they close it redraws the list with refreshList().
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(ApplicationContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    const MainWindowControls& controls() const { return m_controls; }
    QPushButton* exitButton() const { return m_controls.escape; }
    MainListModel& listModel() { return m_listModel; }
    ListMode mode() const { return m_listModel.mode(); }

    // The rounds of the next wipe (kept in the context, shown in "Wipe rounds:"), and the
    // check boxes under the list.
    std::uint16_t wipeRounds() const;
    void setWipeRounds(std::uint16_t rounds);
    bool compressChecked() const;
    bool wipeAfterChecked() const;

    // The context's saved-keys flag: the list holds the key files named in saved-keys.txt,
    // put there at start-up; once they are wiped cleanly the list file is wiped too.
    bool savedKeysFlag() const;
    // Start-up's "OK" to wiping saved key files: the flag, and 10 rounds preset.
    void presetSavedKeysWipe();

    // After an archive was opened: shows its entries in the mode it was opened for, with
    // its own compression setting.
    void showOpenArchive();
    // Empties the list and shows files mode.
    void resetToFilesMode();
    // Gives the keyboard back to the list (outside texts mode) at the end of a flow.
    void focusList();

    // Runs what a key, a button or a menu item asks for.
    void runCommand(MainCommand command);

    // The decrypting program's variant: only decryption mode's buttons, no command that opens,
    // writes or makes anything else, and the window closes when its archive does.
    void setDecryptionOnly();
    bool decryptionOnly() const { return m_decryptionOnly; }

    // The key generation module, as the flows that need new keys open it (encryption of
    // files or texts, "Generate key"). Until one is given, no keys are made.
    void setKeyGenerationRunner(KeyGenerationRunner runner) { m_generateKeys = std::move(runner); }
    KeyGenerationOutcome generateKeys(KeyPurpose purpose);

    // The open dialog starts at an archive just written: its folder and its name.
    void pointOpenDialogAt(const std::string& archiveName);

    // The one key input window of this window, made when it is first needed.
    KeyInputWindow& keyInputWindow();
    // The texts mode's pane and commands.
    TextsMode& textsMode() const { return *m_texts; }

signals:
    void selectionWindowRequested();
    void aboutWindowRequested();

public slots:
    // Shows the entry list as it is now (after the selection window changed it, say).
    void refreshList();

    // The actions that other parts of the program provide; each is reached only while its
    // button is enabled.
    void encryptSelected();
    void decryptMarked();
    void updateArchive();
    void openArchive();
    void showArchiveInfo();
    void deleteArchive();
    void generateKey();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Closing ends the program; while an operation runs it is first asked to stop.
    void closeEvent(QCloseEvent* event) override;

private:
    void performCommand(MainCommand command);
    void connectControls();
    void watchKeys();
    bool handleKey(QObject* watched, QKeyEvent& event);

    // Mode and controls.
    void showMode();
    void showControls();
    void updateEncryptCaption();
    void setCaption(QPushButton& button, const QString& caption);
    QPushButton* buttonFor(MainCommand command) const;
    bool isAvailable(MainCommand command) const;
    void toggleTexts();
    // "Wipe rounds:" shows the context's count (start-up may have preset it).
    void showWipeRounds();
    void endSavedKeysWipe();

    // The list.
    std::vector<std::size_t> chosenRows() const;
    void showListAgain(bool keepChoice);
    void openCurrentLine();
    void showLineMenu(const QPoint& position);
    void hideOutsideDecryption();

    // Commands of this window.
    void escapePressed();
    bool escapeInFilesMode();
    void closeArchive();
    void wipeSelected();
    void showNote();
    void textsEscape();

    ApplicationContext& m_context;
    MainListModel m_listModel;
    MainListTableModel* m_tableModel = nullptr;
    MainWindowControls m_controls;
    KeyGenerationRunner m_generateKeys;
    TextsMode* m_texts = nullptr;
    bool m_placed = false;
    bool m_decryptionOnly = false;
    bool m_archiveShown = false;
};

} // namespace zorv
