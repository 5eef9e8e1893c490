#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "cipher/ZorvCipher.h"

namespace zorv {

// The ZORV-MAC of a program's bytes under a fixed, public key, as the seals of the programs
// and of the decrypting stub hold it. It finds accidental damage (a bad disk, a broken copy,
// a stray edit), not a deliberate change by someone who can also write a new seal.
class SealMac {
public:
    SealMac();
    void add(const std::uint8_t* bytes, std::size_t length);
    // The 20 MAC bytes; the cipher is wiped afterwards.
    std::array<std::uint8_t, 20> finish();

private:
    ZorvCipher m_cipher;
    std::array<std::uint8_t, 1 << 16> m_piece{};
};

} // namespace zorv
