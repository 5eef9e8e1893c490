#pragma once

#include <cstdint>
#include <span>

namespace zorv {

class ZorvCipher;

// The initialisation vector of one encryption. A vector made from the clock alone repeats
// when two encryptions fall within the same millisecond (a script, a fast double press),
// and two messages under the same key and vector share their keystream. So the clock-made
// vector gets 16 bytes of the system's random source XORed in. It still
// travels in the message, so readers see no difference. False (vector zeroed) when the
// random source fails: then nothing may be encrypted.
bool MakeFreshVector(ZorvCipher& cipher, std::span<std::uint8_t, 16> vector);

// The random half of MakeFreshVector, for a vector already made from the clock (the one
// the key generation module shows): 16 bytes of the system's random source XORed in.
// False (vector zeroed) when the random source fails.
bool MixSystemRandomness(std::span<std::uint8_t, 16> vector);

} // namespace zorv
