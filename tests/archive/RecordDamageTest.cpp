/*
 * Damages a freshly written archive in one place at a time and checks which DecryptFileResult
 * decrypting its file record returns. The fixture's write() builds a folder entry and one
 * 100,000-byte random file over 20,000-byte volumes. It takes the name block position as the end
 * of the file record and clears protective attributes on every volume so the damage steps can
 * rewrite them. flipAt turns an archive-wide offset into a volume file and an offset inside it.
 * replaceU32 flips exactly the bits that turn a known decrypted value into a chosen one. Each case
 * rebuilds the archive first, so no damage carries into the next case.
 */
#include <cstdio>
#include <functional>

#include <gtest/gtest.h>

#include "ArchiveFixture.h"
#include "archive/LittleEndian.h"
#include "archive/VolumeNames.h"
#include "platform/FileAttributes.h"
#include "platform/FileSystem.h"

namespace zorv::test {
namespace {

// One file of 100,000 incompressible bytes (one block when compressed) behind a folder record, in
// volumes of 20,000 bytes; each case damages the volumes in one way.
class RecordDamageTest : public ArchiveFixture {
public:
    // Every volume except the last is exactly this long, so an archive offset maps to a volume by
    // division and to a place inside it by remainder.
    static constexpr std::int64_t kVolumeSize = 20'000;

    // Rebuilds the archive from scratch, so the file record's offset and end are fresh on every
    // call; the damage steps find the record through m_entries[1].offset.
    void write(bool compressed)
    {
        m_entries = {{true, {}, 16, 1, -1}, {false, RandomBytes(100'000, 9), 32, 2, -1}};
        writeArchive(archivePath(), m_entries, kVolumeSize, compressed);
        // The damage cases treat this position as the end of the file record: the MAC and
        // end-marker cases count back from it.
        m_recordEnd = m_volumes.shared().nameBlockPosition;
        // Covers every volume the writer reports; the result of clearing is ignored, and a failure
        // would only show later when damage is written.
        for (std::int32_t n = 0; n < m_volumes.volumeCount(kArchiveSlot); ++n)
            (void)clearProtectiveAttributes(VolumeName(archivePath(), n));
    }

    // XORs mask into the byte at an archive offset.
    void flipAt(std::int64_t offset, std::uint8_t mask)
    {
        // Worked example: offset 45,000 lands in volume 2 at byte 5,000.
        FlipByte(VolumeName(archivePath(), offset / kVolumeSize), offset % kVolumeSize, mask);
    }

    // Makes the decrypted u32 at offset read as value instead of current.
    void replaceU32(std::int64_t offset, std::uint32_t current, std::uint32_t value)
    {
        // The XOR of old and new values, flipped into the stored bytes, changes only the differing
        // bits. For example, current 5 and value 3 give a delta of 6: byte 0 is flipped by 6 and
        // bytes 1 to 3 by 0.
        std::uint8_t delta[4];
        // Written in little-endian order so that delta[i] lines up with the byte at offset + i.
        storeU32(delta, current ^ value);
        for (int i = 0; i < 4; ++i)
            flipAt(offset + i, delta[i]);
    }

    // Only the result is checked; the decrypted content is thrown away.
    DecryptFileResult decrypt()
    {
        Bytes content;
        return decryptAt(archivePath(), m_entries[1].offset, 100'000, content);
    }

    // Entry 0 is the folder and entry 1 the file; only entry 1 is damaged or decrypted.
    std::vector<TestEntry> m_entries;
    std::int64_t m_recordEnd = 0;
};

TEST_F(RecordDamageTest, CompressedRecordDamageGivesItsResult)
{
    // Names a failure in the trace, says how to damage the fresh archive, and gives the result
    // that damage must produce.
    struct Case {
        const char* what;
        std::function<void(RecordDamageTest&)> damage;
        DecryptFileResult expected;
    };
    // Cases run in this order, but each one starts from a rebuilt archive.
    const Case cases[] = {
        {"intact", [](RecordDamageTest&) {}, DecryptFileResult::Ok},
        {"length unit", [](RecordDamageTest& t) { t.flipAt(t.m_entries[1].offset + 18, 1); },
         DecryptFileResult::LengthMacError},
        {"block length 3",
         [](RecordDamageTest& t) {
             const std::int64_t record = t.m_entries[1].offset;
             // The stored block length is taken as the record span less 80 bytes. replaceU32 needs
             // this exact current value, or the XOR would not produce 3.
             t.replaceU32(record + 56, static_cast<std::uint32_t>(t.m_recordEnd - record - 80), 3);
         },
         DecryptFileResult::DecompressionError},
        {"block length 257,001",
         [](RecordDamageTest& t) {
             const std::int64_t record = t.m_entries[1].offset;
             t.replaceU32(record + 56, static_cast<std::uint32_t>(t.m_recordEnd - record - 80), 257'001);
         },
         DecryptFileResult::DecompressionError},
        {"block longer than the record",
         [](RecordDamageTest& t) {
             const std::int64_t record = t.m_entries[1].offset;
             t.replaceU32(record + 56, static_cast<std::uint32_t>(t.m_recordEnd - record - 80), 250'000);
         },
         DecryptFileResult::DecompressionError},
        {"sub-chunk", [](RecordDamageTest& t) { t.flipAt(t.m_entries[1].offset + 56 + 4 + 2 + 40, 0x40); },
         DecryptFileResult::DecompressionError},
        {"MAC", [](RecordDamageTest& t) { t.flipAt(t.m_recordEnd - 1, 1); }, DecryptFileResult::MacError},
        {"end marker", [](RecordDamageTest& t) { t.flipAt(t.m_recordEnd - 21, 0x80); },
         DecryptFileResult::DecompressionError},
        {"truncated last volume",
         [](RecordDamageTest& t) {
             // Index of the volume that holds the record's last byte.
             const std::int32_t last = static_cast<std::int32_t>((t.m_recordEnd - 1) / kVolumeSize);
             const std::string name = VolumeName(t.archivePath(), last);
             Bytes bytes = ReadWholeFile(name);
             // Keeps the volume only up to 10 bytes before the record's end, so the record's tail
             // cannot be read.
             bytes.resize(static_cast<std::size_t>((t.m_recordEnd - 10) % kVolumeSize));
             WriteWholeFile(name, bytes);
         },
         DecryptFileResult::ReadError},
        {"missing middle volume", [](RecordDamageTest& t) { (void)deleteFile(t.archivePath() + "2"); },
         DecryptFileResult::ReadError},
    };
    // Rebuilding inside the loop keeps each case independent of the damage done by earlier ones.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(true);
        // With more than three full volumes, volume 2 is a middle one, and the truncated volume
        // lies beyond it.
        ASSERT_GT(m_recordEnd, 3 * kVolumeSize) << "the record spans several volumes";
        c.damage(*this);
        EXPECT_EQ(decrypt(), c.expected);
    }
}

// Uncompressed data has no block structure, so a flipped data byte can only be caught by the MAC.
TEST_F(RecordDamageTest, PlainRecordDamageGivesItsResult)
{
    write(false);
    EXPECT_EQ(decrypt(), DecryptFileResult::Ok);
    // Flips a bit about halfway into the file's plain data.
    flipAt(m_entries[1].offset + 24 + 50'000, 0x08);
    EXPECT_EQ(decrypt(), DecryptFileResult::MacError);
    (void)deleteFile(VolumeName(archivePath(), 3));
    // The damage stacks here: the flipped byte is still present, but once volume 3 is gone the
    // read failure is what gets reported.
    EXPECT_EQ(decrypt(), DecryptFileResult::ReadError);
}

// Runs in both modes: a sink that refuses the first bytes it is handed must end decryption with
// WriteError.
TEST_F(RecordDamageTest, RefusingSinkIsAWriteError)
{
    for (const bool compressed : {false, true}) {
        write(compressed);
        // The archive is opened and positioned by hand here, so DecryptFileRecord can be given a
        // sink of the test's own.
        ASSERT_TRUE(VolumeOpenUsable(m_volumes.VolumeOpen(kArchiveSlot, archivePath())));
        ASSERT_EQ(m_volumes.VolumeSeek(kArchiveSlot, false, m_entries[1].offset), VolumeSeekResult::Ok);
        DecryptedFileInfo info;
        EXPECT_EQ(m_reader.DecryptFileRecord(
                      kArchiveSlot, 100'000, [](const std::uint8_t*, std::size_t) { return false; }, info),
                  DecryptFileResult::WriteError);
        // Closed before the next iteration rewrites the same volumes.
        m_volumes.VolumeClose(kArchiveSlot);
    }
}

// An abort requested before decrypting makes the reader ask for confirmation. The scripted answer
// kButtonBreak must end decryption with Aborted.
TEST_F(RecordDamageTest, ConfirmedBreakWhileDecryptingAborts)
{
    write(false);
    m_interaction.RequestAbort();
    // The question text must match exactly for the scripted answer to be used.
    m_interaction.expectQuestion("Are you sure to break operation?", kButtonBreak);
    EXPECT_EQ(decrypt(), DecryptFileResult::Aborted);
}

} // namespace
} // namespace zorv::test
