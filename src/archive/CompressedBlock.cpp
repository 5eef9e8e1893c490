/*
 * Checks and unpacks compressed blocks. The writer asks SubChunkOverflowsBlock before adding a
 * sub-chunk. The reader checks a block's length, then inflates its sub-chunks one by one into a
 * single buffer that is emptied into the sink as it fills.
 */
#include "archive/CompressedBlock.h"

#include "archive/ArchiveConstants.h"
#include "archive/LittleEndian.h"
#include "archive/SubChunkCodec.h"

namespace zorv {

// fill > 4 means the block holds more than its own length field, so an empty block takes any
// sub-chunk, however long.
bool SubChunkOverflowsBlock(std::size_t fill, std::size_t chunkLength)
{
    // fill + 2 + c for the sub-chunk, + 2 for the terminator.
    return fill > 4 && fill + chunkLength + 4 > kMaxBlockLength;
}

bool BlockLengthAcceptable(std::uint32_t blockLength)
{
    return blockLength >= kMinBlockLength && blockLength <= kMaxBlockLength;
}

BlockInflate InflateBlockBody(std::span<const std::uint8_t> body, std::uint8_t* out, std::size_t outCapacity,
                              const std::function<bool(const std::uint8_t*, std::size_t)>& sink,
                              std::uint64_t& produced)
{
    produced = 0;
    std::size_t fill = 0;
    std::size_t at = 0;
    const auto flush = [&]() {
        if (fill == 0)
            return true;
        // With no sink the output is only counted, and produced also grows by a batch the sink
        // refuses.
        const bool accepted = !sink || sink(out, fill);
        produced += fill;
        fill = 0;
        return accepted;
    };
    for (;;) {
        if (body.size() - at < 2)
            return BlockInflate::Damaged;
        const std::size_t chunkLength = loadU16(body.data() + at);
        at += 2;
        if (chunkLength == 0)
            break;
        if (body.size() - at < chunkLength)
            return BlockInflate::Damaged;
        // The buffer is emptied while less than kSubChunkSize bytes of room are left, so a whole
        // sub-chunk's output fits behind fill.
        if (outCapacity - fill < kSubChunkSize && !flush())
            return BlockInflate::SinkFailed;
        std::size_t inflated = 0;
        if (!InflateSubChunk(body.data() + at, chunkLength, out + fill, inflated))
            return BlockInflate::Damaged;
        fill += inflated;
        at += chunkLength;
    }
    return flush() ? BlockInflate::Ok : BlockInflate::SinkFailed;
}

} // namespace zorv
