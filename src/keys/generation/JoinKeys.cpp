/*
 * Turns the key accumulator into one joined key text and then restores the key set for a fresh
 * round. joinKeyTexts feeds a list of texts through the same fold-and-test path the key module
 * uses, then calls joinAccumulatedKey.
 */
#include "keys/generation/JoinKeys.h"

#include <algorithm>

#include "cipher/ZorvCipher.h"
#include "keys/KeySet.h"
#include "keys/generation/EntropyEstimate.h"
#include "keys/generation/KeyTextGenerator.h"

namespace zorv {

JoinedKey joinAccumulatedKey(KeySet& keySet)
{
    JoinedKey joined;
    joined.keyCount = keySet.KeyNumber();
    // The key size is switched to the largest entered size for the drawing and set back to this
    // value afterwards.
    const std::uint8_t rememberedSize = keySet.KeySize();

    if (keySet.characterSets().none())
        keySet.setCharacterSets(CharacterSets{});
    // Example: if only weak typed keys left the largest size at 0, the text is drawn at
    // kMinKeySize.
    keySet.setKeySize(std::max<unsigned>(KeySet::kMinKeySize, keySet.LargestKeySize()));

    keySet.cipher().ZorvKsa(keySet.KeyAccumulator().data(), KeySet::kAccumulatorSize, false);
    generateCompleteKeyText(keySet);
    // Read before the size is set back, so the result reports the size actually drawn.
    joined.keySize = keySet.KeySize();
    joined.keyTextLength = keySet.KeyTextLength();

    keySet.zeroAccumulator();
    keySet.setKeyNumber(1);
    keySet.setKeySize(rememberedSize);
    return joined;
}

JoinKeyTextsOutcome joinKeyTexts(KeySet& keySet, std::span<const std::string_view> keyTexts, JoinedKey* joined)
{
    if (keyTexts.size() < 2)
        return JoinKeyTextsOutcome::TooFewKeys;
    if (std::any_of(keyTexts.begin(), keyTexts.end(),
                    [](std::string_view text) { return text.size() > KeySet::kMaxKeyTextLength; }))
        return JoinKeyTextsOutcome::TooLong;

    keySet.zeroAccumulator();
    keySet.wipeKeyText();
    keySet.setKeyNumber(1);
    std::uint8_t largest = 0;
    // The key number rises between keys but not after the last one, so at the join it equals the
    // number of texts: three texts end at key number 3.
    for (std::size_t i = 0; i < keyTexts.size(); ++i) {
        keySet.setKeyText(keyTexts[i]);
        // Only the update of largest is wanted here; the returned estimate is dropped.
        EntropyEstimate(keySet.KeyText(), largest);
        if (!keySet.FoldKeyAndTest()) {
            keySet.wipeKeyText();
            keySet.zeroAccumulator();
            keySet.setKeyNumber(1);
            return JoinKeyTextsOutcome::IdenticalKeys;
        }
        if (i + 1 < keyTexts.size()) {
            keySet.setKeyNumber(keySet.KeyNumber() + 1);
            keySet.wipeKeyText();
        }
    }
    keySet.setLargestKeySize(largest);
    const JoinedKey result = joinAccumulatedKey(keySet);
    if (joined != nullptr)
        *joined = result;
    return JoinKeyTextsOutcome::Joined;
}

} // namespace zorv
