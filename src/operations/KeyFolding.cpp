/*
 * Folds key texts into a 64-byte key inside one key-entry session of the KeySet, opened by
 * beginKeyEntry and closed by endKeyEntry whether the folding passed or not.
 */
#include "operations/KeyFolding.h"

#include <algorithm>
#include <string>

#include "interaction/Interaction.h"
#include "keys/KeyMessages.h"
#include "keys/KeySet.h"
#include "platform/SecureWipe.h"

namespace zorv {

bool FoldKeyTexts(KeySet& keys, Interaction& port, const KeyTextSet& texts, bool identicalKeysTest,
                  std::span<std::uint8_t, 64> key)
{
    // Zeroed first, so a refusal leaves the key all zero rather than holding earlier bytes.
    SecureZero(key.data(), key.size());
    keys.beginKeyEntry();
    const auto foldOne = [&](std::string_view text) {
        keys.setKeyText(text);
        const bool passed = keys.FoldKeyAndTest();
        keys.wipeKeyText();
        // Without identicalKeysTest a failed test is ignored and folding goes on.
        return passed || !identicalKeysTest;
    };
    bool passed = true;
    // Once a key fails, && skips folding the remaining keys and the constant key.
    for (const std::string_view text : texts.texts)
        passed = passed && foldOne(text);
    if (passed && texts.constantKey)
        passed = foldOne({});
    if (passed)
        std::copy(keys.KeyAccumulator().begin(), keys.KeyAccumulator().end(), key.begin());
    keys.endKeyEntry(KeyWindow::InputWindow);
    if (!passed)
        port.ShowMessageBox(std::string(keytext::kIdenticalKeys), kButtonOk, MessageKind::Caution);
    return passed;
}

} // namespace zorv
