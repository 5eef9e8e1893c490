#pragma once

#include <string>

#include <QObject>
#include <QString>

#include "ui/texts/TextCommand.h"
#include "ui/texts/TextFileDialog.h"

class QPushButton;

namespace zorv {

class ApplicationContext;
class CommandRegistry;
class KeyWindows;
class MainView;
class TextPane;
class TextsPanel;

// The work of the main window's texts mode: its commands, from a button or a key, on the
// pane's text. Encryption takes new keys from the key generation module and has them
// entered once more in the key input window; decryption takes its keys from the key input
// window. The cipher work itself is the text engine's; this class moves text between the
// pane, the engine, the clipboard, the mail program and files. The texts family of the main
// window: owned by the window, as its child, and working on its texts page.
class TextsMode : public QObject {
    Q_OBJECT

public:
    TextsMode(MainView& view, ApplicationContext& context, KeyWindows& keys);

    // Escape in texts mode and its caption.
    void registerCommands(CommandRegistry& registry);

    void run(TextCommand command);
    // Escape in texts mode: a pane with text is cleared after a question; an empty pane
    // closes the main window, which ends the program.
    void escape();
    // "Clear [Esc]" while the pane holds text, "Exit [Esc]" while it is empty.
    QString escapeCaption() const;
    // Puts the caption on the Escape button while texts mode is shown.
    void showEscapeCaption();

    void setFileChooser(TextFileChooser chooser) { m_chooseFile = std::move(chooser); }

    // The commands; each returns the focus to the pane.
    bool encrypt();
    bool decrypt();
    void encryptAndSend();
    void pasteAndDecrypt();
    void copy();
    bool paste();
    void send();
    void load();
    void save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void connectControls();
    void watchKeys();
    bool memoryTest();
    void focusPane();
    void setWrapping(bool wrap);
    void setFontSize(int points);
    void showRecipientInformation();
    void openMailProgram();
    QString dialogFolder() const;
    void rememberFile(const QString& path, bool asSaveName);

    MainView& m_view;
    ApplicationContext& m_context;
    KeyWindows& m_keys;
    TextsPanel& m_panel;
    TextPane& m_pane;
    QPushButton& m_escapeButton;
    TextFileChooser m_chooseFile = chooseTextFile;

    // The pane's state between commands.
    bool m_pasteTookPlace = false;
    bool m_encryptionRanToEnd = false;
    QString m_dialogFolder;   // where the next file dialog starts; empty: the default folder
    QString m_chosenSaveName; // the name of the last save; empty: a fresh name is proposed
};

} // namespace zorv
