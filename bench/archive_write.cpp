// Writing archives: a folder tree of source code and a large incompressible file, each
// compressed and not, through the file pipeline, the trailer and the volume layer, next
// to ZorvEncryptMac alone over the same amount as the ceiling of an uncompressed archive.
// Compressed cases run with one worker per core and with none (the calling thread alone)
// to show what the workers bring. Throughput counts input bytes (MB = 10^6 bytes); CPU
// time is the whole process's, workers included; peak_MB is the process's ru_maxrss, so
// run one case per process to read it per case (bench/archive_write.sh does, and times
// tar | gzip -9 and tar | pigz -9 -p 2 on the same tree).
//
// Inputs, from the environment:
//   ZORV_BENCH_TREE  folder tree to archive (cases skipped when unset)
//   ZORV_BENCH_FILE  large file to archive, at least 256 MiB (cases skipped when unset)
//   ZORV_BENCH_OUT   folder the archives are written to (default: a temporary folder)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "archive/WorkBuffers.h"
#include "archive/write/ArchiveTrailerWriter.h"
#include "archive/write/FilePipeline.h"
#include "archive/write/NameRecordSource.h"
#include "archive/write/VolumeSetWriter.h"
#include "cipher/ZorvCipher.h"
#include "interaction/Interaction.h"
#include "list/SelectionEntry.h"
#include "platform/File.h"

namespace {

using namespace zorv;
using bench::peakMegabytes;
using bench::QuietInteraction;
namespace fs = std::filesystem;

constexpr std::int64_t kMiB = 1024 * 1024;
constexpr std::int64_t kVolumeSize = 1'000'000'000'000;

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// What is archived, walked once before timing: folders before the files below them.
struct TreeEntry {
    std::string path;
    bool folder = false;
    std::int64_t size = 0;
};

struct Inputs {
    Inputs()
    {
        tree = environment("ZORV_BENCH_TREE");
        file = environment("ZORV_BENCH_FILE");
        output = environment("ZORV_BENCH_OUT");
        if (output.empty()) {
            char pattern[] = "/tmp/bench_archive_write.XXXXXX";
            output = mkdtemp(pattern);
            ownsOutput = true;
        }
        if (!tree.empty())
            walkTree();
    }
    ~Inputs()
    {
        if (ownsOutput)
            fs::remove_all(output);
    }

    void walkTree()
    {
        const fs::path root = fs::absolute(tree);
        entries.push_back({root.string() + "/", true, 0});
        for (const fs::directory_entry& item : fs::recursive_directory_iterator(root)) {
            if (item.is_symlink())
                continue;
            if (item.is_directory())
                entries.push_back({item.path().string() + "/", true, 0});
            else if (item.is_regular_file())
                entries.push_back({item.path().string(), false, static_cast<std::int64_t>(item.file_size())});
        }
        std::sort(entries.begin(), entries.end(),
                  [](const TreeEntry& a, const TreeEntry& b) { return a.path < b.path; });
        for (const TreeEntry& entry : entries)
            treeBytes += entry.size;
    }

    std::string tree;
    std::string file;
    std::string output;
    bool ownsOutput = false;
    std::vector<TreeEntry> entries;
    std::int64_t treeBytes = 0;
};

Inputs& inputs()
{
    static Inputs instance;
    return instance;
}

// The engine objects of one archive slot under a fixed key.
struct Engine {
    explicit Engine(bool compressed, unsigned workers)
        : volumes(crypto(), buffers), pipeline(volumes, crypto(), buffers, interaction),
          trailer(volumes, crypto(), buffers, interaction)
    {
        volumes.shared().compressed = compressed;
        pipeline.compression().setWorkerCount(workers);
    }
    ArchiveCrypto crypto() { return ArchiveCrypto{cipher, key, vector}; }

    // Writes a whole archive of the entries: records, empty comment, name block, header.
    bool write(const std::string& path, const std::vector<TreeEntry>& entries)
    {
        interaction.ProgressStart("", INT64_MAX / 4);
        if (volumes.VolumeCreate(kArchiveSlot, path, kVolumeSize) != VolumeCreateResult::Ok)
            return false;
        std::vector<NameRecord> records;
        records.reserve(entries.size());
        for (const TreeEntry& entry : entries) {
            const std::int64_t offset = volumes.VolumeTell(kArchiveSlot);
            if (entry.folder) {
                if (pipeline.WriteFolderRecord(kArchiveSlot, 16, -1) != FolderRecordResult::Done)
                    return false;
            } else {
                File source;
                if (source.open(entry.path, OpenMode::Read) ||
                    pipeline.EncryptFileEntry(source, kArchiveSlot, {entry.size, 32, -1}) != EncryptFileResult::Done)
                    return false;
            }
            int kind = entry.folder ? kKindFolder : kKindFile;
            if (records.empty())
                kind = entry.folder ? kKindTopFolder : kKindTopFile;
            records.push_back({entry.path, kind, entry.size, offset});
        }
        VectorNameRecordSource source(records);
        return trailer.WriteComment(kArchiveSlot, "", path) == TrailerWriteResult::Done &&
               trailer.WriteNameBlock(kArchiveSlot, source, path) == TrailerWriteResult::Done &&
               trailer.WriteHeaderAndClose(kArchiveSlot, path) == HeaderWriteResult::Done;
    }

    ZorvCipher cipher;
    std::array<std::uint8_t, 64> key{11, 22, 33};
    std::array<std::uint8_t, 16> vector{1, 2, 3};
    WorkBuffers buffers;
    QuietInteraction interaction;
    VolumeSetWriter volumes;
    FilePipeline pipeline;
    ArchiveTrailerWriter trailer;
};

void report(benchmark::State& state, std::int64_t inputBytes)
{
    state.SetBytesProcessed(state.iterations() * inputBytes);
    state.counters["MB/s"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * static_cast<double>(inputBytes) / 1e6, benchmark::Counter::kIsRate);
    state.counters["input_MB"] = static_cast<double>(inputBytes) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
}

void archive(benchmark::State& state, const std::vector<TreeEntry>& entries, std::int64_t inputBytes,
             const std::string& name)
{
    const bool compressed = state.range(0) != 0;
    const auto workers = static_cast<unsigned>(state.range(1));
    const std::string path = inputs().output + "/" + name;
    std::int64_t archiveBytes = 0;
    for (auto _ : state) {
        Engine engine(compressed, workers);
        if (!engine.write(path, entries)) {
            state.SkipWithError("writing the archive failed");
            break;
        }
        state.PauseTiming();
        archiveBytes = static_cast<std::int64_t>(fs::file_size(path));
        fs::remove(path);
        state.ResumeTiming();
    }
    report(state, inputBytes);
    state.counters["archive_MB"] = static_cast<double>(archiveBytes) / 1e6;
}

// Arguments: compressed (0/1), workers, and for the file its size in MiB.
void BM_ArchiveTree(benchmark::State& state)
{
    if (inputs().entries.empty()) {
        state.SkipWithError("ZORV_BENCH_TREE is not set (run bench/archive_write.sh)");
        return;
    }
    archive(state, inputs().entries, inputs().treeBytes, "TREE.DAT");
}

void BM_ArchiveFile(benchmark::State& state)
{
    const std::int64_t size = state.range(2) * kMiB;
    if (inputs().file.empty() || !fs::exists(inputs().file) ||
        static_cast<std::int64_t>(fs::file_size(inputs().file)) < size) {
        state.SkipWithError("ZORV_BENCH_FILE is not set or too short (run bench/archive_write.sh)");
        return;
    }
    // The pipeline reads exactly the size it is given, so one file serves every size.
    archive(state, {{inputs().file, false, size}}, size, "FILE.DAT");
}

// The ceiling of an uncompressed archive: the cipher and MAC alone over 256 MiB, in the
// pieces the pipeline uses.
void BM_ZorvEncryptMac(benchmark::State& state)
{
    const std::int64_t size = 256 * kMiB;
    bench::RunCipherCeiling<&ZorvCipher::ZorvEncryptMac>(state, size);
    report(state, size);
}

const auto kCores = static_cast<std::int64_t>(ParallelCompression::defaultWorkerCount());

BENCHMARK(BM_ZorvEncryptMac)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(3);
BENCHMARK(BM_ArchiveTree)
    ->ArgNames({"compressed", "workers"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, kCores})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(BM_ArchiveFile)
    ->ArgNames({"compressed", "workers", "MiB"})
    ->Args({0, 0, 16})
    ->Args({0, 0, 256})
    ->Args({1, 0, 256})
    ->Args({1, kCores, 16})
    ->Args({1, kCores, 256})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

} // namespace
