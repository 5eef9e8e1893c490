#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorv {

// A non-negative integer of any size, with just what the key-strength figures need:
// powers of small bases, subtraction and the bit length. Counting key texts exactly
// (98^155 and 256^155 are far beyond any machine number) keeps those figures free of
// rounding questions.
class ExactNatural {
public:
    ExactNatural() = default;
    explicit ExactNatural(std::uint32_t value);

    static ExactNatural power(std::uint32_t base, unsigned exponent);

    // Subtracts a value not larger than this one; a larger one leaves zero.
    ExactNatural& operator-=(const ExactNatural& other);

    // Number of binary digits; 0 for zero. A value X has 2^(bitLength - 1) <= X < 2^bitLength.
    std::size_t bitLength() const;
    bool isZero() const { return m_limbs.empty(); }

    friend bool operator<(const ExactNatural& a, const ExactNatural& b);

private:
    void multiplySmall(std::uint32_t factor);
    void trim();

    std::vector<std::uint32_t> m_limbs; // least significant first, no leading zero limbs
};

} // namespace zorv
