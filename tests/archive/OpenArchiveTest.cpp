/*
 * Drives archive opening end to end against archives built by the fixture. The round-trip cases
 * cover plain, compressed, multi-volume and self-decrypting archives and check the list, the open
 * state and the decrypted records. The damage cases flip bytes in the comment, the name-block
 * copies or the first header copy, or cut the file short, then compare the single message against
 * the expected text for both interactive and silent reads. Later tests cover wrong keys, header
 * values and entry kinds that authenticate but cannot occur, missing volumes, read faults injected
 * by operation count, aborts and entry limits. Expected messages are compared as exact strings, so
 * any change to their wording shows up here.
 */
#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>

#include "ArchiveBuilder.h"
#include "archive/ArchiveHeader.h"
#include "archive/ArchiveOpenFlow.h"
#include "archive/VolumeNames.h"
#include "platform/FaultInjection.h"

namespace zorv::test {
namespace {

// The advice appended to every message about opening from only one good copy.
const std::string kRecommend =
    ". We RECOMMEND TO UPDATE THE ARCHIVE - OPEN THE ARCHIVE FOR UPDATE AND PRESS \"UPDATE\"";

// Adds up the on-disk sizes of volumes 0 to volumes - 1, which must equal the total length
// recorded in the open state.
std::int64_t TotalSize(const std::string& path, std::int32_t volumes)
{
    std::int64_t total = 0;
    for (std::int32_t n = 0; n < volumes; ++n)
        total += static_cast<std::int64_t>(std::filesystem::file_size(VolumeName(path, n)));
    return total;
}

// One top folder with a subfolder, a 70,000-byte text file, an empty file and two top-level files,
// and a two-line comment with CRLF.
ArchiveLayout SampleLayout()
{
    ArchiveLayout layout;
    layout.items = {
        {kKindTopFolder, "/home/ann/docs/", {}},
        {kKindFolder, "/home/ann/docs/sub/", {}},
        {kKindFile, "/home/ann/docs/sub/report.txt", TextBytes(70'000)},
        {kKindFile, "/home/ann/docs/empty.bin", {}},
        {kKindTopFile, "/home/ann/photo.raw", RandomBytes(20'000, 3)},
        {kKindTopFile, "/home/ann/notes.txt", TextBytes(300)},
    };
    layout.comment = "Quarterly figures\r\nsecond line";
    return layout;
}

// name labels the instantiation; file is the archive's file name; volumeSize is the largest size
// of one volume.
struct RoundTripCase {
    const char* name;
    const char* file;
    bool compressed;
    std::int64_t volumeSize;
    bool selfDecrypting;
};

class OpenRoundTrip : public OpenFixture, public ::testing::WithParamInterface<RoundTripCase> {};

// Opening through the whole flow gives back exactly what was written, and the data
// positions on the list lead to records that decrypt to the original content.
TEST_P(OpenRoundTrip, EntriesStateAndRecordsMatchWhatWasWritten)
{
    const RoundTripCase& c = GetParam();
    ArchiveLayout layout = SampleLayout();
    layout.compressed = c.compressed;
    layout.volumeSize = c.volumeSize;
    layout.selfDecrypting = c.selfDecrypting;
    const std::string path = archivePath(c.file);
    const WrittenArchive written = buildArchive(path, layout);

    // The callback restores this key on every request, so the open sees the right key whatever
    // state m_key is in.
    const auto key = m_key;
    int keyRequests = 0;
    const ArchiveReadResult result = OpenArchive(
        m_archiveReader, m_list, m_interaction, path, m_key,
        [&]() -> std::optional<ArchiveOpenMode> {
            ++keyRequests;
            m_key = key;
            // Returning a mode means the user gave keys; the mode chosen here must come back in
            // m_state.mode.
            return ArchiveOpenMode::Update;
        },
        m_state);
    ASSERT_EQ(result, ArchiveReadResult::Opened);
    // One key request shows the first attempt succeeded with no retry.
    EXPECT_EQ(keyRequests, 1);
    EXPECT_TRUE(m_interaction.messages().empty()) << m_interaction.messages().front().text;

    EXPECT_EQ(listed(), written.records);
    EXPECT_TRUE(m_state.open);
    EXPECT_EQ(m_state.mode, ArchiveOpenMode::Update);
    EXPECT_EQ(m_state.name, path);
    EXPECT_EQ(m_state.selfDecrypting, c.selfDecrypting);
    EXPECT_EQ(m_state.compressed, c.compressed);
    EXPECT_EQ(m_state.volumeSize, c.volumeSize);
    EXPECT_EQ(m_state.totalLength, written.totalLength);
    EXPECT_EQ(m_state.totalLength, TotalSize(path, m_state.volumeCount));
    // Only sizes below 100,000 split this layout into volumes, so the count is the ceiling of
    // total/size; for example 95,000 bytes at 10,000 give 10, and the larger sizes give 1.
    const std::int64_t volumes = c.volumeSize < 100'000 ? (written.totalLength + c.volumeSize - 1) / c.volumeSize : 1;
    EXPECT_EQ(m_state.volumeCount, volumes);
    EXPECT_EQ(m_state.comment, layout.comment);
    EXPECT_TRUE(std::equal(key.begin(), key.end(), m_state.key().begin()));
    // The top level is the top folder plus the two top-level files, in the order written.
    ASSERT_EQ(m_state.topLevel.size(), 2u + 1u);
    EXPECT_EQ(m_state.topLevel[0]->path(), "/home/ann/docs/");
    EXPECT_EQ(m_state.topLevel[2]->path(), "/home/ann/notes.txt");
    // Opening leaves no archive volume open in the archive slot.
    EXPECT_FALSE(m_volumes.isOpen(kArchiveSlot));

    // The decryption below must know that the archive is self-decrypting before it reads records
    // at their offsets.
    m_volumes.shared().openingSelfDecrypting = c.selfDecrypting;
    for (std::size_t i = 0; i < layout.items.size(); ++i) {
        if (!isFileKind(layout.items[i].kind))
            continue;
        Bytes content;
        // Only file kinds have records; each is decrypted from the offset and size the writer
        // reported.
        ASSERT_EQ(decryptAt(path, written.records[i].offset, written.records[i].size, content), DecryptFileResult::Ok);
        EXPECT_EQ(content, layout.items[i].content) << layout.items[i].path;
    }

    // The verification after writing accepts the same archive and lists nothing.
    m_list.ChainClear();
    // false selects the silent verification read that runs after writing.
    EXPECT_EQ(read(path, false), ArchiveReadResult::Opened);
    EXPECT_TRUE(m_list.empty());
}

INSTANTIATE_TEST_SUITE_P(Archives, OpenRoundTrip,
                         ::testing::Values(RoundTripCase{"Plain", "ARCH1.DAT", false, 1'000'000'000'000, false},
                                           RoundTripCase{"Compressed", "ARCH1.DAT", true, 1'000'000'000'000, false},
                                           // Boundaries fall inside records, the comment and the name block.
                                           RoundTripCase{"Volumes", "ARCH1.DAT", false, 10'000, false},
                                           RoundTripCase{"CompressedVolumes", "ARCH1.DAT", true, 10'000, false},
                                           RoundTripCase{"SelfDecrypting", "ARCH1.exe", true, 800'000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A block far larger than the window, with the longest path a record can carry, is
// streamed through the window record by record; the running count is shown every 5000.
TEST_F(OpenFixture, LargeNameBlockIsStreamedThroughTheWindow)
{
    std::vector<NameRecord> records;
    // "/data/" is 6 characters, so this path and the last one are exactly kMaxNamePathLength long.
    records.push_back({"/data/" + std::string(kMaxNamePathLength - 6, 'x'), kKindTopFile, 1, 132});
    for (int i = 0; i < 12'000; ++i)
        records.push_back({"/data/folder/file-" + std::to_string(i) + ".txt", kKindTopFile, i, 1000 + i});
    records.push_back({"/data/" + std::string(kMaxNamePathLength - 6, 'y'), kKindTopFile, 2, 133});
    const std::string path = archivePath();
    const WrittenArchive written = buildNameOnlyArchive(path, records);
    // The name-block copy must exceed the bound asserted here before the test means anything.
    ASSERT_GT(written.copyLength, 2 * 256'000);

    const std::size_t detailsBefore = m_interaction.progressDetails().size();
    ASSERT_EQ(read(path, true), ArchiveReadResult::Opened);
    EXPECT_EQ(listed(), records);
    const std::vector<std::string> details(m_interaction.progressDetails().begin() + detailsBefore,
                                           m_interaction.progressDetails().end());
    // 12,002 records report at 5000 and 10000, and the pair appears twice because the count starts
    // again.
    EXPECT_EQ(details, (std::vector<std::string>{"5000", "10000", "5000", "10000"}));
    EXPECT_TRUE(m_interaction.messages().empty());
}

TEST_F(OpenFixture, EmptyArchiveOpensWithAnEmptyList)
{
    const std::string path = archivePath();
    // A name block with no records and no comment.
    buildNameOnlyArchive(path, {});
    EXPECT_EQ(read(path, true), ArchiveReadResult::Opened);
    EXPECT_TRUE(m_list.empty());
    EXPECT_TRUE(m_state.comment.empty());
}

// Which parts of the archive a test damages.
enum class Damage { CommentText, NameCopy1, NameCopy2, BothNameCopies, HeaderCopy1, Truncated };

// Message for a read where one name-block copy failed its MAC and the other was used.
std::string OneNameCopyMessage(const std::string& name)
{
    return "MAC: Error in decrypting one of the two copies of file-name-block of archive " + name +
           ". Archive could be corrupted. Archive could be open only thanks to the second copy of the block" +
           kRecommend;
}

// Message for a read where neither name-block copy authenticated.
std::string BothNameCopiesMessage(const std::string& name)
{
    return "MAC: Error in decrypting both copies of file-name-block of archive " + name +
           ". Archive could be corrupted. Archive cannot be open";
}

struct DamageCase {
    const char* name;
    Damage damage;
    ArchiveReadResult interactive;
    // Builds the expected message from the archive path.
    std::string (*message)(const std::string& archiveName);
};

class OpenDamaged : public OpenFixture, public ::testing::WithParamInterface<DamageCase> {};

// Interactive opening uses the good copy where one exists and says which copy failed;
// the verification after writing fails on any damage with the same message.
TEST_P(OpenDamaged, GoodCopyIsUsedAndTheDamageIsReported)
{
    const DamageCase& c = GetParam();
    const std::string path = archivePath();
    const ArchiveLayout layout = SampleLayout();
    const WrittenArchive written = buildArchive(path, layout);
    switch (c.damage) {
    case Damage::CommentText:
        // Offset 20 lies past the comment's 16-byte vector, inside its encrypted text.
        FlipByte(path, written.commentPosition + 20);
        break;
    case Damage::NameCopy1:
        // Byte 40 lies within the first name-block copy.
        FlipByte(path, written.nameBlockPosition + 40);
        break;
    case Damage::NameCopy2:
        // Three bytes before the end of the second copy, inside its trailing MAC.
        FlipByte(path, written.nameBlockPosition + 2 * written.copyLength - 3);
        break;
    case Damage::BothNameCopies:
        // Byte 17, just past each copy's 16-byte vector, is flipped in both copies.
        FlipByte(path, written.nameBlockPosition + 17);
        FlipByte(path, written.nameBlockPosition + written.copyLength + 17);
        break;
    case Damage::HeaderCopy1:
        // Byte 30 lies within the first header copy.
        FlipByte(path, 30);
        break;
    case Damage::Truncated:
        std::filesystem::resize_file(path, static_cast<std::uintmax_t>(written.totalLength - 7));
        break;
    }
    for (const bool interactive : {true, false}) {
        SCOPED_TRACE(interactive ? "interactive" : "silent");
        m_list.ChainClear();
        const std::size_t before = m_interaction.messages().size();
        // The silent read fails on every kind of damage, including the ones an interactive open
        // survives.
        EXPECT_EQ(read(path, interactive), interactive ? c.interactive : ArchiveReadResult::Failed);
        // Exactly one message per read, always with only an OK button.
        ASSERT_EQ(m_interaction.messages().size(), before + 1);
        EXPECT_EQ(m_interaction.messages().back().text, c.message(path));
        EXPECT_EQ(m_interaction.messages().back().buttons, kButtonOk);
        if (interactive && c.interactive == ArchiveReadResult::Opened) {
            EXPECT_EQ(listed(), written.records);
            // When only the comment is damaged, the open goes on with an empty comment.
            EXPECT_EQ(m_state.comment, c.damage == Damage::CommentText ? "" : layout.comment);
        } else {
            EXPECT_TRUE(m_list.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Damage, OpenDamaged,
    ::testing::Values(
        DamageCase{"Comment", Damage::CommentText, ArchiveReadResult::Opened,
                   [](const std::string& name) {
                       return "MAC: Error in decrypting archive comment - archive " + name +
                              " could be corrupted. Attempt to open archive will continue";
                   }},
        DamageCase{"NameCopy1", Damage::NameCopy1, ArchiveReadResult::Opened, OneNameCopyMessage},
        DamageCase{"NameCopy2", Damage::NameCopy2, ArchiveReadResult::Opened, OneNameCopyMessage},
        DamageCase{"BothNameCopies", Damage::BothNameCopies, ArchiveReadResult::Failed, BothNameCopiesMessage},
        // Cutting the end shifts where the reader looks for both copies.
        DamageCase{"Truncated", Damage::Truncated, ArchiveReadResult::Failed, BothNameCopiesMessage},
        DamageCase{"HeaderCopy1", Damage::HeaderCopy1, ArchiveReadResult::Opened,
                   [](const std::string& name) {
                       return "Disk read errors or MAC errors in decrypting one of the two copies of header of "
                              "archive " +
                              name + ". Archive could be open only thanks to the second copy of the header" +
                              kRecommend;
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

// The wrong key fails both header copies: Retry asks for the keys again, and the right
// key then opens the archive; Break ends the open with the keys wiped.
TEST_F(OpenFixture, WrongKeyAsksForTheKeysAgain)
{
    const std::string path = archivePath();
    const WrittenArchive written = buildArchive(path, SampleLayout());
    const auto right = m_key;
    auto wrong = m_key;
    // One flipped bit in one byte is enough to fail both header MACs.
    wrong[5] ^= 0x40;
    const std::string macText = "MAC: Error in decrypting both copies of header of archive " + path +
                                ". Incorrect key used or archive corrupted";

    int requests = 0;
    const auto keys = [&]() -> std::optional<ArchiveOpenMode> {
        // The first request gives the wrong key and the second the right one, so Retry leads to a
        // second request that opens the archive.
        m_key = ++requests == 1 ? wrong : right;
        return ArchiveOpenMode::Decryption;
    };
    m_interaction.expectQuestion(macText, kButtonRetry);
    EXPECT_EQ(OpenArchive(m_archiveReader, m_list, m_interaction, path, m_key, keys, m_state),
              ArchiveReadResult::Opened);
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(listed(), written.records);

    // The reader alone reports result 9 on Retry; the flow ends on Break.
    m_key = wrong;
    m_interaction.expectQuestion(macText, kButtonRetry);
    // On Retry the reader itself does not ask for keys; it reports RetryKeys to the flow.
    EXPECT_EQ(read(path, true), ArchiveReadResult::RetryKeys);
    requests = 0;
    m_interaction.expectQuestion(macText, kButtonBreak);
    // The key stays wrong, so the only way out is Break.
    const auto alwaysWrong = [&]() -> std::optional<ArchiveOpenMode> {
        ++requests;
        m_key = wrong;
        return ArchiveOpenMode::Decryption;
    };
    EXPECT_EQ(OpenArchive(m_archiveReader, m_list, m_interaction, path, m_key, alwaysWrong, m_state),
              ArchiveReadResult::Failed);
    // Break after the first attempt means the keys were asked for only once.
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(m_list.empty());
    EXPECT_FALSE(m_state.open);
    // After Break every key byte must be zero.
    EXPECT_EQ(m_key, (std::array<std::uint8_t, 64>{}));
    EXPECT_TRUE(m_interaction.allQuestionsAsked());

    // Giving up in the key window ends the open without reading anything.
    EXPECT_EQ(OpenArchive(
                  m_archiveReader, m_list, m_interaction, path, m_key,
                  []() -> std::optional<ArchiveOpenMode> { return std::nullopt; }, m_state),
              ArchiveReadResult::Failed);
}

// Both header copies rewritten under the right key with one value no archive has: their
// MACs hold, so the key was right and the archive is damaged.
void ForgeHeader(const ArchiveCrypto& crypto, const std::string& path, ImpossibleHeaderField field, std::int64_t value)
{
    // The file is opened for both reading and writing so that each copy can be rewritten in place.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    for (int copy = 0; copy < 2; ++copy) {
        std::array<std::uint8_t, kHeaderCopySize> bytes{};
        // Copy n starts at n times kHeaderCopySize.
        file.seekg(copy * static_cast<std::streamoff>(kHeaderCopySize));
        file.read(reinterpret_cast<char*>(bytes.data()), bytes.size());
        ArchiveHeaderFields fields;
        // A copy that does not decrypt ends this helper at once, because ASSERT in a void function
        // returns.
        ASSERT_TRUE(DecryptHeaderCopy(crypto, bytes.data(), fields));
        if (field == ImpossibleHeaderField::VolumeSize)
            fields.volumeSize = value;
        else
            fields.volumeCount = static_cast<std::uint32_t>(value);
        // The copy's own plain vector is reused, so the rewritten copy keeps its first 16 bytes.
        const std::array<std::uint8_t, kVectorSize> vector = [&] {
            std::array<std::uint8_t, kVectorSize> v{};
            std::copy_n(bytes.begin(), v.size(), v.begin());
            return v;
        }();
        // Re-encrypting under the right key gives a valid MAC over the changed value.
        EncryptHeaderCopy(crypto, vector.data(), fields, bytes.data());
        file.seekp(copy * static_cast<std::streamoff>(kHeaderCopySize));
        file.write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
}

// Values and kinds that authenticate but that no writer gives are damage, not a wrong key:
// the message names the impossible structure, the key is not asked for again, and the
// open fails as it does for a wrong key.
TEST_F(OpenFixture, ImpossibleValuesUnderGoodMacsAreReportedAsDamage)
{
    const std::string path = archivePath();
    const auto key = m_key;
    const struct {
        ImpossibleHeaderField field;
        std::int64_t value;
        const char* what;
    } headers[] = {
        {ImpossibleHeaderField::VolumeSize, 0, "an impossible maximum size of single file of archive (0)"},
        {ImpossibleHeaderField::VolumeSize, -1, "an impossible maximum size of single file of archive (-1)"},
        {ImpossibleHeaderField::VolumeCount, 0, "an impossible number of volumes (0)"},
    };
    for (const auto& header : headers) {
        SCOPED_TRACE(header.what);
        buildArchive(path, SampleLayout());
        // A fresh crypto object over the fixture's cipher, key and vector is built for forging.
        ForgeHeader(ArchiveCrypto{m_cipher, m_key, m_vector}, path, header.field, header.value);
        const std::string text =
            "Header of archive " + path + " is damaged: it decrypts correctly but gives " + header.what;
        // Break here ends the open; the message names the impossible value and no other keys are
        // asked for.
        m_interaction.expectQuestion(text + ". Archive cannot be open", kButtonBreak);
        int requests = 0;
        const auto keys = [&]() -> std::optional<ArchiveOpenMode> {
            ++requests;
            m_key = key;
            return ArchiveOpenMode::Decryption;
        };
        EXPECT_EQ(OpenArchive(m_archiveReader, m_list, m_interaction, path, m_key, keys, m_state),
                  ArchiveReadResult::Failed);
        // The key window was shown only once, so the impossible value did not count as a wrong
        // key.
        EXPECT_EQ(requests, 1);
        EXPECT_TRUE(m_interaction.allQuestionsAsked());
        // Retry reads the header again rather than asking for other keys.
        m_key = key;
        // Two questions are queued because Retry reads the header again and meets the same value.
        m_interaction.expectQuestion(text + ". Archive cannot be open", kButtonRetry);
        m_interaction.expectQuestion(text + ". Archive cannot be open", kButtonBreak);
        EXPECT_EQ(read(path, true), ArchiveReadResult::Failed);
        EXPECT_TRUE(m_interaction.allQuestionsAsked());
        m_key = key;
    }

    // Each of these values is used as an entry kind that the reader must reject.
    for (const int kind : {0, 5, 200, 255}) {
        SCOPED_TRACE(kind);
        std::filesystem::remove(path);
        // The first record is ordinary, so the failure comes only from the second entry's kind.
        buildNameOnlyArchive(path, {{"/home/ann/a.txt", kKindTopFile, 10, 0}, {"/home/ann/odd", kind, 0, 0}});
        for (const bool interactive : {true, false}) {
            const std::size_t before = m_interaction.messages().size();
            EXPECT_EQ(read(path, interactive), ArchiveReadResult::Failed);
            ASSERT_EQ(m_interaction.messages().size(), before + 1);
            EXPECT_EQ(m_interaction.messages().back().text,
                      "File-name-block of archive " + path +
                          " is damaged: it decrypts correctly but it holds an entry of impossible kind " +
                          std::to_string(kind) + ". Archive cannot be open");
            // A rejected kind leaves the list empty, with no partial entries.
            EXPECT_TRUE(m_list.empty());
        }
    }
}

// Files that cannot hold an archive: each gives its message, Retry tries again, Break ends.
TEST_F(OpenFixture, MissingShortAndIncompleteArchivesAreReported)
{
    ArchiveLayout layout = SampleLayout();
    layout.volumeSize = 10'000;
    const std::string path = archivePath();
    const WrittenArchive written = buildArchive(path, layout);
    // The number of 10,000-byte volumes, rounded up.
    const std::int32_t count = static_cast<std::int32_t>((written.totalLength + 9'999) / 10'000);
    ASSERT_GE(count, 3);

    // The last volume is missing: the archive's size cannot be determined, and the message
    // names the file that is not there.
    const std::string last = VolumeName(path, count - 1);
    // The last volume is renamed, not deleted, so the next line can restore it.
    std::filesystem::rename(last, last + ".away");
    const std::string sizeText = "Error in determining size of archive " + path + ". Volume " + last +
                                 " of the archive is missing. Archive cannot be open";
    m_interaction.expectQuestion(sizeText, kButtonRetry);
    // Retry asks again and meets the same missing volume; Break then ends the open.
    m_interaction.expectQuestion(sizeText, kButtonBreak);
    EXPECT_EQ(read(path, true), ArchiveReadResult::Failed);
    // A failed size check leaves no archive volume open.
    EXPECT_FALSE(m_volumes.isOpen(kArchiveSlot));
    std::filesystem::rename(last + ".away", last);

    // No file at all, then a file shorter than one header copy.
    const std::string missing = archivePath("NONE.DAT");
    // Without the file there is only the opening message, which Break answers.
    m_interaction.expectQuestion("Error in opening archive " + missing, kButtonBreak);
    EXPECT_EQ(read(missing, true), ArchiveReadResult::Failed);
    WriteWholeFile(missing, Bytes(50, 1));
    m_interaction.expectQuestion(
        "Error in reading both copies of header of archive " + missing + ". Archive cannot be open", kButtonBreak);
    // Even the silent read asks this question here.
    EXPECT_EQ(read(missing, false), ArchiveReadResult::Failed);
    EXPECT_TRUE(m_interaction.allQuestionsAsked());
}

// Read failures while the name block is read, through the platform's fault seam.
TEST_F(OpenFixture, ReadFailuresInTheNameBlockFallBackOrRetry)
{
    const std::string path = archivePath();
    std::vector<NameRecord> records = {{"/a/", kKindTopFolder, 0, 132}, {"/a/b", kKindFile, 5, 164}};
    buildNameOnlyArchive(path, records);
    // Reads of an archive without comment: two header copies, then per copy its vector,
    // its records and its MAC.
    {
        // Reads 1 and 2 are the header copies, 3 the first copy's vector, and 4 its records, so
        // the first copy fails and the second is used.
        FaultGuard fault(FileOperation::Read, 4, EIO);
        EXPECT_EQ(read(path, true), ArchiveReadResult::Opened);
    }
    EXPECT_EQ(listed(), records);
    // A notice during the read and a summary at the end, both naming the second copy.
    EXPECT_EQ(messageTexts(),
              (std::vector<std::string>{
                  "Error in reading from archive " + path + ". Second copy of file-name-block will be used",
                  "Read error in one of the two copies of file-name-block of archive " + path +
                      ". Archive could be open only thanks to the second copy of the block" + kRecommend}));

    // A failed read of the vector can be retried.
    m_list.ChainClear();
    const std::size_t before = m_interaction.messages().size();
    m_interaction.expectQuestion(
        "Error in reading from archive " + path + ". Second copy of file-name-block will be used", kButtonRetry);
    {
        // Read 3, the first copy's vector, fails once; Retry reads it again and the first copy
        // succeeds.
        FaultGuard fault(FileOperation::Read, 3, EIO);
        EXPECT_EQ(read(path, true), ArchiveReadResult::Opened);
    }
    // No summary follows, because the first copy was read after all.
    EXPECT_EQ(m_interaction.messages().size(), before + 1);
    EXPECT_EQ(listed(), records);

    // Both copies unreadable.
    m_list.ChainClear();
    m_interaction.expectQuestion(
        "Error in reading from archive " + path + ". Second copy of file-name-block will be used", kButtonOk);
    m_interaction.expectQuestion("Error in reading from archive " + path, kButtonOk);
    {
        // Every read from the third on fails, so neither name-block copy can be read.
        FaultGuard fault(FileOperation::Read, 3, EIO, FaultRepeat::FromThenOn);
        EXPECT_EQ(read(path, true), ArchiveReadResult::Failed);
    }
    // The last message reports that both copies failed and the open stops.
    EXPECT_EQ(messageTexts().back(), "Error in reading both copies of file-name-block of archive " + path +
                                         ". Archive cannot be open. Reset computer or copy archive to another disk "
                                         "and try again");
    EXPECT_TRUE(m_list.empty());
}

TEST_F(OpenFixture, CommentReadFailureIsRetriedOrAbandoned)
{
    const std::string path = archivePath();
    buildNameOnlyArchive(path, {{"/f", kKindTopFile, 1, 132}}, "a comment");
    const std::string text = "Error in reading encrypted comment from archive " + path;
    // Header copies are reads 1 and 2; the comment's vector is read 3.
    for (const int answer : {kButtonRetry, kButtonContinue}) {
        // Retry re-reads the comment; Continue opens without it.
        m_interaction.expectQuestion(text, answer);
        {
            FaultGuard fault(FileOperation::Read, 3, EIO);
            EXPECT_EQ(read(path, true), ArchiveReadResult::Opened);
        }
        EXPECT_EQ(m_state.comment, answer == kButtonRetry ? "a comment" : "");
        // Either way the single record is listed.
        EXPECT_EQ(m_list.count(), 1u);
    }
    // The verification after writing does not accept a comment it could not read.
    m_interaction.expectQuestion(text, kButtonContinue);
    // The guard lives until the end of the test, covering the silent read.
    FaultGuard fault(FileOperation::Read, 3, EIO);
    // The silent read fails even when the answer is Continue.
    EXPECT_EQ(read(path, false), ArchiveReadResult::Failed);
}

TEST_F(OpenFixture, AbortAndMemoryShortageFailTheOpen)
{
    const std::string path = archivePath();
    std::vector<NameRecord> records;
    for (int i = 0; i < 20; ++i)
        records.push_back({"/f" + std::to_string(i), kKindTopFile, i, 132});
    buildNameOnlyArchive(path, records);

    // Counted from now, the abort comes at the second progress call.
    m_interaction.abortAtProgressCall(m_interaction.progressCalls() + 2); // at ProgressAdd, after the start
    EXPECT_EQ(read(path, true), ArchiveReadResult::Failed);
    EXPECT_TRUE(m_list.empty());
    // An abort fails the open without any message.
    EXPECT_TRUE(m_interaction.messages().empty());

    m_interaction.ClearAbort();
    // With room for 5 entries, the 20 records cannot all be listed.
    m_list.limitEntriesForTesting(5);
    EXPECT_EQ(read(path, true), ArchiveReadResult::Failed);
    EXPECT_EQ(messageTexts(), (std::vector<std::string>{"Memory allocation error. Archive cannot be open"}));
    // The partial list is cleared after the allocation failure.
    EXPECT_TRUE(m_list.empty());
}

} // namespace
} // namespace zorv::test
