/*
 * Holds a natural number as 32-bit limbs, least significant first, with zero as the empty vector.
 * Every operation ends with trim, so the limb count alone orders values of different lengths.
 */
#include "keys/ExactNatural.h"

#include <bit>

namespace zorv {

ExactNatural::ExactNatural(std::uint32_t value)
{
    if (value != 0)
        m_limbs.push_back(value);
}

ExactNatural ExactNatural::power(std::uint32_t base, unsigned exponent)
{
    ExactNatural result(1);
    for (unsigned i = 0; i < exponent; ++i)
        result.multiplySmall(base);
    return result;
}

void ExactNatural::multiplySmall(std::uint32_t factor)
{
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : m_limbs) {
        // This cannot overflow: (2^32 - 1) * (2^32 - 1) + (2^32 - 1) is below 2^64, and the high
        // half becomes the next carry.
        const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
        limb = static_cast<std::uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        m_limbs.push_back(static_cast<std::uint32_t>(carry));
    trim();
}

ExactNatural& ExactNatural::operator-=(const ExactNatural& other)
{
    if (*this < other) {
        m_limbs.clear();
        return *this;
    }
    std::uint64_t borrow = 0;
    for (std::size_t i = 0; i < m_limbs.size(); ++i) {
        // Since this is not below other, other has no more limbs than this, so this loop covers
        // all of them. E.g. {0, 1} minus {1}: limb 0 borrows and becomes 0xFFFFFFFF, limb 1
        // becomes 0, and trim leaves {0xFFFFFFFF}.
        const std::uint64_t subtrahend = (i < other.m_limbs.size() ? other.m_limbs[i] : 0u) + borrow;
        const std::uint64_t minuend = m_limbs[i];
        borrow = minuend < subtrahend ? 1u : 0u;
        m_limbs[i] = static_cast<std::uint32_t>(minuend + (borrow << 32) - subtrahend);
    }
    trim();
    return *this;
}

std::size_t ExactNatural::bitLength() const
{
    if (m_limbs.empty())
        return 0;
    return (m_limbs.size() - 1) * 32 + static_cast<std::size_t>(std::bit_width(m_limbs.back()));
}

bool operator<(const ExactNatural& a, const ExactNatural& b)
{
    if (a.m_limbs.size() != b.m_limbs.size())
        return a.m_limbs.size() < b.m_limbs.size();
    for (std::size_t i = a.m_limbs.size(); i-- > 0;) {
        if (a.m_limbs[i] != b.m_limbs[i])
            return a.m_limbs[i] < b.m_limbs[i];
    }
    return false;
}

void ExactNatural::trim()
{
    while (!m_limbs.empty() && m_limbs.back() == 0)
        m_limbs.pop_back();
}

} // namespace zorv
