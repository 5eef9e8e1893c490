#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct libdeflate_compressor;
struct libdeflate_decompressor;

namespace zorv {

// One sub-chunk of file content (at most 32,768 bytes) as one complete zlib stream, and
// back. The working state of the codec holds plain content, so it is kept for a whole
// operation (one per thread) rather than built and torn down per sub-chunk, and it lives
// in memory that is overwritten before it is released.

// The level the sub-chunks are compressed at. On a source tree of 96 MB cut into
// sub-chunks it gives 28.75 MB where zlib's level 9 gives 28.82 MB, at two and a half
// times zlib's speed; the next lower level is already larger than zlib's level 9.
constexpr int kSubChunkLevel = 7;

// The most bytes a sub-chunk of 32,768 bytes can take once compressed.
std::size_t SubChunkBound();

// Compresses sub-chunks one after the other with the same working state. Not for two
// threads at once: each thread that compresses has one of its own.
class SubChunkDeflater {
public:
    SubChunkDeflater();
    ~SubChunkDeflater();
    SubChunkDeflater(const SubChunkDeflater&) = delete;
    SubChunkDeflater& operator=(const SubChunkDeflater&) = delete;

    // Compresses length bytes (at most 32,768) into out (capacity bytes, at least
    // SubChunkBound()) as one complete zlib stream; produced tells how long it is. False
    // when the working state could not be had or the input is too long.
    bool compress(const std::uint8_t* data, std::size_t length, std::uint8_t* out, std::size_t capacity,
                  std::size_t& produced);

private:
    libdeflate_compressor* m_compressor;
};

// A deflater with an output buffer of its own.
class SubChunkCompressor {
public:
    SubChunkCompressor();
    ~SubChunkCompressor();
    SubChunkCompressor(const SubChunkCompressor&) = delete;
    SubChunkCompressor& operator=(const SubChunkCompressor&) = delete;

    // Compresses length bytes (at most 32,768) into output(). False on any failure.
    bool compress(const std::uint8_t* data, std::size_t length);
    const std::uint8_t* output() const { return m_output.data(); }
    std::size_t outputLength() const { return m_outputLength; }
    // Overwrites the output with zeros.
    void wipe();

private:
    SubChunkDeflater m_deflater;
    std::vector<std::uint8_t> m_output;
    std::size_t m_outputLength = 0;
};

// Inflates sub-chunks one after the other with the same working state; one per thread.
class SubChunkInflater {
public:
    SubChunkInflater();
    ~SubChunkInflater();
    SubChunkInflater(const SubChunkInflater&) = delete;
    SubChunkInflater& operator=(const SubChunkInflater&) = delete;

    // Inflates one complete zlib stream of inputLength bytes into out, which holds 32,768
    // bytes. False when the stream is damaged, incomplete or inflates to more than 32,768
    // bytes; produced tells how many bytes came out.
    bool inflate(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* out, std::size_t& produced);

private:
    libdeflate_decompressor* m_decompressor;
};

// InflateSubChunk with an inflater of the calling thread, made on its first use.
bool InflateSubChunk(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* out, std::size_t& produced);

} // namespace zorv
