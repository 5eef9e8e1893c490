/*
 * Keeps one window of the archive in m_chunk, starting at archive position m_chunkStart, and
 * serves short reads from it. begin() records the archive's total length, which turns buffering
 * on; end() turns it off and frees the window. When a stretch is missing, read() reloads the
 * window from that stretch's position. Long stretches, and any failed reload, fall back to a
 * direct seek and read.
 */
#include "archive/ArchiveChunkReader.h"

#include <algorithm>
#include <cstring>

#include "archive/VolumeSet.h"

namespace zorv {

void ArchiveChunkReader::begin()
{
    // Only a length above zero enables the buffered path in read().
    m_archiveLength = m_volumes.VolumeTotalLength(m_slot);
    m_chunk.clear();
    m_chunkStart = 0;
}

void ArchiveChunkReader::end()
{
    // A length of -1 sends every later read() straight to the volume; shrink_to_fit gives back the
    // megabyte.
    m_archiveLength = -1;
    m_chunk.clear();
    m_chunk.shrink_to_fit();
}

bool ArchiveChunkReader::buffered(std::int64_t position, std::size_t length) const
{
    // Example: with m_chunkStart 1000 and 500 bytes buffered, position 1400 with length 100 ends
    // at 1500 and fits; length 101 does not.
    return position >= m_chunkStart &&
           position + static_cast<std::int64_t>(length) <= m_chunkStart + static_cast<std::int64_t>(m_chunk.size());
}

void ArchiveChunkReader::refill(std::int64_t position, std::size_t length)
{
    m_chunk.clear();
    const std::int64_t left = m_archiveLength - position;
    // Too few bytes remain for the stretch, so the window stays empty and read() falls through to
    // a direct read that reports its own failure.
    if (left < static_cast<std::int64_t>(length))
        return;
    m_chunk.resize(static_cast<std::size_t>(std::min<std::int64_t>(left, kChunkSize)));
    if (m_volumes.VolumeSeek(m_slot, false, position) != VolumeSeekResult::Ok ||
        m_volumes.VolumeRead(m_slot, m_chunk.data(), m_chunk.size()) != VolumeIoResult::Ok) {
        m_chunk.clear();
        return;
    }
    // The start moves only after a good read; on failure the empty window makes buffered() false
    // for any non-zero length.
    m_chunkStart = position;
}

bool ArchiveChunkReader::read(std::int64_t position, std::uint8_t* into, std::size_t length)
{
    // Stretches over half a megabyte skip the window and are read directly.
    if (m_archiveLength > 0 && length <= kChunkSize / 2) {
        if (!buffered(position, length))
            refill(position, length);
        if (buffered(position, length)) {
            std::memcpy(into, m_chunk.data() + (position - m_chunkStart), length);
            return true;
        }
    }
    return m_volumes.VolumeSeek(m_slot, false, position) == VolumeSeekResult::Ok &&
           m_volumes.VolumeRead(m_slot, into, length) == VolumeIoResult::Ok;
}

} // namespace zorv
