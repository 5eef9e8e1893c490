// Encrypting and decrypting the pane: the keys come from the key windows, the cipher work
// from the text engine; the pane gets the result.
#include <QByteArray>

#include "keys/KeySet.h"
#include "operations/ApplicationContext.h"
#include "operations/write/TextWithKeySet.h"
#include "platform/SecureWipe.h"
#include "ui/DisplayText.h"
#include "ui/keys/KeyInputWindow.h"
#include "ui/keys/KeyWindows.h"
#include "ui/texts/TextPane.h"
#include "ui/texts/TextsMode.h"

namespace zorv {

namespace {

// The pane's text as the UTF-8 bytes the engine works on; the copies Qt made on the way
// are overwritten.
std::string paneBytes(const TextPane& pane)
{
    QString text = pane.text();
    QByteArray utf8 = text.toUtf8();
    std::string bytes(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    utf8.fill('\0');
    text.fill(QChar(0));
    return bytes;
}

} // namespace

bool TextsMode::encrypt()
{
    m_encryptionRanToEnd = false;
    if (!memoryTest())
        return false;
    if (m_pane.isEmpty()) {
        focusPane();
        return false;
    }
    if (!m_keys.generateKeys(KeyPurpose::Text).accepted) {
        m_context.workspace().endFlow();
        focusPane();
        return false;
    }

    // The keys once more, in the key input window; the first ones are kept aside meanwhile.
    TextEncryptionKeys keys(m_context.keys());
    KeyInputWindow& verification = m_keys.keyInput();
    verification.setVerification(true);
    const bool entered = verification.collectKeys();
    verification.setVerification(false);
    keys.takeVerification(entered);

    std::string text = paneBytes(m_pane);
    const WipeOnExit wipeText(text);
    TextEncryptResult result = keys.encrypt(text, m_context.cipher(), m_context.port());
    if (result.paneText) {
        m_pane.replaceText(fromBytes(*result.paneText));
        WipeString(*result.paneText);
    }
    m_encryptionRanToEnd = result.ranToEnd();
    focusPane();
    return m_encryptionRanToEnd;
}

bool TextsMode::decrypt()
{
    if (!memoryTest())
        return false;
    if (m_pane.isEmpty()) {
        focusPane();
        return false;
    }
    if (!m_keys.keyInput().collectKeys()) {
        focusPane();
        return false;
    }

    QString armoured = m_pane.text();
    std::string message = paneBytes(m_pane);
    const WipeOnExit wipeMessage(message);
    // The decrypted text is shown before the MAC is reported, so the person sees what came
    // out before choosing whether to keep it.
    bool replaced = false;
    const auto showDecrypted = [this, &replaced](const std::string& plaintext) {
        m_pane.replaceText(fromBytes(plaintext));
        replaced = true;
    };
    TextDecryptResult result =
        DecryptTextWithKeySet(message, m_context.keys(), m_context.cipher(), m_context.port(), showDecrypted);
    if (result.paneText) {
        m_pane.replaceText(fromBytes(*result.paneText));
        WipeString(*result.paneText);
    } else if (replaced) {
        m_pane.replaceText(armoured);
    }
    armoured.fill(QChar(0));
    focusPane();
    return result.outcome == TextDecryptOutcome::Authenticated;
}

} // namespace zorv
