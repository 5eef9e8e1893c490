// Reading archives: opening archives of 10,000 and 100,000 entries (the name block streamed
// through its window), and verifying a 256 MiB file (decrypting, authenticating and, when
// compressed, inflating it into an empty sink), next to the cipher's own ZorvDecryptMac
// throughput for the ratio. Peak memory (ru_maxrss) is reported with every figure.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "BenchSupport.h"
#include "archive/ArchiveReader.h"
#include "archive/FileRecordDecryption.h"
#include "archive/OpenArchiveState.h"
#include "archive/WorkBuffers.h"
#include "archive/write/ArchiveTrailerWriter.h"
#include "archive/write/FilePipeline.h"
#include "archive/write/NameRecordSource.h"
#include "archive/write/VolumeSetWriter.h"
#include "cipher/ZorvCipher.h"
#include "interaction/Interaction.h"
#include "list/EntryList.h"
#include "platform/File.h"

namespace {

using namespace zorv;
using bench::peakMegabytes;
using bench::QuietInteraction;

constexpr std::int64_t kFileSize = 256LL * 1024 * 1024;

// The engine objects of one archive slot, under a fixed key.
struct Engine {
    // Members are built in declaration order, so cipher, key, vector, buffers, interaction and
    // list already exist when crypto() reads them and when the engine objects below take them;
    // moving those fields after volumes would hand out members not yet built.
    Engine()
        : volumes(crypto(), buffers), pipeline(volumes, crypto(), buffers, interaction),
          trailer(volumes, crypto(), buffers, interaction), reader(volumes, crypto(), buffers, interaction, list),
          records(volumes, crypto(), buffers, interaction)
    {
    }
    ArchiveCrypto crypto() { return ArchiveCrypto{cipher, key, vector}; }

    ZorvCipher cipher;
    // Only the first three bytes are set and the rest are zero; every Engine uses this same key,
    // which lets the archives made in Fixtures be opened by the benchmarks' own engines.
    std::array<std::uint8_t, 64> key{11, 22, 33};
    std::array<std::uint8_t, 16> vector{1, 2, 3};
    WorkBuffers buffers;
    QuietInteraction interaction;
    EntryList list;
    VolumeSetWriter volumes;
    FilePipeline pipeline;
    ArchiveTrailerWriter trailer;
    ArchiveReader reader;
    FileRecordReader records;
};

// Archives are made once per run in a temporary folder, removed at exit.
struct Fixtures {
    // The source is written before the two file archives, which read it; name archives are made
    // later, on first request.
    Fixtures()
    {
        // mkdtemp fills in the XXXXXX in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/bench_archive_read.XXXXXX";
        folder = mkdtemp(pattern);
        makeSource();
        plain = makeFileArchive("PLAIN.DAT", false);
        compressed = makeFileArchive("PACKED.DAT", true);
    }
    // Removes the source and every archive together when the single instance is destroyed at
    // program exit.
    ~Fixtures() { std::filesystem::remove_all(folder); }

    // Content that compresses to about a third, like ordinary documents.
    void makeSource()
    {
        source = folder + "/source.bin";
        File file;
        (void)file.open(source, OpenMode::CreateTruncate);
        std::vector<std::uint8_t> piece(1 << 20);
        // A fixed seed gives the same bytes on every run; bits 16 to 19 of each generator step
        // pick one of the 16 letters.
        std::uint32_t state = 12345;
        for (std::int64_t done = 0; done < kFileSize; done += static_cast<std::int64_t>(piece.size())) {
            for (std::size_t i = 0; i < piece.size(); ++i) {
                state = state * 1103515245u + 12345u;
                piece[i] = static_cast<std::uint8_t>("abcdefghijklmnop"[(state >> 16) & 15]);
            }
            (void)file.write(piece.data(), piece.size());
        }
    }

    struct NameArchive {
        std::string path;
        std::int64_t nameBlockBytes = 0;
    };

    // An archive of entries empty files, made once per size.
    const NameArchive& nameArchive(int entries)
    {
        // operator[] inserts an empty record for a new size; the empty path marks it as not made
        // yet, so each size is written once per process.
        NameArchive& archive = nameArchives[entries];
        if (archive.path.empty())
            archive = makeNameArchive(entries);
        return archive;
    }

    NameArchive makeNameArchive(int entries)
    {
        const std::string names = folder + "/NAMES" + std::to_string(entries) + ".DAT";
        std::vector<NameRecord> records;
        // Names fall 100 to a folder, e.g. entry 1234 is folder-12/file-1234.txt; each record is a
        // top-level file of size i at offset 132, and no file data is written behind it.
        for (int i = 0; i < entries; ++i) {
            records.push_back(
                {"/home/user/projects/folder-" + std::to_string(i / 100) + "/file-" + std::to_string(i) + ".txt",
                 kKindTopFile, i, 132});
        }
        Engine engine;
        (void)engine.volumes.VolumeCreate(kArchiveSlot, names, 1'000'000'000'000);
        VectorNameRecordSource source(records);
        (void)engine.trailer.WriteComment(kArchiveSlot, "", names);
        (void)engine.trailer.WriteNameBlock(kArchiveSlot, source, names);
        // Taken before the header is written: everything past byte 132, where the first record
        // starts, which is the empty comment and the name block.
        const std::int64_t nameBlockBytes = engine.volumes.VolumeTell(kArchiveSlot) - 132;
        (void)engine.trailer.WriteHeaderAndClose(kArchiveSlot, names);
        return {names, nameBlockBytes};
    }

    std::string makeFileArchive(const std::string& name, bool compress)
    {
        const std::string path = folder + "/" + name;
        Engine engine;
        // Set on every call, false for PLAIN.DAT, before the entry goes through the pipeline.
        engine.volumes.shared().compressed = compress;
        (void)engine.volumes.VolumeCreate(kArchiveSlot, path, 1'000'000'000'000);
        File input;
        (void)input.open(source, OpenMode::Read);
        engine.interaction.ProgressStart("", kFileSize);
        // There is no benchmark state here to skip, and an archive without its entry would fail
        // every verify case, so the process stops.
        if (engine.pipeline.EncryptFileEntry(input, kArchiveSlot, {kFileSize, 32, -1}) != EncryptFileResult::Done)
            std::abort();
        (void)engine.trailer.WriteComment(kArchiveSlot, "", path);
        // The single name record points at offset 132, where the encrypted entry was written, with
        // its full size.
        std::vector<NameRecord> records{{"/data/big.bin", kKindTopFile, kFileSize, 132}};
        VectorNameRecordSource list(records);
        (void)engine.trailer.WriteNameBlock(kArchiveSlot, list, path);
        (void)engine.trailer.WriteHeaderAndClose(kArchiveSlot, path);
        return path;
    }

    std::string folder;
    std::string source;
    std::map<int, NameArchive> nameArchives;
    std::string plain;
    std::string compressed;
};

// Built on the first call, which each benchmark that uses it makes before its timed loop, so
// making the archives is never timed.
Fixtures& fixtures()
{
    static Fixtures instance;
    return instance;
}

// Opening at two sizes: the time per entry should stay the same.
void BM_OpenArchive(benchmark::State& state)
{
    const int entries = static_cast<int>(state.range(0));
    const Fixtures::NameArchive& names = fixtures().nameArchive(entries);
    // One engine serves all runs; each run opens the archive afresh through a new OpenArchiveState
    // and checks that the list holds exactly the entries written.
    Engine engine;
    for (auto _ : state) {
        OpenArchiveState archive;
        archive.name = names.path;
        if (engine.reader.ReadArchive(archive, true) != ArchiveReadResult::Opened ||
            engine.list.count() != static_cast<std::size_t>(entries))
            state.SkipWithError("open failed");
    }
    // Both copies are read: one listed, one authenticated.
    state.SetBytesProcessed(state.iterations() * 2 * names.nameBlockBytes);
    state.counters["entries/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * entries, benchmark::Counter::kIsRate);
    // ru_maxrss is the process's high-water mark, so it includes what earlier cases in the same
    // process reached.
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_OpenArchive)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();

void verify(benchmark::State& state, const std::string& path)
{
    Engine engine;
    for (auto _ : state) {
        engine.interaction.ProgressStart("", kFileSize);
        // Byte 132 is where the file's record starts, as makeFileArchive wrote it.
        if (!VolumeOpenUsable(engine.volumes.VolumeOpen(kArchiveSlot, path)) ||
            engine.volumes.VolumeSeek(kArchiveSlot, false, 132) != VolumeSeekResult::Ok)
            state.SkipWithError("open failed");
        DecryptedFileInfo info;
        if (engine.records.DecryptFileRecord(kArchiveSlot, kFileSize, {}, info) != DecryptFileResult::Ok)
            state.SkipWithError("verification failed");
        (void)engine.volumes.VolumeClose(kArchiveSlot);
    }
    // Counts the file's 256 MiB for both archives, so compressed and plain figures are per byte of
    // content, not of archive.
    state.SetBytesProcessed(state.iterations() * kFileSize);
    state.counters["peak_MB"] = peakMegabytes();
}

void BM_VerifyUncompressed256MiB(benchmark::State& state)
{
    verify(state, fixtures().plain);
}
BENCHMARK(BM_VerifyUncompressed256MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VerifyCompressed256MiB(benchmark::State& state)
{
    verify(state, fixtures().compressed);
}
BENCHMARK(BM_VerifyCompressed256MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

// The ceiling for verifying: the cipher and MAC alone over the same amount, in pieces of
// the size the reader uses.
void BM_ZorvDecryptMac256MiB(benchmark::State& state)
{
    // 268,435,456 bytes in 256,000-byte pieces run 1,049 whole pieces, 268,544,000 bytes, as the
    // last piece is not shortened; the figure below counts kFileSize.
    bench::RunCipherCeiling<&ZorvCipher::ZorvDecryptMac>(state, kFileSize);
    state.SetBytesProcessed(state.iterations() * kFileSize);
    state.counters["peak_MB"] = peakMegabytes();
}
BENCHMARK(BM_ZorvDecryptMac256MiB)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
