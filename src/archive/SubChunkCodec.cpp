#include "archive/SubChunkCodec.h"

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "archive/ArchiveConstants.h"
#include "platform/SecureWipe.h"

namespace zorv {
namespace {

// Every block the codec asks for carries its size in front, so that it can be wiped on
// release: the match finder's tables and the pending literals are plain content.
constexpr std::size_t kSizePrefix = 16;

void* wipingAlloc(std::size_t length)
{
    auto* block = static_cast<unsigned char*>(std::malloc(length + kSizePrefix));
    if (block == nullptr)
        return nullptr;
    std::memcpy(block, &length, sizeof length);
    return block + kSizePrefix;
}

void wipingFree(void* address)
{
    if (address == nullptr)
        return;
    auto* block = static_cast<unsigned char*>(address) - kSizePrefix;
    std::size_t length = 0;
    std::memcpy(&length, block, sizeof length);
    SecureZero(address, length);
    std::free(block);
}

// The allocator is one for the whole process and may only change while no working state
// exists, so it is set once, before the first.
void useWipingAllocator()
{
    static std::once_flag installed;
    std::call_once(installed, []() { libdeflate_set_memory_allocator(wipingAlloc, wipingFree); });
}

} // namespace

std::size_t SubChunkBound()
{
    static const std::size_t bound = []() {
        useWipingAllocator();
        libdeflate_compressor* compressor = libdeflate_alloc_compressor(kSubChunkLevel);
        // Without working state nothing is compressed; any size that holds stored blocks will do.
        const std::size_t fallback = kSubChunkSize + kSubChunkSize / 8 + 64;
        const std::size_t result =
            compressor != nullptr ? libdeflate_zlib_compress_bound(compressor, kSubChunkSize) : fallback;
        libdeflate_free_compressor(compressor);
        return result;
    }();
    return bound;
}

SubChunkDeflater::SubChunkDeflater()
{
    useWipingAllocator();
    m_compressor = libdeflate_alloc_compressor(kSubChunkLevel);
}

SubChunkDeflater::~SubChunkDeflater()
{
    libdeflate_free_compressor(m_compressor);
}

bool SubChunkDeflater::compress(const std::uint8_t* data, std::size_t length, std::uint8_t* out, std::size_t capacity,
                                std::size_t& produced)
{
    produced = 0;
    if (m_compressor == nullptr || length > kSubChunkSize)
        return false;
    produced = libdeflate_zlib_compress(m_compressor, data, length, out, capacity);
    return produced > 0;
}

SubChunkCompressor::SubChunkCompressor() : m_output(SubChunkBound()) {}

SubChunkCompressor::~SubChunkCompressor()
{
    wipe();
}

bool SubChunkCompressor::compress(const std::uint8_t* data, std::size_t length)
{
    return m_deflater.compress(data, length, m_output.data(), m_output.size(), m_outputLength);
}

void SubChunkCompressor::wipe()
{
    SecureZero(m_output.data(), m_output.size());
    m_outputLength = 0;
}

SubChunkInflater::SubChunkInflater()
{
    useWipingAllocator();
    m_decompressor = libdeflate_alloc_decompressor();
}

SubChunkInflater::~SubChunkInflater()
{
    libdeflate_free_decompressor(m_decompressor);
}

bool SubChunkInflater::inflate(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* out,
                               std::size_t& produced)
{
    produced = 0;
    if (m_decompressor == nullptr)
        return false;
    // Success only when the whole stream, Adler-32 included, fitted into 32,768 bytes; a
    // larger or cut-off stream fails. Bytes after the stream's end are ignored, as they
    // always were.
    std::size_t written = 0;
    const libdeflate_result result =
        libdeflate_zlib_decompress(m_decompressor, input, inputLength, out, kSubChunkSize, &written);
    if (result != LIBDEFLATE_SUCCESS)
        return false;
    produced = written;
    return true;
}

bool InflateSubChunk(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* out, std::size_t& produced)
{
    thread_local SubChunkInflater inflater;
    return inflater.inflate(input, inputLength, out, produced);
}

} // namespace zorv
