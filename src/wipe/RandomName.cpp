/*
 * Turns cipher keystream into names from a fixed alphabet, for renaming wiped entries.
 */
#include "wipe/RandomName.h"

#include <cstdint>

#include "cipher/ZorvCipher.h"

namespace zorv {

std::string RandomName(ZorvCipher& cipher, std::size_t length)
{
    constexpr std::uint8_t kLowSixBits = 0x3f;
    std::string name(length, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(name.data());
    cipher.ZorvKeystream(bytes, length);
    for (std::size_t i = 0; i < length; ++i) {
        std::uint8_t index = bytes[i] & kLowSixBits;
        // Indices 58 to 63 are drawn again rather than folded, so no character gets extra weight;
        // byte 0x7b gives 59 and is replaced.
        while (index >= kRandomNameAlphabet.size()) {
            std::uint8_t again = 0;
            cipher.ZorvKeystream(&again, 1);
            index = again & kLowSixBits;
        }
        name[i] = kRandomNameAlphabet[index];
    }
    return name;
}

} // namespace zorv
