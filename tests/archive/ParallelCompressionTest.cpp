#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

#include "ArchiveFixture.h"
#include "archive/VolumeNames.h"
#include "archive/write/ParallelCompression.h"
#include "platform/File.h"
#include "platform/FileSystem.h"

namespace zorv::test {
namespace {

// Every file content the pieces and sub-chunks can be cut into at their edges, plus
// content whose sub-chunks compress to very different lengths.
std::vector<Bytes> EdgeContents()
{
    std::vector<Bytes> contents;
    for (const std::size_t size : {0, 1, 32'767, 32'768, 32'769, 256'000, 256'001}) {
        contents.push_back(TextBytes(size));
        contents.push_back(RandomBytes(size, static_cast<std::uint32_t>(size)));
    }
    contents.push_back(TextBytes(1'000'003));
    contents.push_back(RandomBytes(1'000'003, 9));
    Bytes mixed = TextBytes(1'100'000);
    for (std::size_t at = 0; at + 20'000 < mixed.size(); at += 47'000) {
        const Bytes noise = RandomBytes(20'000, static_cast<std::uint32_t>(at));
        std::copy(noise.begin(), noise.end(), mixed.begin() + static_cast<std::ptrdiff_t>(at));
    }
    contents.push_back(mixed);
    return contents;
}

class ParallelCompressionTest : public ArchiveFixture {
public:
    // Writes a compressed archive of the contents with the given number of workers,
    // starting from the same vector every time, and returns the bytes of all its volumes.
    Bytes archiveBytes(unsigned workers, std::int64_t volumeSize, const std::vector<Bytes>& contents)
    {
        m_vector = m_startVector;
        m_pipeline.compression().setWorkerCount(workers);
        std::vector<TestEntry> entries{{true, {}, 16, 1, -1}};
        for (const Bytes& content : contents)
            entries.push_back({false, content, 32, 2, -1});
        const std::string path = archivePath("W" + std::to_string(workers) + "V" + std::to_string(volumeSize));
        writeArchive(path, entries, volumeSize, true);
        EXPECT_TRUE(m_pipeline.compression().holdsNoContent());
        return allVolumes(path);
    }

    static Bytes allVolumes(const std::string& path)
    {
        Bytes bytes;
        for (std::int32_t volume = 0; fileSize(VolumeName(path, volume)).valueOr(-1) >= 0; ++volume) {
            const Bytes part = ReadWholeFile(VolumeName(path, volume));
            bytes.insert(bytes.end(), part.begin(), part.end());
        }
        return bytes;
    }

    // Encrypts content into a fresh archive with the given number of workers and tells
    // the result, the bytes written and the progress made.
    struct Outcome {
        EncryptFileResult result;
        std::int64_t written;
        std::int64_t progress;
    };
    Outcome encryptOne(unsigned workers, const Bytes& content, std::int64_t claimedSize)
    {
        m_vector = m_startVector;
        m_pipeline.compression().setWorkerCount(workers);
        m_volumes.shared().compressed = true;
        const std::string path = archivePath("E" + std::to_string(workers));
        EXPECT_EQ(m_volumes.VolumeCreate(kArchiveSlot, path, 100'000'000), VolumeCreateResult::Ok);
        const std::string source = m_folder.file("source.bin");
        WriteWholeFile(source, content);
        File file;
        EXPECT_FALSE(file.open(source, OpenMode::Read));
        const std::int64_t before = m_interaction.Progress().done();
        const EncryptFileResult result = m_pipeline.EncryptFileEntry(file, kArchiveSlot, {claimedSize, 32, 2});
        const Outcome outcome{result, m_volumes.VolumeTell(kArchiveSlot), m_interaction.Progress().done() - before};
        m_volumes.VolumeClose(kArchiveSlot);
        EXPECT_TRUE(m_pipeline.compression().holdsNoContent());
        return outcome;
    }

    std::array<std::uint8_t, 16> m_startVector = m_vector;
};

TEST_F(ParallelCompressionTest, BytesWrittenDoNotDependOnTheNumberOfWorkers)
{
    const std::vector<Bytes> contents = EdgeContents();
    for (const std::int64_t volumeSize : {std::int64_t{100'000'000}, std::int64_t{70'001}}) {
        const Bytes single = archiveBytes(0, volumeSize, contents);
        for (const unsigned workers : {1u, 2u, 5u}) {
            SCOPED_TRACE(testing::Message() << workers << " workers, V " << volumeSize);
            const Bytes parallel = archiveBytes(workers, volumeSize, contents);
            ASSERT_EQ(parallel.size(), single.size());
            EXPECT_TRUE(parallel == single);
        }
    }
}

// The sub-chunks stay standard zlib streams: zlib's own inflate reads every one of them
// back to its slice of the file, whichever thread compressed it.
TEST_F(ParallelCompressionTest, ZlibInflatesEverySubChunk)
{
    ParallelCompression compression(2);
    const std::string source = m_folder.file("source.bin");
    for (const Bytes& content : EdgeContents()) {
        SCOPED_TRACE(content.size());
        WriteWholeFile(source, content);
        File file;
        ASSERT_FALSE(file.open(source, OpenMode::Read));
        const CompressionRunEnd runEnd(compression);
        ASSERT_TRUE(compression.begin(file, static_cast<std::int64_t>(content.size())));
        std::size_t at = 0;
        while (compression.nextPiece()) {
            for (std::size_t k = 0; k < compression.subChunkCount(); ++k) {
                const std::span<const std::uint8_t> stream = compression.subChunk(k);
                ASSERT_FALSE(stream.empty());
                Bytes inflated(kSubChunkSize);
                uLongf inflatedLength = static_cast<uLongf>(inflated.size());
                ASSERT_EQ(
                    uncompress(inflated.data(), &inflatedLength, stream.data(), static_cast<uLong>(stream.size())),
                    Z_OK);
                const std::size_t expected = std::min(kSubChunkSize, compression.pieceLength() - k * kSubChunkSize);
                ASSERT_EQ(inflatedLength, expected);
                ASSERT_TRUE(std::equal(inflated.begin(), inflated.begin() + static_cast<std::ptrdiff_t>(expected),
                                       content.begin() + static_cast<std::ptrdiff_t>(at)));
                at += expected;
            }
        }
        EXPECT_EQ(at, content.size());
    }
}

// Files queued ahead are compressed across file boundaries, each file taking only its
// own pieces: a file that ends early (a read error, a sub-chunk that fails, a caller that
// stops after its first piece) drops what it left read ahead and the files queued after
// it still come back whole, in order.
TEST_F(ParallelCompressionTest, QueuedFilesComeBackWholeAfterOneEndsEarly)
{
    struct Queued {
        Bytes content;
        std::int64_t claimed; // more than the content: a read error at the last piece
        bool readAll;         // false: the caller stops after the first piece
    };
    const std::vector<Queued> files{
        {TextBytes(3'000), 3'000, true},
        {TextBytes(900'000), 1'000'000, true},
        {RandomBytes(40'000, 3), 40'000, true},
        {TextBytes(700'000), 700'000, false},
        {{}, 0, true},
        {TextBytes(10), 10, true},
        {TextBytes(600'000), 600'000, true},
    };
    for (const unsigned workers : {0u, 1u, 2u}) {
        SCOPED_TRACE(workers);
        ParallelCompression compression(workers);
        compression.failSubChunkForTesting(9); // fails in every file read past its first piece
        std::vector<File> opened(files.size());
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string path = m_folder.file("q" + std::to_string(i));
            WriteWholeFile(path, files[i].content);
            ASSERT_FALSE(opened[i].open(path, OpenMode::Read));
            ASSERT_TRUE(compression.queueFile(opened[i], files[i].claimed));
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            SCOPED_TRACE(i);
            const Bytes& content = files[i].content;
            const CompressionRunEnd runEnd(compression);
            ASSERT_TRUE(compression.begin(opened[i], files[i].claimed));
            std::size_t at = 0;
            bool failed = false;
            while (!failed && compression.nextPiece()) {
                for (std::size_t k = 0; k < compression.subChunkCount(); ++k) {
                    const std::span<const std::uint8_t> stream = compression.subChunk(k);
                    if (stream.empty()) {
                        failed = true;
                        break;
                    }
                    Bytes inflated(kSubChunkSize);
                    uLongf length = static_cast<uLongf>(inflated.size());
                    ASSERT_EQ(uncompress(inflated.data(), &length, stream.data(), static_cast<uLong>(stream.size())),
                              Z_OK);
                    ASSERT_LE(at + length, content.size());
                    ASSERT_TRUE(std::equal(inflated.begin(), inflated.begin() + static_cast<std::ptrdiff_t>(length),
                                           content.begin() + static_cast<std::ptrdiff_t>(at)));
                    at += length;
                }
                if (!files[i].readAll)
                    break;
            }
            // Sub-chunk 9 is the second of the second piece.
            const std::size_t expected = !files[i].readAll             ? kPieceSize
                                         : content.size() > kPieceSize ? kPieceSize + kSubChunkSize
                                                                       : content.size();
            EXPECT_EQ(at, expected);
        }
        EXPECT_TRUE(compression.holdsNoContent());
    }
}

TEST_F(ParallelCompressionTest, ParallelArchiveReadsBack)
{
    std::vector<TestEntry> entries{{true, {}, 16, 1, -1}};
    for (const Bytes& content : EdgeContents())
        entries.push_back({false, content, 32, 2, -1});
    m_pipeline.compression().setWorkerCount(3);
    writeArchive(archivePath(), entries, 70'001, true);
    for (const TestEntry& entry : entries) {
        if (entry.folder)
            continue;
        Bytes content;
        ASSERT_EQ(decryptAt(archivePath(), entry.offset, static_cast<std::int64_t>(entry.content.size()), content),
                  DecryptFileResult::Ok);
        EXPECT_TRUE(content == entry.content) << entry.content.size();
    }
}

// Failures surface in file order, however far ahead the workers and the reading are:
// the same result after the same bytes and the same progress as a single-threaded run.
TEST_F(ParallelCompressionTest, FailuresAheadAreReportedInOrder)
{
    struct Case {
        const char* what;
        std::int64_t failingSubChunk;
        std::int64_t claimedSize; // more than the file holds: a read error at that piece
        EncryptFileResult expected;
    };
    const Bytes content = TextBytes(900'000); // pieces of 8, 8, 8 and 5 sub-chunks
    const Case cases[] = {
        {"first sub-chunk fails", 0, 900'000, EncryptFileResult::CompressionError},
        {"third piece fails", 17, 900'000, EncryptFileResult::CompressionError},
        {"last sub-chunk fails", 28, 900'000, EncryptFileResult::CompressionError},
        {"fourth piece cannot be read", -1, 1'000'000, EncryptFileResult::SourceReadError},
        {"third piece fails before the read error", 17, 1'000'000, EncryptFileResult::CompressionError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_pipeline.compression().failSubChunkForTesting(c.failingSubChunk);
        const Outcome single = encryptOne(0, content, c.claimedSize);
        EXPECT_EQ(single.result, c.expected);
        for (const unsigned workers : {1u, 2u, 5u}) {
            const Outcome parallel = encryptOne(workers, content, c.claimedSize);
            EXPECT_EQ(parallel.result, c.expected) << workers;
            EXPECT_EQ(parallel.written, single.written) << workers;
            EXPECT_EQ(parallel.progress, single.progress) << workers;
        }
    }

    // Work left queued by a failure is dropped: the next file is written whole.
    m_pipeline.compression().failSubChunkForTesting(-1);
    m_pipeline.compression().setWorkerCount(2);
    std::vector<TestEntry> entries{{false, content, 32, 2, -1}};
    writeArchive(archivePath("after"), entries, 100'000'000, true);
    Bytes back;
    ASSERT_EQ(decryptAt(archivePath("after"), entries[0].offset, 900'000, back), DecryptFileResult::Ok);
    EXPECT_TRUE(back == content);
}

} // namespace
} // namespace zorv::test
