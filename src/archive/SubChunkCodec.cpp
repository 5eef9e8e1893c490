#include "archive/SubChunkCodec.h"

#include <zlib.h>

#include <cstdlib>
#include <cstring>

#include "archive/ArchiveConstants.h"
#include "cipher/ZorvCipher.h"

namespace zorv {
namespace {

// Every block zlib asks for carries its size in front, so that it can be wiped on release.
constexpr std::size_t kSizePrefix = 16;

voidpf wipingAlloc(voidpf, uInt items, uInt size)
{
    const std::size_t length = static_cast<std::size_t>(items) * size;
    auto* block = static_cast<unsigned char*>(std::malloc(length + kSizePrefix));
    if (block == nullptr)
        return Z_NULL;
    std::memcpy(block, &length, sizeof length);
    return block + kSizePrefix;
}

void wipingFree(voidpf, voidpf address)
{
    if (address == Z_NULL)
        return;
    auto* block = static_cast<unsigned char*>(address) - kSizePrefix;
    std::size_t length = 0;
    std::memcpy(&length, block, sizeof length);
    SecureZero(address, length);
    std::free(block);
}

z_stream makeStream()
{
    z_stream stream{};
    stream.zalloc = wipingAlloc;
    stream.zfree = wipingFree;
    stream.opaque = Z_NULL;
    return stream;
}

} // namespace

std::size_t SubChunkBound()
{
    return compressBound(static_cast<uLong>(kSubChunkSize));
}

bool DeflateSubChunk(const std::uint8_t* data, std::size_t length, std::uint8_t* out, std::size_t capacity,
                     std::size_t& produced)
{
    produced = 0;
    if (length > kSubChunkSize || capacity < SubChunkBound())
        return false;
    z_stream stream = makeStream();
    if (deflateInit(&stream, 9) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(length);
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(capacity);
    const int result = deflate(&stream, Z_FINISH);
    const std::size_t written = capacity - stream.avail_out;
    const bool ended = deflateEnd(&stream) == Z_OK;
    if (result != Z_STREAM_END || !ended)
        return false;
    produced = written;
    return true;
}

SubChunkCompressor::SubChunkCompressor() : m_output(SubChunkBound()) {}

SubChunkCompressor::~SubChunkCompressor()
{
    wipe();
}

bool SubChunkCompressor::compress(const std::uint8_t* data, std::size_t length)
{
    return DeflateSubChunk(data, length, m_output.data(), m_output.size(), m_outputLength);
}

void SubChunkCompressor::wipe()
{
    SecureZero(m_output.data(), m_output.size());
    m_outputLength = 0;
}

bool InflateSubChunk(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* out, std::size_t& produced)
{
    produced = 0;
    z_stream stream = makeStream();
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = static_cast<uInt>(inputLength);
    stream.next_out = out;
    stream.avail_out = static_cast<uInt>(kSubChunkSize);
    // Z_STREAM_END only when the whole stream, Adler-32 included, fitted into 32,768
    // bytes; a larger or cut-off stream stops with another code.
    const int result = inflate(&stream, Z_FINISH);
    produced = kSubChunkSize - stream.avail_out;
    inflateEnd(&stream);
    return result == Z_STREAM_END;
}

} // namespace zorv
