#include "platform/LargeBlock.h"

#include <sys/mman.h>
#include <unistd.h>

#include <utility>

namespace zorv {

namespace {

// The size of the large pages of x86-64 and of most 64-bit ARM systems.
constexpr std::size_t kLargePage = std::size_t{2} << 20;

} // namespace

LargeBlock::LargeBlock(std::size_t size)
{
    if (size == 0)
        return;
    // Mapped with a large page's worth to spare, so that the block can begin on a large
    // page's boundary; what lies before and after it is given back at once.
    const std::size_t mapped = size + kLargePage;
    void* area = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (area == MAP_FAILED)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(area);
    const std::uintptr_t aligned = (start + kLargePage - 1) & ~(kLargePage - 1);
    const std::size_t pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const std::size_t used = (size + pageSize - 1) / pageSize * pageSize;
    if (aligned > start)
        (void)::munmap(area, aligned - start);
    if (start + mapped > aligned + used)
        (void)::munmap(reinterpret_cast<void*>(aligned + used), start + mapped - (aligned + used));
    m_data = reinterpret_cast<std::uint8_t*>(aligned);
    m_size = size;
    // Only advice: without large pages the block works the same, page by page.
    (void)::madvise(m_data, used, MADV_HUGEPAGE);
}

LargeBlock::~LargeBlock()
{
    release();
}

LargeBlock::LargeBlock(LargeBlock&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{
}

LargeBlock& LargeBlock::operator=(LargeBlock&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

void LargeBlock::release()
{
    if (m_data != nullptr)
        (void)::munmap(m_data, m_size);
    m_data = nullptr;
    m_size = 0;
}

} // namespace zorv
