/*
 * Implements locked storage for key material that is zeroed before release. SecureBytes owns one
 * page-aligned allocation. It zeroes, locks and keeps that allocation out of dumps when it is
 * made, and release zeroes, unlocks and frees it for both the destructor and move assignment.
 * Moves hand the pointer over and leave the source empty. SecureText keeps a length over a
 * SecureBytes block and wipes the bytes it stops using.
 */
#include "keys/SecureBuffer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

#include "cipher/ZorvCipher.h"

namespace zorv {

namespace {

std::size_t pageSize()
{
    const long size = ::sysconf(_SC_PAGESIZE);
    // A failing sysconf falls back to 4096 bytes.
    return size > 0 ? static_cast<std::size_t>(size) : 4096u;
}

} // namespace

SecureBytes::SecureBytes(std::size_t size) : m_size(size)
{
    // Whole pages of its own, so that unlocking this block never unlocks a neighbour's.
    const std::size_t page = pageSize();
    // Rounds up to whole pages, at least one: on 4096-byte pages 64 bytes give 4096 and 5000 give
    // 8192, which also meets aligned_alloc's need for a size that is a multiple of the alignment.
    m_allocated = std::max<std::size_t>(page, (size + page - 1) / page * page);
    m_data = static_cast<std::uint8_t*>(std::aligned_alloc(page, m_allocated));
    if (m_data == nullptr)
        throw std::bad_alloc();
    // Zeroing the whole allocation makes a new block read as zero in isZero.
    std::memset(m_data, 0, m_allocated);
    (void)::mlock(m_data, m_allocated);
#ifdef MADV_DONTDUMP
    (void)::madvise(m_data, m_allocated, MADV_DONTDUMP);
#endif
}

SecureBytes::~SecureBytes()
{
    release();
}

SecureBytes::SecureBytes(SecureBytes&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0)),
      m_allocated(std::exchange(other.m_allocated, 0))
{
}

SecureBytes& SecureBytes::operator=(SecureBytes&& other) noexcept
{
    if (this != &other) {
        // The old block is wiped and freed before this one takes over the other's pointer.
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_allocated = std::exchange(other.m_allocated, 0);
    }
    return *this;
}

void SecureBytes::release()
{
    if (m_data == nullptr)
        return;
    // The full allocation is wiped, not only the m_size bytes in use.
    SecureZero(m_data, m_allocated);
    (void)::munlock(m_data, m_allocated);
    std::free(m_data);
    m_data = nullptr;
    m_size = 0;
    m_allocated = 0;
}

void SecureBytes::zero()
{
    SecureZero(m_data, m_size);
}

bool SecureBytes::isZero() const
{
    return std::all_of(m_data, m_data + m_size, [](std::uint8_t byte) { return byte == 0; });
}

SecureText::SecureText(std::size_t capacity) : m_bytes(capacity) {}

bool SecureText::assign(std::string_view text)
{
    if (text.size() > m_bytes.size())
        return false;
    // memmove tolerates a source inside this same block; an empty text skips the copy.
    if (!text.empty())
        std::memmove(m_bytes.data(), text.data(), text.size());
    // Wipes the tail the old text leaves behind: going from 10 bytes to 4 zeroes bytes 4 to 9.
    if (text.size() < m_length)
        SecureZero(m_bytes.data() + text.size(), m_length - text.size());
    m_length = text.size();
    return true;
}

bool SecureText::push_back(char character)
{
    if (m_length == m_bytes.size())
        return false;
    m_bytes[m_length++] = static_cast<std::uint8_t>(character);
    return true;
}

void SecureText::clear()
{
    m_bytes.zero();
    m_length = 0;
}

} // namespace zorv
