#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace zorv {

class Interaction;
class KeySet;

// The keys of one operation as texts: any number of them, and the empty key (the constant
// key) when the person chose to encrypt without a key.
struct KeyTextSet {
    std::vector<std::string_view> texts;
    bool constantKey = false;

    std::size_t count() const { return texts.size() + (constantKey ? 1 : 0); }
};

// Folds the keys into the 64-byte key exactly as the key input window does: each key in
// turn into the key set's accumulator, whose order does not matter, then the accumulator
// copied out. With identicalKeysTest, a set in which keys cancel each other out is refused
// with the program's message through the port, and key is left zero. However it ends, the
// key set holds no key text, work bytes or keyed permutation afterwards.
bool FoldKeyTexts(KeySet& keys, Interaction& port, const KeyTextSet& texts, bool identicalKeysTest,
                  std::span<std::uint8_t, 64> key);

} // namespace zorv
