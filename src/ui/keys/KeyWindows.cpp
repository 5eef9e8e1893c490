#include "ui/keys/KeyWindows.h"

#include <QWidget>

#include "operations/ApplicationContext.h"
#include "operations/Workspace.h"
#include "ui/keys/KeyInputWindow.h"
#include "ui/view/CommandRegistry.h"

namespace zorv {

KeyWindows::KeyWindows(ApplicationContext& context, QWidget& window)
    : QObject(&window), m_context(context), m_window(window)
{
}

void KeyWindows::registerCommands(CommandRegistry& registry)
{
    registry.add(MainCommand::GenerateKey, [this] { generateKeysOnly(); });
}

KeyInputWindow& KeyWindows::keyInput()
{
    if (m_keyInput == nullptr)
        m_keyInput = new KeyInputWindow(m_context, &m_window);
    return *m_keyInput;
}

KeyGenerationOutcome KeyWindows::generateKeys(KeyPurpose purpose)
{
    if (!m_generateKeys)
        return {};
    return m_generateKeys(&m_window, purpose);
}

// "Generate key" only makes and saves keys: nothing is encrypted with them, so the keys
// accepted by Finish are wiped at once.
void KeyWindows::generateKeysOnly()
{
    const Workspace::FlowKeys flowKeys = m_context.workspace().flowKeys();
    generateKeys(KeyPurpose::KeysOnly);
}

} // namespace zorv
