// Loading the pane from a text file and saving it to one.
#include <QFileInfo>
#include <QMainWindow>

#include "interaction/Interaction.h"
#include "operations/ApplicationContext.h"
#include "operations/write/TextFiles.h"
#include "platform/FileSystem.h"
#include "platform/SecureWipe.h"
#include "ui/DisplayText.h"
#include "ui/texts/TextPane.h"
#include "ui/texts/TextsMode.h"
#include "ui/texts/TextsModeTexts.h"
#include "ui/view/MainView.h"

namespace zorv {

namespace {

// toStdString gives UTF-8, so the file functions get the path as UTF-8 bytes; fromBytes turns such
// bytes back for display and for rememberFile.
std::string pathBytes(const QString& path)
{
    return path.toStdString();
}

} // namespace

QString TextsMode::dialogFolder() const
{
    // m_dialogFolder stays empty until the first load or save that succeeds, and until then
    // dialogs start in the context's default folder.
    return m_dialogFolder.isEmpty() ? fromBytes(m_context.defaultFolder()) : m_dialogFolder;
}

// The next dialog starts in the file's folder; after a save it proposes the same name again.
void TextsMode::rememberFile(const QString& path, bool asSaveName)
{
    const QFileInfo file(path);
    m_dialogFolder = file.absolutePath();
    // For example, a save to C:/notes/a.txt remembers C:/notes and a.txt. A load keeps the folder
    // but clears the name, so the next save proposes a fresh name rather than the name of the
    // loaded file.
    m_chosenSaveName = asSaveName ? file.fileName() : QString();
}

void TextsMode::load()
{
    Interaction& port = m_context.port();
    // The question comes only when the pane holds text. Any answer but OK, including closing the
    // box, leaves the pane unchanged.
    if (!m_pane.isEmpty() && port.ShowMessageBox(textsmode::shownString(textsmode::kLoadWarning),
                                                 kButtonOk | kButtonCancel, MessageKind::Caution) != kButtonOk) {
        focusPane();
        return;
    }
    const std::optional<ChosenTextFile> chosen =
        m_chooseFile(&m_view.window(), TextFileDialogKind::Open, dialogFolder(), m_chosenSaveName);
    if (!chosen) {
        focusPane();
        return;
    }
    // The extension comes from the chosen filter, so the path that is read can differ from the
    // name typed. The error report and rememberFile both use this completed path.
    const std::string path = WithTextExtension(pathBytes(chosen->name), chosen->textFilter);
    std::optional<std::string> content = ReadTextFile(path);
    if (!content) {
        port.ShowMessageBox(textsmode::shownString(textsmode::kReadFailed) + path, kButtonOk, MessageKind::Error);
        focusPane();
        return;
    }
    m_pane.replaceText(fromBytes(*content));
    // The file's bytes are overwritten once the pane holds its own copy of them.
    WipeString(*content);
    rememberFile(fromBytes(path), false);
    focusPane();
}

void TextsMode::save()
{
    Interaction& port = m_context.port();
    const QString folder = dialogFolder();
    const QString proposed =
        m_chosenSaveName.isEmpty() ? fromBytes(ProposeTextFileName(pathBytes(folder), true)) : m_chosenSaveName;
    const std::optional<ChosenTextFile> chosen =
        m_chooseFile(&m_view.window(), TextFileDialogKind::Save, folder, proposed);
    if (!chosen) {
        focusPane();
        return;
    }
    const std::string path = WithTextExtension(pathBytes(chosen->name), chosen->textFilter);
    // Only Yes replaces an existing file; both No and Cancel end the save without writing.
    if (pathExists(path) &&
        port.ShowMessageBox(textsmode::shownString(textsmode::kReplaceStart) + path +
                                textsmode::shownString(textsmode::kReplaceEnd),
                            kButtonYes | kButtonNo | kButtonCancel, MessageKind::Caution) != kButtonYes) {
        focusPane();
        return;
    }
    QString text = m_pane.text();
    std::string bytes = text.toStdString();
    text.fill(QChar(0));
    // The UTF-8 copy is wiped when save returns, whether the write succeeded or failed.
    const WipeOnExit wipeBytes(bytes);
    // Only a write that succeeds remembers the path, both as the save name and as the folder for
    // the next dialog.
    if (WriteTextFile(path, bytes))
        rememberFile(fromBytes(path), true);
    else
        port.ShowMessageBox(textsmode::shownString(textsmode::kWriteFailed) + path, kButtonOk, MessageKind::Error);
    focusPane();
}

} // namespace zorv
