#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include <QMainWindow>

#include "list/MainListModel.h"
#include "ui/main/MainWindowLayout.h"
#include "ui/view/CommandRegistry.h"
#include "ui/view/MainView.h"

class QPushButton;

namespace zorv {

class ApplicationContext;
class MainListTableModel;

// The program's main window: the list of folders and files (or of an open archive's
// entries) in one of its modes, with the buttons, keys and menu that plan what happens to
// them, and the text pane's frame in texts mode.
//
// Everything the list is and does lives in MainListModel; this class only shows it and
// runs the person's commands: the list's own, Escape, the switch to texts mode and the note,
// and every other one through its registry, where the families of windows (archive reading
// and writing, texts, wipe, keys, selection, about) registered theirs. They see the window
// as a MainView.
class MainWindow : public QMainWindow, public MainView {
    Q_OBJECT

public:
    explicit MainWindow(ApplicationContext& context, QWidget* parent = nullptr);
    ~MainWindow() override;

    const MainWindowControls& controls() const { return m_controls; }
    QPushButton* exitButton() const { return m_controls.escape; }
    MainListModel& listModel() { return m_listModel; }
    // Where the families register the commands they provide.
    CommandRegistry& commands() { return m_commands; }

    // The view the families see.
    QMainWindow& window() override { return *this; }
    ListMode mode() const override { return m_listModel.mode(); }
    // The rounds of the next wipe (kept in the context, shown in "Wipe rounds:"), and the
    // check boxes under the list.
    std::uint16_t wipeRounds() const;
    std::uint16_t takeWipeRounds() override;
    void setWipeRounds(std::uint16_t rounds) override;
    bool compressChecked() const override;
    bool wipeAfterChecked() const override;
    void setCompressChecked(bool checked) override;
    void setWipeAfterChecked(bool checked) override;
    TextsPanel& textsPanel() override { return *m_controls.textsPanel; }
    QPushButton& escapeButton() override { return *m_controls.escape; }

    // The context's saved-keys flag: the list holds the key files named in saved-keys.txt,
    // put there at start-up; once they are wiped cleanly the list file is wiped too.
    bool savedKeysFlag() const;
    // Start-up's "OK" to wiping saved key files: the flag, and 10 rounds preset.
    void presetSavedKeysWipe();

    // After an archive was opened: shows its entries in the mode it was opened for, with
    // its own compression setting.
    void showOpenArchive() override;
    // Empties the list and shows files mode.
    void resetToFilesMode() override;
    // Gives the keyboard back to the list (outside texts mode) at the end of a flow.
    void focusList() override;

    // Runs what a key, a button or a menu item asks for.
    void runCommand(MainCommand command) override;

    // The decrypting program's variant: only decryption mode's buttons, no command that opens,
    // writes or makes anything else, and the window closes when its archive does.
    void setDecryptionOnly();
    bool decryptionOnly() const { return m_decryptionOnly; }

public slots:
    // Shows the entry list as it is now (after the selection window changed it, say).
    void refreshList() override;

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
    void showNote();

    ApplicationContext& m_context;
    MainListModel m_listModel;
    MainListTableModel* m_tableModel = nullptr;
    MainWindowControls m_controls;
    CommandRegistry m_commands;
    bool m_placed = false;
    bool m_decryptionOnly = false;
    bool m_archiveShown = false;
};

} // namespace zorv
