// Writes the seed corpus of the archive-reading fuzz target: a small archive, plain and
// compressed, valid and with one part damaged, plus an archive that lists nothing. All are
// written under the key the fuzz target reads with (bytes i * 7 + 3), so the valid seeds get
// past the MACs. Run it from the repository root after a format change:
//   build-fuzz/fuzz/make_archive_fuzz_seeds fuzz/corpus

#include <unistd.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "archive/ArchiveCrypto.h"
#include "archive/NameRecord.h"
#include "archive/WorkBuffers.h"
#include "archive/write/ArchiveTrailerWriter.h"
#include "archive/write/FilePipeline.h"
#include "archive/write/NameRecordSource.h"
#include "archive/write/VolumeSetWriter.h"
#include "cipher/ZorvCipher.h"
#include "interaction/ScriptedInteraction.h"
#include "list/SelectionEntry.h"
#include "platform/File.h"

namespace {

using namespace zorv;
using Bytes = std::vector<std::uint8_t>;

// Content that deflate cannot shrink.
Bytes randomBytes(std::size_t length, std::uint32_t seed)
{
    Bytes bytes(length);
    // The seed is spread by a multiplication plus one, then stirred by xorshift steps, so a given
    // seed always yields the same bytes; seed 5 starts the state at 387276918.
    std::uint32_t state = seed * 2654435761u + 1;
    for (auto& byte : bytes) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Each output byte is bits 11 to 18 of the state, not its low byte.
        byte = static_cast<std::uint8_t>(state >> 11);
    }
    return bytes;
}

// Content that shrinks well.
Bytes textBytes(std::size_t length)
{
    static const std::string kText = "The quick brown fox jumps over the lazy dog, again and again. ";
    Bytes bytes(length);
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<std::uint8_t>(kText[i % kText.size()] + (i / 5000) % 3);
    return bytes;
}

Bytes readWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeWholeFile(const std::filesystem::path& path, const Bytes& content)
{
    // Truncating lets the same scratch file, source.bin, be overwritten by each file in turn.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(content.data()), static_cast<std::streamsize>(content.size()));
    // The stream state after the write catches both a failed open and a short write.
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Every failed step throws; main catches it, reports it and still removes the scratch folder.
void check(bool done, const std::string& step)
{
    if (!done)
        throw std::runtime_error(step + " failed");
}

struct SeedItem {
    int kind;
    std::string path;
    // Folder items leave content empty and record a size of 0 before build adds up the files below
    // them.
    Bytes content; // files only
};

// Where the parts of a written archive ended up.
struct WrittenArchive {
    std::vector<NameRecord> records;
    // Read back by makeArchiveSeeds to place the bit flip inside the first name-block copy.
    std::int64_t nameBlockPosition = 0;
};

// One archive slot under the fuzz target's key, writing into a scratch folder.
class SeedArchiveWriter {
public:
    // Declaration order puts the cipher, key, vector, buffers and interaction before the three
    // writers that are built from them.
    explicit SeedArchiveWriter(std::filesystem::path scratch)
        : m_scratch(std::move(scratch)), m_volumes(crypto(), m_buffers),
          m_pipeline(m_volumes, crypto(), m_buffers, m_interaction),
          m_trailer(m_volumes, crypto(), m_buffers, m_interaction)
    {
        // Byte 0 is 3, byte 1 is 10, and byte 63 wraps from 444 to 188; the fuzz target must use
        // the same bytes for the valid seeds to pass their MACs.
        for (std::size_t i = 0; i < m_key.size(); ++i)
            m_key[i] = static_cast<std::uint8_t>(i * 7 + 3);
        // The vector bytes run from 0xA0 to 0xAF.
        for (std::size_t i = 0; i < m_vector.size(); ++i)
            m_vector[i] = static_cast<std::uint8_t>(0xA0 + i);
        // Any prompt the script does not answer aborts the run as an exception instead of waiting
        // for input.
        m_interaction.onUnexpected = [](const std::string& problem) { throw std::runtime_error(problem); };
        m_interaction.ProgressStart("Encryption of files", 1'000'000'000);
    }

    std::string path(const std::string& name) const { return (m_scratch / name).string(); }

    // Items are written in the given order, so each record's offset, taken with VolumeTell just
    // before it, is where that item's record begins in the volume.
    WrittenArchive build(const std::string& path, const std::vector<SeedItem>& items, bool compressed,
                         const std::string& comment)
    {
        // Compression is set on the shared state before the volume is created and before any
        // record is written.
        m_volumes.shared().compressed = compressed;
        check(m_volumes.VolumeCreate(kArchiveSlot, path, kVolumeSize) == VolumeCreateResult::Ok, "creating " + path);
        std::vector<NameRecord> records;
        for (const SeedItem& item : items) {
            records.push_back({item.path, item.kind, static_cast<std::int64_t>(item.content.size()),
                               m_volumes.VolumeTell(kArchiveSlot)});
            if (isFolderKind(item.kind)) {
                check(m_pipeline.WriteFolderRecord(kArchiveSlot, 16, kDosDateTime) == FolderRecordResult::Done,
                      "the folder record of " + item.path);
            } else {
                check(encrypt(item.content) == EncryptFileResult::Done, "the file record of " + item.path);
            }
        }
        // A folder's size is the total of the files below it.
        for (NameRecord& folder : records) {
            if (!isFolderKind(folder.kind))
                continue;
            for (const NameRecord& file : records) {
                // With "/s/", the files a.txt (1500) and empty (0) give the folder a size of 1500;
                // "/r.bin" does not start with "/s/".
                if (isFileKind(file.kind) && file.path.starts_with(folder.path))
                    folder.size += file.size;
            }
        }
        return finish(path, std::move(records), comment);
    }

    WrittenArchive buildEmpty(const std::string& path)
    {
        m_volumes.shared().compressed = false;
        check(m_volumes.VolumeCreate(kArchiveSlot, path, kVolumeSize) == VolumeCreateResult::Ok, "creating " + path);
        // The empty archive still gets a comment, a name block and a header, only with no records
        // and an empty comment.
        return finish(path, {}, {});
    }

private:
    // The limit is far above these seeds' size, so each archive stays one file, which
    // readWholeFile and the damage offsets depend on.
    static constexpr std::int64_t kVolumeSize = 1'000'000'000'000;
    static constexpr std::int32_t kDosDateTime = 0x5A2B6C3D;

    ArchiveCrypto crypto() { return ArchiveCrypto{m_cipher, m_key, m_vector}; }

    // The content goes through a scratch file because EncryptFileEntry reads from an open File.
    EncryptFileResult encrypt(const Bytes& content)
    {
        const std::string source = path("source.bin");
        writeWholeFile(source, content);
        File file;
        // open reports failure as a true value, hence the negation.
        check(!file.open(source, OpenMode::Read), "opening " + source);
        return m_pipeline.EncryptFileEntry(file, kArchiveSlot,
                                           {static_cast<std::int64_t>(content.size()), 32, kDosDateTime});
    }

    // The steps must run as comment, name block, then header and close; the name block's position
    // is taken after it is written and before the header closes the volume.
    WrittenArchive finish(const std::string& path, std::vector<NameRecord> records, const std::string& comment)
    {
        check(m_trailer.WriteComment(kArchiveSlot, comment, path) == TrailerWriteResult::Done, "the comment");
        VectorNameRecordSource source(records);
        check(m_trailer.WriteNameBlock(kArchiveSlot, source, path) == TrailerWriteResult::Done, "the name block");
        WrittenArchive written;
        written.nameBlockPosition = m_volumes.shared().nameBlockPosition;
        check(m_trailer.WriteHeaderAndClose(kArchiveSlot, path) == HeaderWriteResult::Done, "the header");
        written.records = std::move(records);
        return written;
    }

    std::filesystem::path m_scratch;
    ZorvCipher m_cipher;
    std::array<std::uint8_t, 64> m_key{};
    std::array<std::uint8_t, 16> m_vector{};
    WorkBuffers m_buffers;
    ScriptedInteraction m_interaction;
    VolumeSetWriter m_volumes;
    FilePipeline m_pipeline;
    ArchiveTrailerWriter m_trailer;
};

void makeArchiveSeeds(SeedArchiveWriter& writer, const std::filesystem::path& folder)
{
    std::filesystem::create_directories(folder);
    const std::vector<SeedItem> items = {{kKindTopFolder, "/s/", {}},
                                         {kKindFile, "/s/a.txt", textBytes(1500)},
                                         {kKindFile, "/s/empty", {}},
                                         {kKindTopFile, "/r.bin", randomBytes(300, 5)}};
    // Each pass writes five seeds, and the empty archive adds one, for eleven in the corpus
    // folder.
    for (const bool compressed : {false, true}) {
        const std::string path = writer.path(compressed ? "C.DAT" : "P.DAT");
        const WrittenArchive written = writer.build(path, items, compressed, "seed");
        const std::string kind = compressed ? "compressed" : "plain";
        const Bytes bytes = readWholeFile(path);
        writeWholeFile(folder / (kind + "-valid"), bytes);
        // One flipped bit in the first name-block copy, in the first header copy and in the
        // second record; and the archive without its last bytes.
        Bytes damaged = bytes;
        // Each damaged copy starts again from the valid bytes, so every seed carries exactly one
        // change.
        damaged[static_cast<std::size_t>(written.nameBlockPosition) + 30] ^= 1;
        writeWholeFile(folder / (kind + "-name-copy1"), damaged);
        damaged = bytes;
        damaged[20] ^= 1;
        writeWholeFile(folder / (kind + "-header-copy1"), damaged);
        damaged = bytes;
        // records[1] is "/s/a.txt", so the flipped bit lies 60 bytes into that file's record.
        damaged[static_cast<std::size_t>(written.records[1].offset + 60)] ^= 1;
        writeWholeFile(folder / (kind + "-record"), damaged);
        damaged = bytes;
        // Cutting 9 bytes leaves the archive short at its end.
        damaged.resize(damaged.size() - 9);
        writeWholeFile(folder / (kind + "-truncated"), damaged);
    }
    const std::string empty = writer.path("E.DAT");
    writer.buildEmpty(empty);
    writeWholeFile(folder / "empty-archive", readWholeFile(empty));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_archive_fuzz_seeds CORPUS_FOLDER\n";
        return 64;
    }
    // mkdtemp replaces the XXXXXX in place within the string's own buffer, so scratch then holds
    // the real folder name.
    std::string scratch = (std::filesystem::temp_directory_path() / "archive_seeds.XXXXXX").string();
    if (::mkdtemp(scratch.data()) == nullptr) {
        std::cerr << "cannot make a scratch folder\n";
        return 1;
    }
    int status = 0;
    try {
        SeedArchiveWriter writer(scratch);
        // The seeds go into the fuzz_archive_read subfolder of the given corpus folder; the writer
        // is destroyed when the try block ends, before the cleanup.
        makeArchiveSeeds(writer, std::filesystem::path(argv[1]) / "fuzz_archive_read");
    } catch (const std::exception& error) {
        std::cerr << "make_archive_fuzz_seeds: " << error.what() << "\n";
        status = 1;
    }
    // The error_code overload keeps a failed cleanup from throwing and from changing the exit
    // status.
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return status;
}
