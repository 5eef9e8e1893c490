/*
 * Buffer A is allocated zeroed with the object and buffer B only on request; every wipe uses
 * SecureZero, B is zeroed before it is freed, and wipeFirst clamps each count to kSize.
 */
#include "archive/WorkBuffers.h"

#include <algorithm>

#include <new>

#include "cipher/ZorvCipher.h"

namespace zorv {

WorkBuffers::WorkBuffers() : m_a(new std::uint8_t[kSize]()) {}

WorkBuffers::~WorkBuffers()
{
    wipe();
}

bool WorkBuffers::allocateB()
{
    if (m_b)
        return true;
    // nothrow turns a memory shortage into a false answer.
    m_b.reset(new (std::nothrow) std::uint8_t[kSize]());
    return m_b != nullptr;
}

void WorkBuffers::releaseB()
{
    if (!m_b)
        return;
    SecureZero(m_b.get(), kSize);
    m_b.reset();
}

void WorkBuffers::wipeFirst(std::size_t aBytes, std::size_t bBytes)
{
    SecureZero(m_a.get(), std::min(aBytes, kSize));
    if (m_b)
        SecureZero(m_b.get(), std::min(bBytes, kSize));
}

void WorkBuffers::wipe()
{
    SecureZero(m_a.get(), kSize);
    if (m_b)
        SecureZero(m_b.get(), kSize);
}

} // namespace zorv
