#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zorv {

class KeySet;

// What a join made: the accumulated key stands in KeyText.
struct JoinedKey {
    std::uint32_t keyCount = 0;     // how many keys were joined
    std::uint8_t keySize = 0;       // its size in bytes: the largest size among the keys
    std::uint8_t keyTextLength = 0; // its number of characters
};

// Turns the keys folded so far (the last one included, already tested) into one key
// text. The accumulator keys a fresh permutation, from which a key text of the largest
// key size among the entered keys is drawn over the selected groups, exactly as a mouse
// key is drawn. The accumulator is zeroed afterwards, the key count returns to 1 and the
// key size to what it was. As the accumulator is the XOR of the keys' contributions, the
// result depends on the set of keys, the largest size and the groups, not on the order.
JoinedKey joinAccumulatedKey(KeySet& keySet);

enum class JoinKeyTextsOutcome { TooFewKeys, TooLong, IdenticalKeys, Joined };

// Joins a whole list of key texts in one go, each counting as a typed key (its size is
// its entropy estimate), as if they had been entered one after another in the key
// generation module and joined there. The key set starts afresh. On success KeyText holds
// the accumulated key; on a refusal the key set is emptied. No message is shown.
JoinKeyTextsOutcome joinKeyTexts(KeySet& keySet, std::span<const std::string_view> keyTexts,
                                 JoinedKey* joined = nullptr);

} // namespace zorv
