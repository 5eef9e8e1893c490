/*
 * Checks the archive's byte-level pieces one at a time: authenticated header copies, folder
 * records, length and comment units, name records, name-block geometry, volume names and
 * compressed blocks made of zlib sub-chunks. The FormatTest fixture gives the crypto tests one
 * cipher, a 64-byte key and a 16-byte vector, all reached through m_crypto. The tests rely on a
 * later change to m_key, or the vector's advance during encryption, being seen by the next call.
 * The block tests build bodies by hand with BlockBody and Compressed, so damage lands at an exact
 * byte. Each case pairs a good round trip with flipped, cut or oversized input that the decoder
 * must refuse.
 */
#include <array>
#include <cstring>

#include <gtest/gtest.h>

#include "ArchiveFixture.h"
#include "archive/ArchiveHeader.h"
#include "archive/CompressedBlock.h"
#include "archive/LittleEndian.h"
#include "archive/NameRecord.h"
#include "archive/SmallUnits.h"
#include "archive/SubChunkCodec.h"
#include "archive/VolumeNames.h"

namespace zorv::test {
namespace {

class FormatTest : public ::testing::Test {
protected:
    FormatTest()
    {
        // The key bytes run 1 to 64 (i + 1), so no key byte is zero; the vector is sixteen 0x42
        // bytes.
        for (std::size_t i = 0; i < m_key.size(); ++i)
            m_key[i] = static_cast<std::uint8_t>(i + 1);
        m_vector.fill(0x42);
    }

    ZorvCipher m_cipher;
    std::array<std::uint8_t, 64> m_key{};
    std::array<std::uint8_t, 16> m_vector{};
    // Declared after the cipher, key and vector so that those members are already constructed when
    // m_crypto's constructor receives them; the constructor body then fills the key and vector.
    ArchiveCrypto m_crypto{m_cipher, m_key, m_vector};
};

TEST_F(FormatTest, HeaderCopyRoundTripsAndOnlyBothFlagBytesMeanCompressed)
{
    // The volume size of 5,000,000,000 and both positions lie above the 32-bit range, so the round
    // trip shows the header keeps 64-bit values whole.
    ArchiveHeaderFields fields{true, 5'000'000'000LL, 7, 0x1'2345'6789LL, 0x1'2345'0000LL};
    std::array<std::uint8_t, kHeaderCopySize> copy{};
    EncryptHeaderCopy(m_crypto, m_vector.data(), fields, copy.data());
    EXPECT_EQ(0, std::memcmp(copy.data(), m_vector.data(), 16)) << "the vector is stored in plain";

    ArchiveHeaderFields read;
    ASSERT_TRUE(DecryptHeaderCopy(m_crypto, copy.data(), read));
    EXPECT_TRUE(read.compressed);
    EXPECT_EQ(read.volumeSize, fields.volumeSize);
    EXPECT_EQ(read.volumeCount, 7u);
    EXPECT_EQ(read.nameBlockPosition, fields.nameBlockPosition);
    EXPECT_EQ(read.commentPosition, fields.commentPosition);

    // Every byte behind the vector is covered by the MAC.
    for (std::size_t i : {16u, 17u, 45u, 46u, 65u}) {
        // The flipped bytes run from just past the plain 16-byte vector (16) to byte 65, and each
        // single flip must make decryption fail.
        auto damaged = copy;
        damaged[i] ^= 0x80;
        EXPECT_FALSE(DecryptHeaderCopy(m_crypto, damaged.data(), read)) << "byte " << i;
    }
    // No byte of the stored copy changes, so this failure comes only from the key that m_crypto
    // now reads.
    m_key[0] ^= 1;
    EXPECT_FALSE(DecryptHeaderCopy(m_crypto, copy.data(), read)) << "another key";
}

TEST_F(FormatTest, FolderRecordAndLengthUnitAuthenticateWithTheirMac8)
{
    std::array<std::uint8_t, 32> record{};
    const auto vectorBefore = m_vector;
    // Attributes 16 and date-time 0x12345678 go in, and the decrypt below must return them
    // unchanged.
    EncryptFolderRecord(m_crypto, 16, 0x1234'5678, record.data());
    EXPECT_NE(m_vector, vectorBefore) << "the vector moves on after a unit";
    std::int32_t attributes = 0;
    std::int32_t dateTime = 0;
    ASSERT_TRUE(DecryptFolderRecord(m_crypto, record.data(), attributes, dateTime));
    EXPECT_EQ(attributes, 16);
    EXPECT_EQ(dateTime, 0x1234'5678);
    // A single bit flip at byte 20 of the 32-byte record must break authentication.
    record[20] ^= 4;
    EXPECT_FALSE(DecryptFolderRecord(m_crypto, record.data(), attributes, dateTime));

    std::array<std::uint8_t, 32> unit{};
    // Only the first three bytes are set and the rest are zero; this unit is encrypted under its
    // own vector rather than m_vector.
    const std::array<std::uint8_t, 16> vector2{9, 8, 7};
    // The length lies above 2^32, so the unit has to carry 64 bits.
    EncryptLengthUnit(m_crypto, vector2.data(), 0x1'0000'0048ULL, unit.data());
    std::uint64_t length = 0;
    ASSERT_TRUE(DecryptLengthUnit(m_crypto, unit.data(), length));
    EXPECT_EQ(length, 0x1'0000'0048ULL);
    // Flipping the unit's last byte must also be caught.
    unit[31] ^= 1;
    EXPECT_FALSE(DecryptLengthUnit(m_crypto, unit.data(), length));
}

TEST_F(FormatTest, CommentUnitAndItsLengthFromThePositions)
{
    // An empty comment yields an empty unit, so nothing is stored for it.
    EXPECT_TRUE(EncryptCommentUnit(m_crypto, "").empty());
    const Bytes unit = EncryptCommentUnit(m_crypto, "Backup of 2024");
    // The 50 bytes are a 16-byte vector, the 14 bytes of text and a 20-byte MAC.
    ASSERT_EQ(unit.size(), 16u + 14u + 20u);
    std::string comment;
    ASSERT_TRUE(DecryptCommentUnit(m_crypto, unit, comment));
    EXPECT_EQ(comment, "Backup of 2024");
    // 35 bytes cannot hold even the 36 bytes of vector and MAC, so the unit is refused.
    EXPECT_FALSE(DecryptCommentUnit(m_crypto, std::span(unit).first(35), comment));

    // The 50 bytes between the positions, less 16 for the vector and 20 for the MAC, leave 14;
    // with equal positions the result is 0 - 36 = -36.
    EXPECT_EQ(CommentLength(1000, 1050), 14);
    EXPECT_EQ(CommentLength(1000, 1000), -36) << "no comment";
    // Subtracting INT64_MIN from INT64_MAX would overflow a signed 64-bit value, so only a
    // negative result is required, which means no comment.
    EXPECT_LT(CommentLength(INT64_MIN, INT64_MAX), 0) << "positions far apart do not overflow";
}

TEST(NameRecordTest, EncodesAndParsesEveryField)
{
    const NameRecord record{"/home/user/docs/report.txt", 4, 123'456'789'012LL, 9'876'543'210LL};
    Bytes bytes(NameRecordSize(record));
    // A 26-character path encodes as 26 + 19 bytes: a 2-byte length, the path, one kind byte and
    // 16 more bytes for size and offset.
    ASSERT_EQ(EncodeNameRecord(record, bytes.data()), 26u + 19u);
    EXPECT_EQ(loadU16(bytes.data()), 26);
    // The kind byte sits at 2 + 26 = 28, straight after the path.
    EXPECT_EQ(bytes[28], 4);

    NameRecord parsed;
    std::size_t consumed = 0;
    ASSERT_EQ(ParseNameRecord(bytes, parsed, consumed), NameRecordParse::Ok);
    // Parsing must consume exactly the bytes that were encoded, with nothing left over.
    EXPECT_EQ(consumed, bytes.size());
    EXPECT_EQ(parsed.path, record.path);
    EXPECT_EQ(parsed.size, record.size);
    EXPECT_EQ(parsed.offset, record.offset);
}

TEST(NameRecordTest, LongestPathFitsAndLongerIsRefused)
{
    // 65,535 is the largest value the 2-byte length can hold.
    NameRecord record{std::string(65'535, 'x'), 2, 1, 132};
    Bytes bytes(NameRecordSize(record));
    EXPECT_EQ(EncodeNameRecord(record, bytes.data()), 65'535u + 19u);
    std::vector<NameRecord> records;
    EXPECT_EQ(ParseNameRecords(bytes, records), NameRecordParse::Ok);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].path.size(), 65'535u);

    record.path.push_back('y');
    Bytes tooLong(NameRecordSize(record));
    // One character more does not fit the length field, and the encoder returns 0 written bytes.
    EXPECT_EQ(EncodeNameRecord(record, tooLong.data()), 0u);
}

TEST(NameRecordTest, DamagedBlocksStopWithoutReadingPastTheEnd)
{
    Bytes two;
    // Two records of 3 + 19 = 22 and 4 + 19 = 23 bytes, so the second record starts at byte 22.
    for (const NameRecord& record : {NameRecord{"/a/", 1, 10, 132}, NameRecord{"/a/b", 4, 10, 164}}) {
        Bytes bytes(NameRecordSize(record));
        EncodeNameRecord(record, bytes.data());
        two.insert(two.end(), bytes.begin(), bytes.end());
    }
    struct Case {
        const char* what;
        std::size_t keep;
        std::size_t pathLengthAt;
        std::uint16_t pathLength;
        NameRecordParse expected;
    };
    // Each case patches the first record's 2-byte length at offset 0. Keeping 23 bytes leaves one
    // byte of the second length. A length of 60,000 runs past the 45-byte block. A length of 4
    // makes the parser read the kind one byte late, where no valid kind lies.
    const Case cases[] = {
        {"whole", two.size(), 0, 3, NameRecordParse::Ok},
        {"cut inside the second length", 23, 0, 3, NameRecordParse::Truncated},
        {"cut inside the second offset", two.size() - 1, 0, 3, NameRecordParse::Truncated},
        {"path length beyond the block", two.size(), 0, 60'000, NameRecordParse::Truncated},
        {"path length moves the kind", two.size(), 0, 4, NameRecordParse::BadKind},
    };
    for (const Case& c : cases) {
        // Each case works on its own copy, cut to c.keep bytes before the length is overwritten.
        Bytes bytes(two.begin(), two.begin() + static_cast<std::ptrdiff_t>(c.keep));
        storeU16(bytes.data() + c.pathLengthAt, c.pathLength);
        std::vector<NameRecord> records;
        EXPECT_EQ(ParseNameRecords(bytes, records), c.expected) << c.what;
    }
}

TEST(NameBlockGeometryTest, CopiesSplitTheRestOfTheArchive)
{
    // 160 bytes after position 1000 split into two 80-byte copies, the second at 1080, each
    // holding 80 - 16 - 20 = 44 record bytes.
    const NameBlockGeometry g = ComputeNameBlockGeometry(1000 + 2 * 80, 1000);
    ASSERT_TRUE(g.valid);
    EXPECT_EQ(g.copyLength, 80);
    EXPECT_EQ(g.copy2, 1080);
    EXPECT_EQ(g.recordBytes, 44);
    // 70 bytes give copies of 35, less than the 36 that a vector and a MAC need.
    EXPECT_FALSE(ComputeNameBlockGeometry(1000 + 70, 1000).valid) << "no room for vector and MAC";
    EXPECT_FALSE(ComputeNameBlockGeometry(900, 1000).valid) << "position beyond the end";
    EXPECT_FALSE(ComputeNameBlockGeometry(1000, 100).valid) << "position inside the header";
}

TEST(VolumeNamesTest, NumbersAndTemporaryNames)
{
    // Volume 0 keeps the name as given, and later volumes append their number in decimal.
    EXPECT_EQ(VolumeName("/x/ARCH1.DAT", 0), "/x/ARCH1.DAT");
    EXPECT_EQ(VolumeName("/x/ARCH1.DAT", 1), "/x/ARCH1.DAT1");
    EXPECT_EQ(VolumeName("/x/ARCH1.DAT", 12), "/x/ARCH1.DAT12");
    EXPECT_EQ(TemporaryVolumeName("/x/y/ARCH1.DAT1"), "/x/y/~ARCH1.DAT1");
    EXPECT_EQ(TemporaryVolumeName("ARCH1.DAT"), "~ARCH1.DAT");
    // Offset 30,000 with 10,000-byte volumes is an exact multiple, so it falls at the start of
    // volume 3 rather than at the end of volume 2.
    const VolumePosition p = LocateOffset(30'000, 10'000);
    EXPECT_EQ(p.volume, 3);
    EXPECT_EQ(p.position, 0);
}

TEST(CompressedBlockTest, BlockIsClosedBeforeItWouldPassTheLimit)
{
    EXPECT_FALSE(SubChunkOverflowsBlock(4, 40'000)) << "an empty block takes any sub-chunk";
    // fill + 2 + c + 2 may reach 257,000 exactly, never 257,001.
    EXPECT_FALSE(SubChunkOverflowsBlock(224'228, 32'768));
    EXPECT_TRUE(SubChunkOverflowsBlock(224'229, 32'768));
    // Lengths of 5 or less and lengths above 257,000 are refused.
    for (const std::uint32_t length : {0u, 3u, 4u, 5u, 257'001u})
        EXPECT_FALSE(BlockLengthAcceptable(length)) << length;
    for (const std::uint32_t length : {6u, 257'000u})
        EXPECT_TRUE(BlockLengthAcceptable(length)) << length;
}

TEST(CompressedBlockTest, SubChunksAreCompleteZlibStreamsAndInflateBack)
{
    const Bytes content = TextBytes(kSubChunkSize);
    SubChunkCompressor compressor;
    ASSERT_TRUE(compressor.compress(content.data(), content.size()));
    ASSERT_GT(compressor.outputLength(), 2u);
    // 0x78 is the usual first zlib header byte; the next line checks that the two header bytes,
    // read as one big-endian number, are a multiple of 31, as zlib requires.
    EXPECT_EQ(compressor.output()[0], 0x78);
    EXPECT_EQ((compressor.output()[0] * 256 + compressor.output()[1]) % 31, 0) << "zlib header check bits";

    Bytes out(kSubChunkSize);
    std::size_t produced = 0;
    ASSERT_TRUE(InflateSubChunk(compressor.output(), compressor.outputLength(), out.data(), produced));
    EXPECT_EQ(out, content);
    // Dropping the final byte leaves a stream without its end, which must not inflate.
    EXPECT_FALSE(InflateSubChunk(compressor.output(), compressor.outputLength() - 1, out.data(), produced))
        << "a stream without its end";
    // Input longer than kSubChunkSize is refused.
    EXPECT_FALSE(compressor.compress(content.data(), kSubChunkSize + 1));
}

// Builds a block body (after the length field) from sub-chunk payloads.
Bytes BlockBody(const std::vector<Bytes>& chunks)
{
    // Each payload is preceded by its length as two little-endian bytes; sizes above 65,535 would
    // wrap, which the "overlong" case imitates on purpose.
    Bytes body;
    for (const Bytes& chunk : chunks) {
        body.push_back(static_cast<std::uint8_t>(chunk.size()));
        body.push_back(static_cast<std::uint8_t>(chunk.size() >> 8));
        body.insert(body.end(), chunk.begin(), chunk.end());
    }
    // A zero length closes the body, so a body with no sub-chunks is just these two bytes.
    body.push_back(0);
    body.push_back(0);
    return body;
}

Bytes Compressed(const Bytes& content)
{
    SubChunkCompressor compressor;
    // An EXPECT inside a helper records its failure against whichever test calls it.
    EXPECT_TRUE(compressor.compress(content.data(), content.size()));
    return Bytes(compressor.output(), compressor.output() + compressor.outputLength());
}

TEST(CompressedBlockTest, DamagedBlockBodiesAreRejected)
{
    const Bytes good = Compressed(TextBytes(1000));
    Bytes corrupt = good;
    // Flipping one bit in the middle of the stream damages it, while the header and length stay
    // intact.
    corrupt[good.size() / 2] ^= 0x10;
    Bytes cut = BlockBody({good});
    // Removing two bytes drops the 0,0 terminator.
    cut.pop_back(); // the terminator
    cut.pop_back();
    Bytes overlong = BlockBody({good});
    // A length of 0xFFFF claims more bytes than the body holds.
    overlong[0] = 0xFF;
    overlong[1] = 0xFF;

    struct Case {
        const char* what;
        Bytes body;
        BlockInflate expected;
    };
    // A body needs at least the two-byte terminator, so an empty body and a single zero byte are
    // both damaged, while a bare terminator is valid.
    const Case cases[] = {
        {"two good sub-chunks", BlockBody({good, good}), BlockInflate::Ok},
        {"no sub-chunk", BlockBody({}), BlockInflate::Ok},
        {"corrupt stream", BlockBody({good, corrupt}), BlockInflate::Damaged},
        {"no terminator", cut, BlockInflate::Damaged},
        {"sub-chunk longer than the block", overlong, BlockInflate::Damaged},
        {"empty body", Bytes{}, BlockInflate::Damaged},
        {"one byte", Bytes{0}, BlockInflate::Damaged},
    };
    Bytes out(kWorkBufferSize);
    for (const Case& c : cases) {
        std::uint64_t produced = 0;
        // An empty callback is passed; these bodies inflate to little enough output for the
        // buffer.
        EXPECT_EQ(InflateBlockBody(c.body, out.data(), out.size(), {}, produced), c.expected) << c.what;
    }
}

TEST(CompressedBlockTest, ManySmallSubChunksThatInflateFarBeyondTheBufferAreFlushedInTurn)
{
    // A block may carry more output than buffer A holds; it goes out in pieces.
    const Bytes zeros(kSubChunkSize, 0);
    // Zeros compress to a very small stream, so 20 copies make a short body that inflates to 20
    // times kSubChunkSize.
    const Bytes chunk = Compressed(zeros);
    const Bytes body = BlockBody(std::vector<Bytes>(20, chunk));
    Bytes out(kWorkBufferSize);
    std::uint64_t received = 0;
    std::uint64_t produced = 0;
    const auto result = InflateBlockBody(
        body, out.data(), out.size(),
        [&](const std::uint8_t*, std::size_t length) {
            // Every piece handed over must fit within buffer A, and the pieces together must add
            // up to the full output.
            EXPECT_LE(length, out.size());
            received += length;
            return true;
        },
        produced);
    EXPECT_EQ(result, BlockInflate::Ok);
    EXPECT_EQ(received, 20u * kSubChunkSize);
    EXPECT_EQ(produced, received);
}

} // namespace
} // namespace zorv::test
