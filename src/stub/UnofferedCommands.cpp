// The main window's commands that the decrypting program does not offer. The window it
// shares with the desktop program names them, but in decryption-only mode they are never
// reached (MainWindow refuses them before they run); these stand-ins answer for them so that
// the writing, wiping and key generation code stays out of the program. A command of the
// desktop program that the decrypting program does not stand in for fails to link here, and
// so cannot slip in unnoticed.
#include "operations/write/SavedKeysAtStartUp.h"
#include "operations/write/Wiping.h"
#include "ui/archive/writing/EncryptFlow.h"
#include "ui/archive/writing/UpdateFlow.h"
#include "ui/texts/TextFileDialog.h"
#include "ui/texts/TextsMode.h"
#include "wipe/WipeRounds.h"

namespace zorv {

WipeButtonResult WipeSelectedEntries(ApplicationContext&, Interaction&, std::uint16_t, const std::function<void()>&)
{
    return {};
}

bool CheckSavedKeysAfterWipe(KeySet&, const std::string&)
{
    return false;
}

std::string SavedKeysFilePath()
{
    return {};
}

// The rounds box is hidden with the rest of the wiping controls: it keeps the count it has.
std::optional<std::uint16_t> ParseWipeRounds(std::string_view)
{
    return std::nullopt;
}

// Encrypt and Update write archives.
ArchiveWriteFlow::ArchiveWriteFlow(MainWindow& main, ApplicationContext& context) : m_main(main), m_context(context) {}

ArchiveWriteFlow::~ArchiveWriteFlow() = default;

void EncryptFlow::run() {}

void UpdateFlow::run() {}

// The texts mode's panel is part of the shared window, hidden with the mode; the commands
// that encrypt, decrypt, load and save texts are never reached.
bool TextsMode::encrypt()
{
    return false;
}

bool TextsMode::decrypt()
{
    return false;
}

void TextsMode::load() {}

void TextsMode::save() {}

std::optional<ChosenTextFile> chooseTextFile(QWidget*, TextFileDialogKind, const QString&, const QString&)
{
    return std::nullopt;
}

} // namespace zorv
