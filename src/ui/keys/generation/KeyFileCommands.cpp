// "Save key" and "Load key" of the module window: the dialogs are the window's, the saving
// and loading with all their questions are the key file engine's.
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTabWidget>

#include "keys/KeySet.h"
#include "keys/files/KeyFileLoad.h"
#include "keys/files/KeyFileNames.h"
#include "keys/files/KeyFileSave.h"
#include "operations/ApplicationContext.h"
#include "platform/SecureWipe.h"
#include "ui/keys/generation/KeyGenerationTab.h"
#include "ui/keys/generation/KeyGenerationWindow.h"
#include "ui/keys/generation/SaveKeyTab.h"

namespace zorv {

namespace {

// The chosen name as the key file engine takes it: with ".txt" when the text-file filter
// was the selected one.
std::string keyFileName(const ChosenKeyFile& chosen)
{
    // The chosen name is copied into a std::string here; every path out of this function either
    // returns that copy or wipes it.
    std::string name = chosen.name.toStdString();
    // With any other filter the name is kept exactly as typed, so a name without an extension
    // stays without one.
    if (!chosen.textFilter)
        return name;
    // withTextExtension returns a separate string, so the unextended copy is wiped before the
    // extended one is returned.
    std::string withExtension = withTextExtension(name);
    WipeString(name);
    return withExtension;
}

} // namespace

void KeyGenerationWindow::saveKey()
{
    // memoryTest shows its own out-of-memory message, so a failed check simply ends the command.
    if (!memoryTest())
        return;
    KeySet& keys = m_context.keys();
    KeySaveRequest request;
    request.keyText = keys.KeyText();
    request.copies = keys.KeyFileCopies();
    request.spacingKB = keys.CopySpacingKB();
    request.withHeader = m_saveTab->withHeader->isChecked();
    request.drives = m_drives;
    // The empty-key case is sent to the engine before any dialog opens, so no file is chosen when
    // there is nothing to save.
    if (keys.KeyText().empty()) {
        saveKeyFiles(request, m_context.port()); // says there is no key to save
        return;
    }

    // The dialog opens in the folder of the last successful choice, which is kept in m_saveFolder.
    const QString folder = dialogFolder(m_saveFolder);
    const QString proposed = QString::fromStdString(proposedKeyFileName(folder.toStdString(), true));
    const std::optional<ChosenKeyFile> chosen = m_chooseSaveFile(this, folder, proposed);
    // Both a cancelled dialog and an empty name end the command without touching the save tab.
    if (!chosen.has_value() || chosen->name.isEmpty())
        return;
    std::string name = keyFileName(*chosen);
    const QFileInfo file(QString::fromStdString(name));
    // The folder is remembered as soon as a name is chosen, even if the save then fails.
    m_saveFolder = file.absolutePath();
    m_saveTab->keyFile->setText(QString::fromStdString(name));
    request.fileName = name;

    // The window stays disabled for the whole run of saveKeyFiles, including any questions it asks
    // through the port, so no other command can start meanwhile.
    setEnabled(false);
    const KeySaveResult result = saveKeyFiles(request, m_context.port());
    setEnabled(true);
    // Only the std::string copy is wiped here; file still holds the name for the signal below.
    WipeString(name);

    if (result.clearFileName)
        m_saveTab->keyFile->clear();
    if (result.focusFileName)
        m_saveTab->keyFile->setFocus(Qt::OtherFocusReason);
    // The file is announced only when at least one copy was written.
    if (result.anySaved())
        emit keyFilePointed(file.absolutePath(), file.fileName());
}

void KeyGenerationWindow::loadKey()
{
    // Loading is refused while a key is being generated or typed, or while the generation tab is
    // disabled.
    if (m_module.activity() != KeyModuleActivity::Idle || !m_module.keyGenerationTabEnabled() || !memoryTest())
        return;
    const QString proposed = QString::fromStdString(proposedKeyLoadName(m_context.keys().KeyNumber()));
    const std::optional<ChosenKeyFile> chosen = m_chooseKeyFile(this, dialogFolder(m_loadFolder), proposed);
    if (!chosen.has_value() || chosen->name.isEmpty())
        return;
    std::string name = keyFileName(*chosen);
    const QFileInfo file(QString::fromStdString(name));
    m_loadFolder = file.absolutePath();
    // The file is announced before reading starts, so it is pointed out even when the load then
    // fails.
    emit keyFilePointed(file.absolutePath(), file.fileName());
    // The module enters its loading state and the key field is emptied before any reading, so the
    // state shows the load at once.
    m_module.keyLoadStarted();
    m_keyField->setText(QString());
    showState();

    // The key text is read into a SecureBytes buffer of kKeyTextMaximum bytes, seen as a
    // fixed-size char span, rather than into an ordinary string.
    SecureBytes buffer(kKeyTextMaximum);
    const std::span<char, kKeyTextMaximum> keyText(reinterpret_cast<char*>(buffer.data()), kKeyTextMaximum);
    // Only the Reading step is reported: the module records the attempt number the engine passes,
    // and the state is redrawn during the load.
    KeyLoadResult loaded = loadKeyFile(name, keyText, m_context.port(), [this](KeyLoadStep step, unsigned number) {
        if (step == KeyLoadStep::Reading) {
            m_module.keyLoadAttempt(number);
            showState();
        }
    });
    WipeString(name);
    // keyLoaded may still refuse the text, and its answer replaces loaded.loaded, so the module
    // tab is shown only for a key the module accepted.
    if (loaded.loaded)
        loaded.loaded = m_module.keyLoaded(std::string_view(keyText.data(), loaded.keyTextLength), loaded.loadedFrom);
    else
        m_module.keyLoadFailed();
    // The path the key came from is wiped once the module has taken it, whether the load succeeded
    // or failed.
    WipeString(loaded.loadedFrom);
    showState();
    if (loaded.loaded)
        showModuleTab();
}

} // namespace zorv
