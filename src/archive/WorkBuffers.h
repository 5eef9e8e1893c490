#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "archive/ArchiveConstants.h"

namespace zorv {

// The two work buffers of archive input and output, 257,112 bytes each. Buffer A
// exists as long as this object; buffer B only while a compressed archive is written
// or read. Both hold plain file content while they are used, so every operation ends
// by wiping them (WorkBufferWipe).
class WorkBuffers {
public:
    static constexpr std::size_t kSize = kWorkBufferSize;

    WorkBuffers();
    ~WorkBuffers();
    WorkBuffers(const WorkBuffers&) = delete;
    WorkBuffers& operator=(const WorkBuffers&) = delete;

    std::uint8_t* a() { return m_a.get(); }

    // Reserves buffer B; false when memory is short. Reserving it twice is harmless.
    bool allocateB();
    // Wipes and frees buffer B.
    void releaseB();
    bool hasB() const { return m_b != nullptr; }
    // Buffer B, or nullptr while it is not reserved.
    std::uint8_t* b() { return m_b.get(); }

    // Overwrites both buffers with zeros.
    void wipe();
    // Overwrites the first bytes of each buffer (at most all of it), for a caller that
    // knows how far it wrote: a small record need not cost two whole buffers of zeros.
    void wipeFirst(std::size_t aBytes, std::size_t bBytes);

private:
    std::unique_ptr<std::uint8_t[]> m_a;
    std::unique_ptr<std::uint8_t[]> m_b;
};

// Wipes both work buffers when it goes out of scope, on every exit of an operation.
class [[nodiscard]] WorkBufferWipe {
public:
    explicit WorkBufferWipe(WorkBuffers& buffers) : m_buffers(buffers) {}
    ~WorkBufferWipe() { m_buffers.wipe(); }
    WorkBufferWipe(const WorkBufferWipe&) = delete;
    WorkBufferWipe& operator=(const WorkBufferWipe&) = delete;

private:
    WorkBuffers& m_buffers;
};

// Wipes, on every exit of an operation, only what it marked as used of the work buffers:
// for an operation that knows how far it writes into them, so that a small record does
// not cost two whole buffers of zeros. Every write into a buffer is marked before it is
// made; the buffers were wiped whole by whatever used them before.
class [[nodiscard]] UsedWorkBufferWipe {
public:
    explicit UsedWorkBufferWipe(WorkBuffers& buffers) : m_buffers(buffers) {}
    ~UsedWorkBufferWipe() { m_buffers.wipeFirst(m_usedA, m_usedB); }
    UsedWorkBufferWipe(const UsedWorkBufferWipe&) = delete;
    UsedWorkBufferWipe& operator=(const UsedWorkBufferWipe&) = delete;

    // The first bytes of A (of B) that will have been written to.
    void usesA(std::size_t bytes) { m_usedA = bytes > m_usedA ? bytes : m_usedA; }
    void usesB(std::size_t bytes) { m_usedB = bytes > m_usedB ? bytes : m_usedB; }

private:
    WorkBuffers& m_buffers;
    std::size_t m_usedA = 0;
    std::size_t m_usedB = 0;
};

} // namespace zorv
