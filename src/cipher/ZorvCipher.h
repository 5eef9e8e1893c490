#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/SecureWipe.h"

namespace zorv {

// Everything the cipher and its MAC carry from step to step.
struct ZorvState {
    std::array<std::uint8_t, 256> P{};           // the permutation
    std::uint8_t s = 0;                          // running index
    std::uint8_t n = 0;                          // step counter; P[n] is exchanged with P[s] in each step
    std::array<std::uint8_t, 32> T{};            // MAC table, eight groups of four bytes
    std::uint8_t m1 = 0, m2 = 0, m3 = 0, m4 = 0; // MAC registers
};

// The ZORV stream cipher with ZORV-MAC fused into its keystream steps.
//
// One object is one cipher context: initialise with key and vector, run any number of
// buffers through it (consecutive calls continue one stream), finish the MAC, draw
// more keystream if wanted, wipe. Every archive and message depends on these steps
// being exact, byte for byte.
class ZorvCipher {
public:
    static constexpr std::size_t kMacSize = 20;

    ZorvCipher() = default;
    ZorvCipher(const ZorvCipher&) = delete;
    ZorvCipher& operator=(const ZorvCipher&) = delete;
    ~ZorvCipher() { ZorvWipe(); }

    // One key schedule run of 768 steps. keyLength is 1 to 256 and a power of two.
    // With keep == false the context is reset first; with keep == true the MAC state stays.
    void ZorvKsa(const std::uint8_t* key, unsigned keyLength, bool keep);
    // A fresh stream and MAC: the key with a reset, then the vector without one.
    void ZorvInitKeyIv(const std::uint8_t* key, std::uint8_t keyLength, const std::uint8_t* vector,
                       std::uint8_t vectorLength);

    // Overwrites the buffer with the next keystream bytes.
    void ZorvKeystream(std::uint8_t* buffer, std::size_t length);
    // XORs the next keystream bytes into the buffer; the MAC does not see them.
    void ZorvXor(std::uint8_t* buffer, std::size_t length);
    // Encrypts in place and feeds the resulting ciphertext to the MAC.
    void ZorvEncryptMac(std::uint8_t* buffer, std::size_t length);
    // The same from one buffer into another (they may be the same, not overlap otherwise):
    // the source is left as it was.
    void ZorvEncryptMac(const std::uint8_t* source, std::uint8_t* target, std::size_t length);
    // Decrypts in place and feeds the incoming ciphertext to the MAC.
    void ZorvDecryptMac(std::uint8_t* buffer, std::size_t length);
    // Finishes the MAC; MacValue() then holds the 20-byte MAC value. The stream goes on.
    void ZorvMacFinal();
    // Back to the starting permutation 0..255 with s = n = 0 and a clear MAC state, as a
    // fresh schedule run finds it; for callers that mix samples in with keep = true.
    void ZorvResetPermutation();
    // Takes over the whole state of another context. With a context that has run only the
    // key's schedule, this and a schedule of the vector with keep == true start the same
    // stream as ZorvInitKeyIv, without running the key's schedule again for every unit.
    void ZorvCopyState(const ZorvCipher& other);

    // Zeroes the whole context, the permutation included.
    void ZorvWipe();

    const std::uint8_t* MacValue() const { return m_T.data(); }
    // A copy of the whole context, for inspection.
    ZorvState State() const;

private:
    enum class StepMode { Keystream, Xor, EncryptMac, DecryptMac };
    // apart: source and target are different buffers; otherwise the bytes are encrypted
    // where they lie, in target.
    template <StepMode mode, bool apart>
    void runSteps(const std::uint8_t* source, std::uint8_t* target, std::size_t length);
    void reset();
    void mirrorPermutation();

    // The permutation is held twice in a row: the entry at i + 256 equals the one at i.
    // A sum of two indices can then address the table without wrapping it first, which
    // takes an instruction off the loop-carried chains of the keystream and the MAC.
    alignas(64) std::array<std::uint8_t, 512> m_P{};
    std::array<std::uint8_t, 32> m_T{};
    std::uint8_t m_s = 0;
    std::uint8_t m_n = 0;
    std::uint8_t m_m1 = 0, m_m2 = 0, m_m3 = 0, m_m4 = 0;
};

// Compares two byte strings (MAC values, keys) without stopping at the first difference,
// so the time taken says nothing about where they differ.
bool ConstantTimeEqual(const std::uint8_t* a, const std::uint8_t* b, std::size_t length);

} // namespace zorv
