#include "operations/SealMac.h"

#include <algorithm>
#include <cstring>

namespace zorv {

namespace {

// The fixed key and vector. Public on purpose: see SealMac.h.
constexpr std::array<std::uint8_t, 16> kSealKey = {'Z', 'O', 'R', 'V', ' ', 's', 'e', 'l',
                                                   'f', '-', 'c', 'h', 'e', 'c', 'k', '!'};
constexpr std::array<std::uint8_t, 16> kSealVector = {};

} // namespace

SealMac::SealMac()
{
    m_cipher.ZorvInitKeyIv(kSealKey.data(), static_cast<std::uint8_t>(kSealKey.size()), kSealVector.data(),
                           static_cast<std::uint8_t>(kSealVector.size()));
}

// The MAC runs over the bytes as ciphertext: decrypting a copy feeds them to it unchanged.
void SealMac::add(const std::uint8_t* bytes, std::size_t length)
{
    while (length > 0) {
        const std::size_t n = std::min(length, m_piece.size());
        std::memcpy(m_piece.data(), bytes, n);
        m_cipher.ZorvDecryptMac(m_piece.data(), n);
        bytes += n;
        length -= n;
    }
}

std::array<std::uint8_t, 20> SealMac::finish()
{
    m_cipher.ZorvMacFinal();
    std::array<std::uint8_t, 20> mac{};
    std::copy_n(m_cipher.MacValue(), mac.size(), mac.begin());
    m_cipher.ZorvWipe();
    return mac;
}

} // namespace zorv
