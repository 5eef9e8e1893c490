#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorv {

// One sub-chunk of file content (at most 32,768 bytes) as one complete zlib stream at
// level 9, and back. zlib's own working memory holds plain content, so it is allocated
// through functions that overwrite it before it is released.

// The most bytes a sub-chunk of 32,768 bytes can take once compressed.
std::size_t SubChunkBound();

// Compresses length bytes (at most 32,768) into out (capacity bytes, at least
// SubChunkBound()) as one complete zlib stream at level 9; produced tells how long it is.
// False on any zlib failure. Safe to call from several threads at once.
bool DeflateSubChunk(const std::uint8_t* data, std::size_t length, std::uint8_t* out, std::size_t capacity,
                     std::size_t& produced);

class SubChunkCompressor {
public:
    SubChunkCompressor();
    ~SubChunkCompressor();
    SubChunkCompressor(const SubChunkCompressor&) = delete;
    SubChunkCompressor& operator=(const SubChunkCompressor&) = delete;

    // Compresses length bytes (at most 32,768) into output(). False on any zlib failure.
    bool compress(const std::uint8_t* data, std::size_t length);
    const std::uint8_t* output() const { return m_output.data(); }
    std::size_t outputLength() const { return m_outputLength; }
    // Overwrites the output with zeros.
    void wipe();

private:
    std::vector<std::uint8_t> m_output;
    std::size_t m_outputLength = 0;
};

// Inflates one complete zlib stream of inputLength bytes into out, which holds 32,768
// bytes. False when the stream is damaged, incomplete or inflates to more than 32,768
// bytes; produced tells how many bytes came out.
bool InflateSubChunk(const std::uint8_t* input, std::size_t inputLength, std::uint8_t* out, std::size_t& produced);

} // namespace zorv
