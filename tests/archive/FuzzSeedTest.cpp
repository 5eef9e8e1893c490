/*
 * Writes the seed files only when the environment variable names a folder. For plain and
 * compressed layouts it builds a valid archive, then saves copies with one bit flipped in the
 * first name-block copy, in the first header copy and in a file record, plus a copy cut short by 9
 * bytes. A name-only archive with no records is saved last.
 */
#include <cstdlib>
#include <filesystem>

#include "ArchiveBuilder.h"

namespace zorv::test {
namespace {

// Writes the seed corpus of the archive-reading fuzz target (fuzz/corpus/fuzz_archive_read)
// when ZORV_FUZZ_SEED_DIR names a folder: small archives under the fixture's key, valid
// and damaged. Skipped otherwise.
TEST_F(OpenFixture, WriteFuzzSeedsWhenAsked)
{
    const char* target = std::getenv("ZORV_FUZZ_SEED_DIR");
    if (target == nullptr)
        GTEST_SKIP() << "set ZORV_FUZZ_SEED_DIR to write the seeds";
    ArchiveLayout layout;
    layout.items = {{kKindTopFolder, "/s/", {}},
                    {kKindFile, "/s/a.txt", TextBytes(1500)},
                    {kKindFile, "/s/empty", {}},
                    {kKindTopFile, "/r.bin", RandomBytes(300, 5)}};
    layout.comment = "seed";
    const auto save = [&](const std::string& name, const Bytes& bytes) {
        // Each seed is saved as its own file in the target folder, named by layout kind and
        // damage.
        WriteWholeFile(std::string(target) + "/" + name, bytes);
    };
    for (const bool compressed : {false, true}) {
        layout.compressed = compressed;
        const std::string path = archivePath(compressed ? "C.DAT" : "P.DAT");
        const WrittenArchive written = buildArchive(path, layout);
        const std::string kind = compressed ? "compressed" : "plain";
        const Bytes bytes = ReadWholeFile(path);
        save(kind + "-valid", bytes);
        Bytes damaged = bytes;
        // Byte 30 of the name block lies inside the first copy, so the second copy still holds.
        damaged[static_cast<std::size_t>(written.nameBlockPosition) + 30] ^= 1;
        save(kind + "-name-copy1", damaged);
        damaged = bytes;
        damaged[20] ^= 1;
        save(kind + "-header-copy1", damaged);
        damaged = bytes;
        // Flips a byte 60 bytes into the data of the second item, the 1500-byte text file.
        damaged[static_cast<std::size_t>(layout.items.size() > 2 ? written.records[1].offset + 60 : 0)] ^= 1;
        save(kind + "-record", damaged);
        damaged = bytes;
        // Cutting 9 bytes moves the end, which is where the reader looks for the name-block
        // copies.
        damaged.resize(damaged.size() - 9);
        save(kind + "-truncated", damaged);
    }
    const std::string empty = archivePath("E.DAT");
    buildNameOnlyArchive(empty, {});
    save("empty-archive", ReadWholeFile(empty));
}

} // namespace
} // namespace zorv::test
