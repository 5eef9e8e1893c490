#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace zorv {

// A compressed block: u32 length B (counting itself), sub-chunks of u16 length c and c
// bytes of one zlib stream each, u16 terminator 0.

// True when a sub-chunk of chunkLength compressed bytes no longer fits the block that is
// filled up to fill (the length field included): with its own length field and the
// terminator still to come the block would pass 257,000 bytes. The writer then closes
// the block and starts a new one. An empty block is never closed.
bool SubChunkOverflowsBlock(std::size_t fill, std::size_t chunkLength);

// A block length a reader accepts: 6 to 257,000 (room for the length and the
// terminator). 0 is the end marker and handled by the caller.
bool BlockLengthAcceptable(std::uint32_t blockLength);

enum class BlockInflate {
    Ok,
    Damaged,    // a sub-chunk runs past the block, no terminator, or a stream does not inflate
    SinkFailed, // the sink refused the output
};

// Inflates the decrypted bytes of one block after its length field (B - 4 bytes) into
// out (outCapacity >= 32,768 bytes), handing the output to sink whenever out is full and
// once at the end. produced counts the bytes handed on. Never reads outside body.
BlockInflate InflateBlockBody(std::span<const std::uint8_t> body, std::uint8_t* out, std::size_t outCapacity,
                              const std::function<bool(const std::uint8_t*, std::size_t)>& sink,
                              std::uint64_t& produced);

} // namespace zorv
