#pragma once

#include <cstddef>
#include <cstdint>

namespace zorv {

// Zeroed memory for a large buffer that lives through a whole operation, straight from
// the system. It is placed so that the system can back it with large pages: touching a
// megabyte of it then takes one page fault instead of 256, and on a virtual machine a
// page fault can cost more than the work done in the page. Pages never touched are never
// given, as with any fresh memory. Empty (data() null) when the system has no memory.
class LargeBlock {
public:
    LargeBlock() = default;
    explicit LargeBlock(std::size_t size);
    ~LargeBlock();
    LargeBlock(LargeBlock&& other) noexcept;
    LargeBlock& operator=(LargeBlock&& other) noexcept;
    LargeBlock(const LargeBlock&) = delete;
    LargeBlock& operator=(const LargeBlock&) = delete;

    std::uint8_t* data() const { return m_data; }
    std::size_t size() const { return m_size; }
    explicit operator bool() const { return m_data != nullptr; }

private:
    void release();

    std::uint8_t* m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace zorv
