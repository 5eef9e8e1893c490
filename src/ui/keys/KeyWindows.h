#pragma once

#include <QObject>

#include "ui/keys/KeyGenerationRunner.h"

class QWidget;

namespace zorv {

class ApplicationContext;
class CommandRegistry;
class KeyInputWindow;

// The key windows that the families of one main window share: the one key input window,
// with what it remembers (the folder "Load key" starts in), and the key generation module
// that the flows needing new keys open (encryption of files or texts, "Generate key").
// Owned by the main window, as its child.
class KeyWindows : public QObject {
public:
    KeyWindows(ApplicationContext& context, QWidget& window);

    // "Generate key [Ck]": the module opened for keys only.
    void registerCommands(CommandRegistry& registry);

    // Made when it is first needed, as the main window's child.
    KeyInputWindow& keyInput();

    // The program gives the real module; tests give a stand-in that puts known keys in the
    // key set. Until one is given, no keys are made.
    void setKeyGenerationRunner(KeyGenerationRunner runner) { m_generateKeys = std::move(runner); }
    KeyGenerationOutcome generateKeys(KeyPurpose purpose);

private:
    void generateKeysOnly();

    ApplicationContext& m_context;
    QWidget& m_window;
    KeyInputWindow* m_keyInput = nullptr;
    KeyGenerationRunner m_generateKeys;
};

} // namespace zorv
