#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ArchiveFixture.h"
#include "archive/ArchiveChunkReader.h"
#include "archive/VolumeNames.h"

namespace zorv::test {
namespace {

using ArchiveChunkReaderTest = ArchiveFixture;

// Whatever way a stretch is served (from the buffer, by filling it, across volumes, up to
// the archive's end, or read on its own when long), it holds the archive's bytes there.
TEST_F(ArchiveChunkReaderTest, EveryStretchHoldsTheArchivesBytes)
{
    constexpr std::int64_t kVolumeSize = 300'000;
    std::vector<TestEntry> entries;
    for (int i = 0; i < 12; ++i)
        entries.push_back({false, RandomBytes(100'000 + 37'000 * static_cast<std::size_t>(i), i), 32, 0, -1});
    const std::string path = archivePath();
    writeArchive(path, entries, kVolumeSize, false);

    // The archive as one run of bytes, volume after volume.
    Bytes whole;
    for (std::int64_t n = 0;; ++n) {
        const std::string volume = VolumeName(path, n);
        if (n > 0 && !std::ifstream(volume))
            break;
        const Bytes bytes = ReadWholeFile(volume);
        whole.insert(whole.end(), bytes.begin(), bytes.end());
    }
    ASSERT_GT(whole.size(), 4 * static_cast<std::size_t>(kVolumeSize));

    ASSERT_TRUE(VolumeOpenUsable(m_volumes.VolumeOpen(kArchiveSlot, path)));
    ArchiveChunkReader reader(m_volumes, kArchiveSlot);
    reader.begin();
    const auto total = static_cast<std::int64_t>(whole.size());
    struct Stretch {
        std::int64_t position;
        std::size_t length;
    };
    const Stretch stretches[] = {
        {132, 5'000},                                          // fills the buffer
        {5'132, 70'000},                                       // from it
        {kVolumeSize - 10, 20},                                // across a volume's end, still buffered
        {ArchiveChunkReader::kChunkSize - 100, 1'000},         // past the buffer: filled again
        {2 * kVolumeSize + 7, ArchiveChunkReader::kChunkSize}, // long: read on its own
        {total - 300, 300},                                    // the archive's last bytes
        {1'000, 64},                                           // back again
    };
    for (const Stretch& stretch : stretches) {
        SCOPED_TRACE(stretch.position);
        Bytes read(stretch.length);
        ASSERT_TRUE(reader.read(stretch.position, read.data(), read.size()));
        EXPECT_TRUE(std::equal(read.begin(), read.end(), whole.begin() + stretch.position));
    }
    Bytes beyond(10);
    EXPECT_FALSE(reader.read(total - 5, beyond.data(), beyond.size()));
    reader.end();
    m_volumes.VolumeClose(kArchiveSlot);
}

} // namespace
} // namespace zorv::test
