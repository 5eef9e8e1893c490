#include "ui/archive/writing/KeyVerification.h"

#include <string>

#include <QCoreApplication>

#include "interaction/Interaction.h"
#include "keys/KeySet.h"
#include "ui/keys/KeyInputWindow.h"

namespace zorv {

namespace {

// Every byte is looked at, whatever the first difference: how long the comparison takes
// says nothing about the keys.
bool sameKey(std::span<const std::uint8_t, 64> a, std::span<const std::uint8_t, 64> b)
{
    std::uint8_t difference = 0;
    for (std::size_t i = 0; i < a.size(); ++i)
        difference |= static_cast<std::uint8_t>(a[i] ^ b[i]);
    return difference == 0;
}

} // namespace

KeyVerification VerifyKeys(KeyInputWindow& window, KeySet& keys, Interaction& port,
                           std::span<const std::uint8_t, 64> key)
{
    window.setVerification(true);
    const bool accepted = window.collectKeys();
    window.setVerification(false);
    if (!accepted)
        return KeyVerification::Aborted;
    const bool same = sameKey(keys.KeyAccumulator(), key);
    keys.zeroAccumulator();
    if (same)
        return KeyVerification::Verified;
    port.ShowMessageBox(QCoreApplication::translate(
                            "KeyVerification", "Keys are different. Please re-input them. Encryption will not proceed")
                            .toStdString(),
                        kButtonOk, MessageKind::Error);
    return KeyVerification::Different;
}

} // namespace zorv
