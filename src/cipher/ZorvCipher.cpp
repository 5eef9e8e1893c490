#include "cipher/ZorvCipher.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>
#include <string.h> // explicit_bzero

namespace zorv {

namespace {

constexpr int kSchedulePasses = 3;
constexpr int kMacPostRounds = 24;

// The registers m1..m4 as the bytes of one word, m1 at the lowest table address.
inline std::uint32_t packGroup(unsigned m1, unsigned m2, unsigned m3, unsigned m4)
{
    if constexpr (std::endian::native == std::endian::little)
        return m1 | (m2 << 8) | (m3 << 16) | (m4 << 24);
    else
        return m4 | (m3 << 8) | (m2 << 16) | (m1 << 24);
}

// The four registers XORed into table group j, as one 32-bit word in table byte order.
inline void xorIntoGroup(std::uint8_t* table, unsigned group, unsigned m1, unsigned m2, unsigned m3, unsigned m4)
{
    // One 32-bit read-modify-write in table byte order instead of four byte updates.
    std::uint32_t word;
    std::memcpy(&word, table + 4 * group, sizeof word);
    word ^= packGroup(m1, m2, m3, m4);
    std::memcpy(table + 4 * group, &word, sizeof word);
}

// The exchange of step i (P[i] takes ps, P[s] takes pi, both halves of the mirrored
// table) and the entry P[i + 1] after it. That entry is read before the exchange is
// stored, so the read never waits for the store's address and stays off the chain that
// carries s; the rare case where the exchange hits it (s == i + 1) is patched afterwards.
inline unsigned exchangeAndPeekNext(std::uint8_t* P, unsigned i, unsigned s, unsigned ps, unsigned pi)
{
    const unsigned next = (i + 1u) & 0xFFu;
    unsigned nextPi = P[next];
    P[i] = P[i + 256] = static_cast<std::uint8_t>(ps);
    P[s] = P[s + 256] = static_cast<std::uint8_t>(pi);
    if (s == next) [[unlikely]] {
        // A branch, not a conditional move: a move would put s back on the chain of pi.
        __asm__ volatile("");
        nextPi = pi;
    }
    return nextPi;
}

} // namespace

bool ConstantTimeEqual(const std::uint8_t* a, const std::uint8_t* b, std::size_t length)
{
    unsigned difference = 0;
    for (std::size_t i = 0; i < length; ++i)
        difference |= static_cast<unsigned>(a[i] ^ b[i]);
    return difference == 0;
}

ZorvState ZorvCipher::State() const
{
    ZorvState state;
    std::copy_n(m_P.begin(), 256, state.P.begin());
    state.s = m_s;
    state.n = m_n;
    state.T = m_T;
    state.m1 = m_m1;
    state.m2 = m_m2;
    state.m3 = m_m3;
    state.m4 = m_m4;
    return state;
}

void ZorvCipher::reset()
{
    for (unsigned i = 0; i < 256; ++i)
        m_P[i] = static_cast<std::uint8_t>(i);
    m_s = 0;
    m_T.fill(0);
    m_m1 = m_m2 = m_m3 = m_m4 = 0;
}

void ZorvCipher::mirrorPermutation()
{
    std::memcpy(m_P.data() + 256, m_P.data(), 256);
}

// The schedule keeps the permutation mirrored as it goes and exchanges as the keystream
// loop does (exchangeAndPeekNext): both take work off the chain that carries s.
void ZorvCipher::ZorvKsa(const std::uint8_t* key, unsigned keyLength, bool keep)
{
    assert(keyLength >= 1 && keyLength <= 256 && (keyLength & (keyLength - 1)) == 0);
    if (!keep) {
        reset();
        mirrorPermutation();
    }
    std::uint8_t* P = m_P.data();
    const unsigned keyMask = keyLength - 1;
    unsigned s = m_s;
    unsigned pi = P[0];
    for (int pass = 0; pass < kSchedulePasses; ++pass) {
        for (unsigned i = 0; i < 256; ++i) {
            s = P[s + ((pi + key[i & keyMask]) & 0xFFu)];
            pi = exchangeAndPeekNext(P, i, s, P[s], pi);
        }
    }
    m_s = static_cast<std::uint8_t>(s);
    m_n = 0;
}

void ZorvCipher::ZorvInitKeyIv(const std::uint8_t* key, std::uint8_t keyLength, const std::uint8_t* vector,
                               std::uint8_t vectorLength)
{
    ZorvKsa(key, keyLength, false);
    ZorvKsa(vector, vectorLength, true);
}

// The keystream loop, one instance per mode so the per-byte work has no branches on
// the mode. State lives in full-width locals for the whole buffer and is written back
// once. Two further details keep the loop-carried chains short:
// - P[n] of the next step is read before this step's exchange is stored
//   (exchangeAndPeekNext);
// - sums of two table values index the mirrored table directly.
template <ZorvCipher::StepMode mode, bool apart>
void ZorvCipher::runSteps(const std::uint8_t* source, std::uint8_t* target, std::size_t length)
{
    // In place the bytes are read through the pointer they are written through, so the
    // compiler sees that a byte's store never changes a later byte.
    const std::uint8_t* from = apart ? source : target;
    constexpr bool withMac = mode == StepMode::EncryptMac || mode == StepMode::DecryptMac;
    if (length == 0)
        return;
    std::uint8_t* P = m_P.data();
    std::uint8_t* T = m_T.data();
    unsigned s = m_s;
    unsigned n = m_n;
    unsigned m1 = m_m1, m2 = m_m2, m3 = m_m3, m4 = m_m4;
    unsigned pn = P[n];

    for (std::size_t i = 0; i < length; ++i) {
        s = P[s + pn];
        const unsigned ps = P[s];
        const unsigned k = P[P[ps] + 1u];
        const unsigned in = from[i];
        const unsigned out = mode == StepMode::Keystream ? k : (in ^ k);
        target[i] = static_cast<std::uint8_t>(out);
        if constexpr (withMac) {
            const unsigned y = mode == StepMode::EncryptMac ? out : in;
            m4 = P[m4 + m3];
            m3 = P[m3 + m2];
            m2 = P[m2 + m1];
            m1 = P[((s + y) & 0xFFu) + m1];
            xorIntoGroup(T, n & 7u, m1, m2, m3, m4);
        }
        pn = exchangeAndPeekNext(P, n, s, ps, pn);
        n = (n + 1u) & 0xFFu;
    }

    m_s = static_cast<std::uint8_t>(s);
    m_n = static_cast<std::uint8_t>(n);
    if constexpr (withMac) {
        m_m1 = static_cast<std::uint8_t>(m1);
        m_m2 = static_cast<std::uint8_t>(m2);
        m_m3 = static_cast<std::uint8_t>(m3);
        m_m4 = static_cast<std::uint8_t>(m4);
    }
}

void ZorvCipher::ZorvKeystream(std::uint8_t* buffer, std::size_t length)
{
    runSteps<StepMode::Keystream, false>(buffer, buffer, length);
}

void ZorvCipher::ZorvXor(std::uint8_t* buffer, std::size_t length)
{
    runSteps<StepMode::Xor, false>(buffer, buffer, length);
}

void ZorvCipher::ZorvEncryptMac(std::uint8_t* buffer, std::size_t length)
{
    runSteps<StepMode::EncryptMac, false>(buffer, buffer, length);
}

void ZorvCipher::ZorvEncryptMac(const std::uint8_t* source, std::uint8_t* target, std::size_t length)
{
    runSteps<StepMode::EncryptMac, true>(source, target, length);
}

void ZorvCipher::ZorvDecryptMac(std::uint8_t* buffer, std::size_t length)
{
    runSteps<StepMode::DecryptMac, false>(buffer, buffer, length);
}

void ZorvCipher::ZorvMacFinal()
{
    std::uint8_t* P = m_P.data();
    unsigned s = m_s;
    // The post-rounds use their own copies of n and the registers: the context keeps
    // the values from before the finish.
    unsigned n = m_n;
    unsigned m1 = m_m1, m2 = m_m2, m3 = m_m3, m4 = m_m4;
    for (unsigned round = 1; round <= kMacPostRounds; ++round) {
        const unsigned pn = P[n];
        s = P[s + pn];
        m4 = P[(m4 + m3 + round) & 0xFFu];
        m3 = P[(m3 + m2 + round) & 0xFFu];
        m2 = P[(m2 + m1 + round) & 0xFFu];
        m1 = P[(s + m1 + round) & 0xFFu];
        xorIntoGroup(m_T.data(), n & 7u, m1, m2, m3, m4);
        P[n] = P[n + 256] = P[s];
        P[s] = P[s + 256] = static_cast<std::uint8_t>(pn);
        n = (n + 1u) & 0xFFu;
    }
    m_s = static_cast<std::uint8_t>(s);

    // The table is the key of this run; the schedule only reads it.
    std::array<std::uint8_t, 32> table = m_T;
    ZorvKsa(table.data(), static_cast<unsigned>(table.size()), true);
    SecureZero(table.data(), table.size());
    ZorvKeystream(m_T.data(), kMacSize);
}

void ZorvCipher::ZorvResetPermutation()
{
    reset();
    mirrorPermutation();
    m_n = 0;
}

void ZorvCipher::ZorvCopyState(const ZorvCipher& other)
{
    m_P = other.m_P;
    m_T = other.m_T;
    m_s = other.m_s;
    m_n = other.m_n;
    m_m1 = other.m_m1;
    m_m2 = other.m_m2;
    m_m3 = other.m_m3;
    m_m4 = other.m_m4;
}

void ZorvCipher::ZorvWipe()
{
    SecureZero(m_P.data(), m_P.size());
    SecureZero(m_T.data(), m_T.size());
    m_s = m_n = 0;
    m_m1 = m_m2 = m_m3 = m_m4 = 0;
}

} // namespace zorv
