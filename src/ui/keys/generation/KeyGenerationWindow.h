#pragma once

#include <functional>
#include <string_view>

#include <QDialog>

#include "keys/files/KeyFileSave.h"
#include "keys/generation/KeyModule.h"
#include "ui/keys/KeyFileDialog.h"
#include "ui/keys/KeyGenerationRunner.h"
#include "ui/keys/TemplatePrinting.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace zorv {

class ApplicationContext;
class KeyGenerationTab;
class SaveKeyTab;

// The key generation module's window: keys are made here from mouse moves, typed, loaded,
// joined, saved in key files and written on paper, and handed to the operation that opened
// the module. Everything the module decides lives in KeyModule; this window forwards the
// person's commands there and shows the state it reads back. It is made once and reused,
// so the printer, the orientation and the save options keep their state for the run.
class KeyGenerationWindow : public QDialog {
    Q_OBJECT

public:
    // Shows the key modally in the zoom window: parent, key text, horizontal orientation.
    using ZoomShower = std::function<void(QWidget*, std::string_view, bool)>;

    explicit KeyGenerationWindow(ApplicationContext& context, QWidget* parent = nullptr,
                                 KeyModule::ClockSource clock = readClock);
    ~KeyGenerationWindow() override;

    // Opens the module for a purpose and runs it until it closes.
    KeyGenerationOutcome run(KeyPurpose purpose);

    KeyModule& module() { return m_module; }
    TemplatePrinting& printing() { return m_printing; }

    void setKeyFileChooser(KeyFileOpenChooser chooser) { m_chooseKeyFile = std::move(chooser); }
    void setSaveFileChooser(KeyFileOpenChooser chooser) { m_chooseSaveFile = std::move(chooser); }
    void setZoomShower(ZoomShower shower) { m_showZoom = std::move(shower); }
    // What the saving asks the system about its target (tests put other drives in place).
    void setKeyFileDrives(KeyFileDrives drives) { m_drives = std::move(drives); }

    QLabel* statusLine() const { return m_statusLine; }
    QLineEdit* keyField() const { return m_keyField; }
    QLineEdit* vectorField() const { return m_vectorField; }
    QLabel* vectorTime() const { return m_vectorTime; }
    QPushButton* generateVectorButton() const { return m_generateVector; }
    QTabWidget* tabs() const { return m_tabs; }
    KeyGenerationTab* generationTab() const { return m_generationTab; }
    SaveKeyTab* saveTab() const { return m_saveTab; }
    QPlainTextEdit* timeToBreak() const { return m_timeToBreak; }
    QPushButton* cancelButton() const { return m_cancel; }
    QPushButton* resetButton() const { return m_reset; }
    QPushButton* finishButton() const { return m_finish; }

signals:
    // A key file was saved or chosen for loading: the key input window's "Load key" starts
    // there next time.
    void keyFilePointed(const QString& folder, const QString& name);

public slots:
    void finish();
    void resetModule();
    void cancelModule();
    void generateKey();
    void enterKey();
    void loadKey();
    void saveKey();
    void joinKeys();
    void nextKey();
    void makeVector();
    void zoomKey();
    void printTemplate();
    void choosePrinter();

    void done(int result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildLayout();
    void describeControls();
    void connectControls();
    void connectSaveOptions();
    void sizeOnFirstShowing();

    // Showing the module's state.
    void showState();
    void showKeyField();
    void showSaveOptions();
    void showModuleTab();

    // Commands.
    void escape();
    void acceptTyping();
    void mouseMoved(int x, int y);
    void takeKeySize();
    void stepKeySize(int delta);
    void characterSetClicked();
    void focusChanged(QWidget* old, QWidget* now);
    void showKeyToggled();
    void enterTwiceToggled(bool checked);
    void setOrientation(bool horizontal);
    void showNote(const char* note);
    bool memoryTest();
    bool handleWindowKey(QObject* watched, QKeyEvent* event);
    bool onSaveTab() const;
    QString dialogFolder(const QString& lastChosen) const;

    ApplicationContext& m_context;
    KeyModule::ClockSource m_clock;
    KeyModule m_module;
    TemplatePrinting m_printing;
    KeyFileOpenChooser m_chooseKeyFile;
    KeyFileOpenChooser m_chooseSaveFile;
    ZoomShower m_showZoom;
    KeyFileDrives m_drives;
    QString m_loadFolder;
    QString m_saveFolder;
    bool m_sized = false;

    QLabel* m_statusLine = nullptr;
    QLineEdit* m_keyField = nullptr;
    QLineEdit* m_vectorField = nullptr;
    QLabel* m_vectorTime = nullptr;
    QPushButton* m_generateVector = nullptr;
    QTabWidget* m_tabs = nullptr;
    KeyGenerationTab* m_generationTab = nullptr;
    SaveKeyTab* m_saveTab = nullptr;
    QPlainTextEdit* m_timeToBreak = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_reset = nullptr;
    QPushButton* m_finish = nullptr;
    QLabel* m_statusBar = nullptr;
};

} // namespace zorv
