#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorv {

class VolumeSet;

// Reads stretches of an archive at explicit positions through one buffer of a megabyte,
// for a reader that takes many small records in order: a run of them costs one system
// read instead of one each. A stretch not in the buffer is read into it from the
// stretch's start, as far as the archive goes; a long one, or one whose buffered read
// fails, is read on its own, so a failure is that of the stretch's own read.
class ArchiveChunkReader {
public:
    static constexpr std::size_t kChunkSize = 1024 * 1024;

    ArchiveChunkReader(VolumeSet& volumes, int slot) : m_volumes(volumes), m_slot(slot) {}

    // Learns how long the archive is; until then, and after end(), every read is direct.
    void begin();
    void end();

    bool read(std::int64_t position, std::uint8_t* into, std::size_t length);

private:
    bool buffered(std::int64_t position, std::size_t length) const;
    void refill(std::int64_t position, std::size_t length);

    VolumeSet& m_volumes;
    int m_slot;
    std::int64_t m_archiveLength = -1;
    std::vector<std::uint8_t> m_chunk;
    std::int64_t m_chunkStart = 0;
};

} // namespace zorv
