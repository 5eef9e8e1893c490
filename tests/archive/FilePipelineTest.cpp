/*
 * Tests the archive file pipeline end to end. Entries are written into real volume files through
 * the fixture, then reopened with VolumeSetWriter and decoded with FileRecordReader and
 * DecryptFolderRecord to compare content, attributes and DOS date-times. Other cases check record
 * lengths and volume splitting, per-record vector uniqueness, and byte-for-byte copying of kept
 * records from a source slot to the archive slot. They also check the result codes for faults
 * injected by FaultGuard or a file-size limit, the break question, and the wiping of work buffers.
 * The fixture members persist across steps within a test, so each case creates or opens its volume
 * slot first and closes it afterwards.
 */
#include <cerrno>
#include <csignal>

#include <sys/resource.h>

#include <gtest/gtest.h>

#include "ArchiveFixture.h"
#include "archive/SmallUnits.h"
#include "archive/VolumeNames.h"
#include "platform/FaultInjection.h"
#include "platform/FileSystem.h"

namespace zorv::test {
namespace {

using FilePipelineTest = ArchiveFixture;

// Builds eight entries: a folder, then six files, then a folder whose attributes and date-time are
// both -1. The files are empty, 1 byte, 5,000 text bytes, 256,000 and 256,001 random bytes, and
// 700,000 text bytes, which spans several pieces. The last field, offset, stays -1 until the
// writer records where each entry starts.
std::vector<TestEntry> MixedEntries()
{
    std::vector<TestEntry> entries;
    entries.push_back({true, {}, 16, 0x4A21'0000, -1});
    for (const Bytes& content :
         {Bytes{}, TextBytes(1), TextBytes(5000), RandomBytes(256'000, 1), RandomBytes(256'001, 2), TextBytes(700'000)})
        entries.push_back({false, content, 33, 0x5A2B'6C3D, -1});
    // All-ones values check that the signed 32-bit fields survive encryption unchanged.
    entries.push_back({true, {}, -1, -1, -1});
    return entries;
}

// Writes the entries, reopens the archive and checks every record.
void ExpectRoundTrip(VolumeSetWriter& volumes, FileRecordReader& reader, ZorvCipher& cipher,
                     std::array<std::uint8_t, 64>& key, std::array<std::uint8_t, 16>& vector, const std::string& path,
                     std::vector<TestEntry>& entries)
{
    // Reading seeks to each entry's recorded offset rather than relying on where the previous
    // record left the position.
    ASSERT_TRUE(VolumeOpenUsable(volumes.VolumeOpen(kArchiveSlot, path)));
    for (const TestEntry& entry : entries) {
        ASSERT_EQ(volumes.VolumeSeek(kArchiveSlot, false, entry.offset), VolumeSeekResult::Ok);
        if (entry.folder) {
            // A folder record is a fixed 32 bytes, read raw and decrypted with the fixture's
            // cipher, key and vector.
            std::array<std::uint8_t, 32> record{};
            ASSERT_EQ(volumes.VolumeRead(kArchiveSlot, record.data(), record.size()), VolumeIoResult::Ok);
            std::int32_t attributes = 0;
            std::int32_t dateTime = 0;
            ASSERT_TRUE(DecryptFolderRecord(ArchiveCrypto{cipher, key, vector}, record.data(), attributes, dateTime));
            EXPECT_EQ(attributes, entry.attributes);
            EXPECT_EQ(dateTime, entry.dosDateTime);
            continue;
        }
        Bytes content;
        DecryptedFileInfo info;
        // The reader is told the expected size and hands decrypted data to the callback in pieces.
        // The callback gathers them, so piece boundaries do not affect the comparison.
        const DecryptFileResult result = reader.DecryptFileRecord(
            kArchiveSlot, static_cast<std::int64_t>(entry.content.size()),
            [&](const std::uint8_t* data, std::size_t length) {
                content.insert(content.end(), data, data + length);
                return true;
            },
            info);
        // The content size in the message identifies which entry failed, since several entries
        // share attributes.
        EXPECT_EQ(result, DecryptFileResult::Ok) << entry.content.size();
        EXPECT_TRUE(content == entry.content) << entry.content.size();
        EXPECT_EQ(info.attributes, entry.attributes);
        EXPECT_EQ(info.dosDateTime, entry.dosDateTime);
    }
    // The slot is closed so the next case can reopen or recreate it.
    volumes.VolumeClose(kArchiveSlot);
}

TEST_F(FilePipelineTest, EveryRecordKindRoundTripsThroughRealVolumes)
{
    struct Case {
        bool compressed;
        std::int64_t volumeSize;
    };
    // A volume size of 100,000,000 holds everything in one volume. A size of 7,001 forces the
    // roughly 1.2 MB of content across many volumes.
    for (const Case c : {Case{false, 100'000'000}, Case{true, 100'000'000}, Case{false, 7'001}, Case{true, 7'001}}) {
        SCOPED_TRACE(testing::Message() << "compressed " << c.compressed << ", V " << c.volumeSize);
        const std::string path = archivePath("A" + std::to_string(c.volumeSize) + (c.compressed ? "c" : "u"));
        std::vector<TestEntry> entries = MixedEntries();
        writeArchive(path, entries, c.volumeSize, c.compressed);
        ExpectRoundTrip(m_volumes, m_reader, m_cipher, m_key, m_vector, path, entries);

        // Record lengths: 44 + n plain, 80 for an empty compressed file, 32 for folders.
        EXPECT_EQ(entries[1].offset - entries[0].offset, 32);
        // entries[1] is the empty file, so this difference is the pure overhead of a file record.
        EXPECT_EQ(entries[2].offset - entries[1].offset, c.compressed ? 80 : 44);
        if (!c.compressed) {
            // entries[4] is the 256,000-byte file: 256,000 + 44 = 256,044 bytes in a plain
            // archive.
            EXPECT_EQ(entries[5].offset - entries[4].offset, 256'000 + 44);
        } else {
            // Incompressible content still fits one block of at most 257,000 bytes per piece.
            const std::int64_t piece = entries[5].offset - entries[4].offset - 80;
            // Random bytes do not shrink, so the piece stays above its input size but within
            // 257,000 bytes.
            EXPECT_GT(piece, 256'000);
            EXPECT_LE(piece, 257'000);
        }
        if (c.volumeSize < 10'000) {
            // With 7,001-byte volumes, more than 50 volumes are needed for the content.
            EXPECT_GT(m_volumes.volumeCount(kArchiveSlot), 50);
            const std::int32_t last = m_volumes.volumeCount(kArchiveSlot) - 1;
            // No volume may exist past the last one counted, and the last one must hold at least
            // one byte.
            EXPECT_FALSE(pathExists(VolumeName(path, last + 1)));
            EXPECT_GT(fileSize(VolumeName(path, last)).valueOr(0), 0) << "no empty volume";
        }
    }
}

TEST_F(FilePipelineTest, VectorMovesOnAfterEveryRecordSoNoTwoRecordsShareOne)
{
    std::vector<TestEntry> entries = MixedEntries();
    // The single large volume lets entry offsets index the file's bytes directly.
    writeArchive(archivePath(), entries, 100'000'000, true);
    const Bytes file = ReadWholeFile(archivePath());
    std::vector<Bytes> vectors;
    for (const TestEntry& entry : entries) {
        const auto at = file.begin() + entry.offset;
        // Every record starts with a 16-byte vector; for file records, bytes 32 to 47 hold a
        // second one.
        vectors.emplace_back(at, at + 16);
        if (!entry.folder)
            vectors.emplace_back(at + 16 * 2, at + 16 * 3); // the body vector of a compressed record
    }
    // After sorting, adjacent_find returns end only if all 14 vectors (8 record vectors plus 6
    // body vectors) are distinct.
    std::sort(vectors.begin(), vectors.end());
    EXPECT_EQ(std::adjacent_find(vectors.begin(), vectors.end()), vectors.end());
}

// A compressed record that ends exactly at, one byte before or one byte after the end of
// a volume: the length unit is written back and the next record follows on.
TEST_F(FilePipelineTest, CompressedRecordEndingAtAVolumeBoundary)
{
    const Bytes content = TextBytes(40'000);
    // Learn the record's length from a one-volume archive.
    std::vector<TestEntry> probe{{false, content, 32, 1, -1}, {true, {}, 16, 2, -1}};
    writeArchive(archivePath("probe.dat"), probe, 100'000'000, true);
    // The folder's offset is where the preceding file record ends.
    const std::int64_t recordEnd = probe[1].offset;

    // The record starts at 132 and ends at recordEnd; choose V so that a volume ends
    // there, with the record spanning one or several volumes.
    std::int64_t severalVolumes = 0;
    // Searches downward from a third of recordEnd for a divisor of at least 200, so the record end
    // lands on a volume end while spanning three or more volumes. For example, a recordEnd of
    // 3,000 gives 1,000 at once. If no such divisor exists, that size is simply not tried.
    for (std::int64_t v = recordEnd / 3; v >= 200 && severalVolumes == 0; --v) {
        if (recordEnd % v == 0)
            severalVolumes = v;
    }
    // Exactly at the end, the volume closes with the record. One less puts the last byte into the
    // next volume. One more leaves a single spare byte.
    std::vector<std::int64_t> sizes{recordEnd, recordEnd - 1, recordEnd + 1};
    if (severalVolumes != 0)
        sizes.push_back(severalVolumes);
    for (const std::int64_t volumeSize : sizes) {
        SCOPED_TRACE(testing::Message() << "V " << volumeSize << ", record end " << recordEnd);
        const std::string path = archivePath("B" + std::to_string(volumeSize));
        std::vector<TestEntry> entries{
            {false, content, 32, 1, -1}, {true, {}, 16, 2, -1}, {false, TextBytes(300), 32, 3, -1}};
        writeArchive(path, entries, volumeSize, true);
        // The volume size must not change any record's length, so the folder sits where it did in
        // the probe.
        EXPECT_EQ(entries[1].offset, recordEnd);
        ExpectRoundTrip(m_volumes, m_reader, m_cipher, m_key, m_vector, path, entries);
    }
}

TEST_F(FilePipelineTest, LengthUnitAcrossAVolumeBoundaryIsWrittenBackIntoTheExistingVolumes)
{
    // A folder record first moves the file record so that its length unit straddles 200.
    for (const std::int64_t volumeSize : {180, 200, 210, 215}) {
        const std::string path = archivePath("C" + std::to_string(volumeSize));
        // 3,000 random bytes barely compress, so the record runs across many of these small
        // volumes.
        std::vector<TestEntry> entries{{true, {}, 16, 2, -1}, {false, RandomBytes(3000, 5), 32, 1, -1}};
        writeArchive(path, entries, volumeSize, true);
        ExpectRoundTrip(m_volumes, m_reader, m_cipher, m_key, m_vector, path, entries);
    }
}

TEST_F(FilePipelineTest, KeptRecordsAreCopiedByteForByte)
{
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        const std::string oldPath = archivePath(compressed ? "old.c" : "old.u");
        std::vector<TestEntry> entries = MixedEntries();
        // Source volumes of 50,000 bytes and target volumes of 30,000 bytes make the copies cross
        // boundaries at different points on each side.
        writeArchive(oldPath, entries, 50'000, compressed);

        const std::string newPath = archivePath(compressed ? "new.c" : "new.u");
        ASSERT_TRUE(VolumeOpenUsable(m_volumes.VolumeOpen(kSourceSlot, oldPath)));
        ASSERT_EQ(m_volumes.VolumeCreate(kArchiveSlot, newPath, 30'000), VolumeCreateResult::Ok);
        const auto vectorBefore = m_vector;
        std::vector<TestEntry> copied = entries;
        for (TestEntry& entry : copied) {
            entry.offset = m_volumes.VolumeTell(kArchiveSlot);
            // The pointer difference gives the entry's index, so the source is read at its
            // original offset while the copy records its new one.
            ASSERT_EQ(m_volumes.VolumeSeek(kSourceSlot, false, entries[&entry - copied.data()].offset),
                      VolumeSeekResult::Ok);
            if (entry.folder) {
                ASSERT_EQ(m_pipeline.CopyFolderRecord(kSourceSlot, kArchiveSlot), CopyFolderResult::Done);
            } else {
                const std::int64_t before = m_interaction.Progress().done();
                const auto size = static_cast<std::int64_t>(entry.content.size());
                ASSERT_EQ(m_pipeline.CopyFileRecord(kSourceSlot, kArchiveSlot, size), CopyFileResult::Done);
                // A copied file record advances progress by its plain size, not by its encoded
                // length.
                EXPECT_EQ(m_interaction.Progress().done(), before + size) << "progress counts the file size";
            }
        }
        EXPECT_EQ(m_vector, vectorBefore) << "copies do not advance the vector";
        m_volumes.VolumeClose(kSourceSlot);
        // The new archive is finished before being reopened for reading.
        finishArchive();
        ExpectRoundTrip(m_volumes, m_reader, m_cipher, m_key, m_vector, newPath, copied);
    }
}

TEST_F(FilePipelineTest, CopyFailuresGiveTheirResults)
{
    std::vector<TestEntry> entries{{false, TextBytes(2000), 32, 1, -1}, {true, {}, 16, 2, -1}};
    const std::string oldPath = archivePath("old");
    writeArchive(oldPath, entries, 10'000, true);
    // One byte inside the first record's head, 20 bytes in, is altered, and the copy must report
    // LengthMacError.
    FlipByte(oldPath, entries[0].offset + 20);

    ASSERT_TRUE(VolumeOpenUsable(m_volumes.VolumeOpen(kSourceSlot, oldPath)));
    ASSERT_EQ(m_volumes.VolumeCreate(kArchiveSlot, archivePath("new"), 10'000), VolumeCreateResult::Ok);
    ASSERT_EQ(m_volumes.VolumeSeek(kSourceSlot, false, entries[0].offset), VolumeSeekResult::Ok);
    EXPECT_EQ(m_pipeline.CopyFileRecord(kSourceSlot, kArchiveSlot, 2000), CopyFileResult::LengthMacError);
    // Only 10 bytes remain after this position, fewer than the 32 a folder record needs.
    ASSERT_EQ(m_volumes.VolumeSeek(kSourceSlot, false, m_volumes.VolumeTotalLength(kSourceSlot) - 10),
              VolumeSeekResult::Ok);
    EXPECT_EQ(m_pipeline.CopyFolderRecord(kSourceSlot, kArchiveSlot), CopyFolderResult::SourceReadError);
    ASSERT_EQ(m_volumes.VolumeSeek(kSourceSlot, false, entries[1].offset), VolumeSeekResult::Ok);
    {
        // The first write fails with ENOSPC. The guard's scope ends the fault at the closing
        // brace.
        FaultGuard fault(FileOperation::Write, 1, ENOSPC);
        EXPECT_EQ(m_pipeline.CopyFolderRecord(kSourceSlot, kArchiveSlot), CopyFolderResult::WriteError);
    }
}

TEST_F(FilePipelineTest, SourceShorterThanItsSizeIsAReadError)
{
    ASSERT_EQ(m_volumes.VolumeCreate(kArchiveSlot, archivePath(), 10'000), VolumeCreateResult::Ok);
    // The file holds 16 bytes, while the entry below claims 1,000.
    const std::string source = m_folder.writeFile("short.txt", "only a few bytes");
    File file;
    // open reports no error by returning false, as every test here expects.
    ASSERT_FALSE(file.open(source, OpenMode::Read));
    const auto vectorBefore = m_vector;
    EXPECT_EQ(m_pipeline.EncryptFileEntry(file, kArchiveSlot, {1000, 32, 0}), EncryptFileResult::SourceReadError);
    // Even a failed record uses up a vector, so the next record cannot reuse it.
    EXPECT_NE(m_vector, vectorBefore) << "the vector moves on after a failure too";
}

// A write failure anywhere in a record is cut back to the record's start; the archive
// written afterwards is whole.
// A write that carries a record's head and stops part of the way (here at a file-size
// limit, as a full disk stops it) fails the record's start only when the head did not
// reach the archive whole; once it did, the content failed.
TEST_F(FilePipelineTest, AWriteThatStopsPartOfTheWayIsToldByWhereItStopped)
{
    struct Case {
        std::int64_t limitAfterStart; // bytes of the record the system lets through
        std::size_t size;
        EncryptFileResult expected;
    };
    // Limits of 0 and 23 stop inside the head and report a start error, while 24 or more let the
    // head through. An empty file still splits at a limit between 10 and 30.
    const Case cases[] = {
        {0, 5'000, EncryptFileResult::RecordStartWriteError},     {23, 5'000, EncryptFileResult::RecordStartWriteError},
        {24, 5'000, EncryptFileResult::ContentWriteError},        {1'000, 5'000, EncryptFileResult::ContentWriteError},
        {10, 0, EncryptFileResult::RecordStartWriteError},        {30, 0, EncryptFileResult::ContentWriteError},
        {300'000, 700'000, EncryptFileResult::ContentWriteError},
    };
    // Past the limit a write fails with EFBIG instead of ending the process.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previous), 0);
    rlimit unlimited{};
    // The current limits are saved so each case can restore them right after the call.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &unlimited), 0);
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << number);
        const std::string path = archivePath("L" + std::to_string(number++));
        // Only plain records are used, so head and content sizes do not depend on compression.
        m_volumes.shared().compressed = false;
        ASSERT_EQ(m_volumes.VolumeCreate(kArchiveSlot, path, 100'000'000), VolumeCreateResult::Ok);
        const std::int64_t start = m_volumes.VolumeTell(kArchiveSlot);
        const std::string source = m_folder.file("limited.txt");
        WriteWholeFile(source, TextBytes(c.size));
        File file;
        ASSERT_FALSE(file.open(source, OpenMode::Read));
        rlimit limited = unlimited;
        // RLIMIT_FSIZE caps the absolute file size, so the volume's leading bytes at start are
        // added to the allowance.
        limited.rlim_cur = static_cast<rlim_t>(start + c.limitAfterStart);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
        const EncryptFileResult result =
            m_pipeline.EncryptFileEntry(file, kArchiveSlot, {static_cast<std::int64_t>(c.size), 32, 0});
        // The limit is lifted before any checks, so later fixture writes and a failing assertion
        // run unlimited.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &unlimited), 0);
        EXPECT_EQ(result, c.expected);
        // The volume must hold exactly the bytes the limit let through; the call itself leaves
        // them in place.
        EXPECT_EQ(m_volumes.VolumeTotalLength(kArchiveSlot), start + c.limitAfterStart);
        m_volumes.VolumeClose(kArchiveSlot);
    }
    // Restores the earlier SIGXFSZ handling once all cases have run.
    sigaction(SIGXFSZ, &previous, nullptr);
}

TEST_F(FilePipelineTest, WriteFailuresAreCutBackToTheLastGoodPosition)
{
    struct Case {
        bool compressed;
        FileOperation operation;
        std::uint64_t nthCall;
        EncryptFileResult expected;
    };
    const Case cases[] = {
        {false, FileOperation::Write, 1, EncryptFileResult::RecordStartWriteError},
        {false, FileOperation::Write, 3, EncryptFileResult::ContentWriteError},
        {false, FileOperation::Open, 2, EncryptFileResult::ContentWriteError}, // creating a volume
        {true, FileOperation::Write, 1, EncryptFileResult::RecordStartWriteError},
        {true, FileOperation::Write, 4, EncryptFileResult::ContentWriteError},
        {true, FileOperation::Open, 3, EncryptFileResult::ContentWriteError},
        {true, FileOperation::Seek, 1, EncryptFileResult::ContentWriteError}, // writing the length unit back
    };
    // 300,000 random bytes in 100,000-byte volumes force new volumes to be created mid-record.
    const Bytes content = RandomBytes(300'000, 7);
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << number);
        const std::string path = archivePath("F" + std::to_string(number++));
        m_volumes.shared().compressed = c.compressed;
        ASSERT_EQ(m_volumes.VolumeCreate(kArchiveSlot, path, 100'000), VolumeCreateResult::Ok);
        std::vector<TestEntry> entries{{true, {}, 16, 1, -1}, {false, content, 32, 2, -1}};
        entries[0].offset = m_volumes.VolumeTell(kArchiveSlot);
        // The folder record's end is the last good position before the failing file record.
        ASSERT_EQ(m_pipeline.WriteFolderRecord(kArchiveSlot, 16, 1), FolderRecordResult::Done);
        entries[1].offset = m_volumes.VolumeTell(kArchiveSlot);
        {
            FaultGuard fault(c.operation, c.nthCall, ENOSPC);
            // Attributes 32 and date-time 2 match entries[1], so the later round trip can compare
            // them.
            EXPECT_EQ(encryptContent(content, 32, 2), c.expected);
        }
        // The caller cuts the archive back to the failed record's start, and the total length must
        // then equal that offset.
        ASSERT_EQ(m_volumes.VolumeSeek(kArchiveSlot, true, entries[1].offset), VolumeSeekResult::Ok);
        ASSERT_EQ(m_volumes.VolumeTruncate(kArchiveSlot), VolumeTruncateResult::Ok);
        EXPECT_EQ(m_volumes.VolumeTotalLength(kArchiveSlot), entries[1].offset);
        // A second, undisturbed attempt from the cut-back point must succeed and leave a readable
        // archive.
        ASSERT_EQ(encryptContent(content, 32, 2), EncryptFileResult::Done);
        finishArchive();
        ExpectRoundTrip(m_volumes, m_reader, m_cipher, m_key, m_vector, path, entries);
    }
}

TEST_F(FilePipelineTest, AbortFlagAsksTheBreakQuestion)
{
    for (const bool compressed : {false, true}) {
        SCOPED_TRACE(compressed);
        m_volumes.shared().compressed = compressed;
        ASSERT_EQ(m_volumes.VolumeCreate(kArchiveSlot, archivePath(), 100'000'000), VolumeCreateResult::Ok);
        // 600,000 bytes need more than one piece, so the abort flag is seen between pieces.
        const Bytes content = TextBytes(600'000);

        // Answered No: the flag is cleared and the whole record is written.
        m_interaction.RequestAbort();
        // The expected question text and chosen button are queued before the call that asks it.
        m_interaction.expectQuestion("Are you sure to break operation?", kButtonNo);
        const std::int64_t start = m_volumes.VolumeTell(kArchiveSlot);
        ASSERT_EQ(encryptContent(content), EncryptFileResult::Done);
        EXPECT_FALSE(m_pipeline.breakConfirmed());
        EXPECT_FALSE(m_interaction.AbortRequested());

        // Answered Break: the call stops after the piece, reporting the break.
        m_interaction.RequestAbort();
        m_interaction.expectQuestion("Are you sure to break operation?", kButtonBreak);
        const std::int64_t second = m_volumes.VolumeTell(kArchiveSlot);
        // Breaking still returns Done; only breakConfirmed tells the caller the record was left
        // unfinished.
        EXPECT_EQ(encryptContent(content), EncryptFileResult::Done);
        EXPECT_TRUE(m_pipeline.breakConfirmed());
        // The broken record must be shorter than the whole record written before it.
        EXPECT_LT(m_volumes.VolumeTell(kArchiveSlot) - second, second - start) << "left unfinished";
        EXPECT_TRUE(m_interaction.allQuestionsAsked());
        // The flag is cleared so the next compression mode starts without a pending abort.
        m_interaction.ClearAbort();
        m_volumes.VolumeClose(kArchiveSlot);
    }
}

// Only the part of the buffers a record used is wiped, so every size and way out is
// checked: nothing of any content may stay behind in either buffer.
TEST_F(FilePipelineTest, WorkBuffersAreWipedAfterEveryOperation)
{
    const auto isZero = [](const std::uint8_t* bytes) {
        // The whole buffer of kSize bytes is scanned, not just the part the last record used.
        return std::all_of(bytes, bytes + WorkBuffers::kSize, [](std::uint8_t b) { return b == 0; });
    };
    const auto checkWiped = [&](const std::string& what) {
        EXPECT_TRUE(isZero(m_buffers.a())) << what;
        // The second buffer is checked only once it exists.
        if (m_buffers.hasB()) {
            EXPECT_TRUE(isZero(m_buffers.b())) << what;
        }
    };
    for (const bool compressed : {false, true}) {
        m_volumes.shared().compressed = compressed;
        ASSERT_EQ(m_volumes.VolumeCreate(kArchiveSlot, archivePath(), 100'000'000), VolumeCreateResult::Ok);
        // Sizes cover empty, one byte, under one piece, exactly one piece, one byte over, and
        // several pieces.
        for (const std::size_t size : {0u, 1u, 5'000u, 256'000u, 256'001u, 600'000u}) {
            for (const bool random : {false, true}) {
                // The size doubles as the random seed, so each size gets its own data.
                const Bytes content = random ? RandomBytes(size, static_cast<int>(size)) : TextBytes(size);
                const std::string what =
                    std::to_string(size) + (random ? " random" : " text") + (compressed ? ", compressed" : ", plain");
                ASSERT_EQ(encryptContent(content), EncryptFileResult::Done) << what;
                checkWiped(what);
            }
        }
        {
            // A read that fails after a first piece was in the buffers.
            FaultGuard fault(FileOperation::Read, 2, EIO);
            // The second read fails with EIO after a first piece was already in the buffers.
            EXPECT_EQ(encryptContent(RandomBytes(600'000, 7)), EncryptFileResult::SourceReadError);
        }
        checkWiped(compressed ? "failed read, compressed" : "failed read, plain");
        EXPECT_EQ(m_pipeline.WriteFolderRecord(kArchiveSlot, 16, 0x5A2B6C3D), FolderRecordResult::Done);
        checkWiped("folder record");
        m_volumes.VolumeClose(kArchiveSlot);
    }
    // At least one case must have created the second buffer, or its wipe was never checked.
    ASSERT_TRUE(m_buffers.hasB());
}

} // namespace
} // namespace zorv::test
