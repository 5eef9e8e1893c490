#pragma once

#include <cstdint>
#include <span>

namespace zorv {
class ZorvCipher;
}

namespace zorv::cli {

// The initialisation vector of one encryption. The desktop makes it from the clock alone,
// which a person clicking a button never repeats; a script runs encryptions within the
// same millisecond, and two messages under the same key and vector share their keystream.
// So the clock-made vector gets 16 bytes of the system's random source XORed in. It still
// travels in the message, so readers see no difference. False (vector zeroed) when the
// random source fails: then nothing may be encrypted.
bool makeFreshVector(ZorvCipher& cipher, std::span<std::uint8_t, 16> vector);

} // namespace zorv::cli
