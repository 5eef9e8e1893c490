// The desktop against the engine alone on many small files: the same archive created
// (compressed, with its verification) and verified, once through a port that shows nothing
// and once through the desktop's own port, whose progress window is shown and pumped by
// every progress call of the operation (Qt's offscreen platform unless QT_QPA_PLATFORM says
// otherwise). The two rows of each job differ only in the port, so their ratio is what the
// windows cost.
//
// Inputs, from the environment:
//   ZORV_BENCH_SMALL_TREE  folder of small files to archive (default: 12,000 files of 0 to
//                          8,000 bytes of words, made in a temporary folder)
//   ZORV_BENCH_OUT         folder the archives are written to (default: a temporary folder)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <QApplication>

#include "BenchSupport.h"
#include "archive/write/ArchiveWriteRequest.h"
#include "list/SelectionAdd.h"
#include "operations/ApplicationContext.h"
#include "operations/ArchiveExtraction.h"
#include "operations/EntryMarking.h"
#include "operations/OpenedArchive.h"
#include "operations/write/ArchiveWriting.h"
#include "ui/QtInteraction.h"

namespace {

using namespace zorv;
using bench::QuietInteraction;
namespace fs = std::filesystem;

constexpr int kGeneratedFolders = 120;
constexpr int kGeneratedFilesPerFolder = 100;
constexpr std::size_t kLargestGeneratedFile = 8000;

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string temporaryFolder(const char* stem)
{
    std::string pattern = (fs::temp_directory_path() / (std::string(stem) + ".XXXXXX")).string();
    return mkdtemp(pattern.data());
}

// Words rather than noise, so that compression has work to do as it has on documents.
void generateTree(const fs::path& root)
{
    static const std::vector<std::string> words = {"archive", "volume",  "cipher", "record", "folder", "entry",
                                                   "header",  "comment", "key",    "vector", "wipe",   "list"};
    std::mt19937 generator(7);
    for (int folder = 0; folder < kGeneratedFolders; ++folder) {
        const fs::path path = root / ("d" + std::to_string(folder)) / ("sub" + std::to_string(folder % 7));
        fs::create_directories(path);
        for (int file = 0; file < kGeneratedFilesPerFolder; ++file) {
            const std::size_t size = generator() % (kLargestGeneratedFile + 1);
            std::string text;
            while (text.size() < size)
                text += words[generator() % words.size()] + ' ';
            text.resize(size);
            std::ofstream(path / ("file" + std::to_string(file) + ".txt"), std::ios::binary) << text;
        }
    }
}

struct Inputs {
    Inputs()
    {
        tree = environment("ZORV_BENCH_SMALL_TREE");
        output = environment("ZORV_BENCH_OUT");
        if (output.empty()) {
            output = temporaryFolder("bench_desktop_flow");
            ownsOutput = true;
        }
        if (tree.empty()) {
            tree = (fs::path(output) / "small").string();
            generateTree(tree);
        }
        tree = fs::canonical(tree).string();
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree))
            files += entry.is_regular_file() ? 1 : 0;
    }
    ~Inputs()
    {
        if (ownsOutput)
            fs::remove_all(output);
    }

    std::string tree;
    std::string output;
    bool ownsOutput = false;
    std::int64_t files = 0;
};

Inputs& inputs()
{
    static Inputs shared;
    return shared;
}

// The desktop's port with its progress window, but questions answered as the quiet port
// answers them and no information window: what is measured is the progress.
class WindowsPort : public QtInteraction {
protected:
    int presentMessageBox(const std::string&, int buttons, MessageKind) override
    {
        return (buttons & kButtonBreak) != 0 ? kButtonBreak : (buttons & -buttons);
    }
    void presentInformation(const std::string&) override {}
};

bool fixedKey(std::span<std::uint8_t, kArchiveKeySize> key)
{
    std::fill(key.begin(), key.end(), std::uint8_t{0x5A});
    return true;
}

std::string archiveName(bool windows)
{
    return (fs::path(inputs().output) / (windows ? "windows.dat" : "engine.dat")).string();
}

// The tree as the selection window or the command line puts it on the list, then Encrypt.
bool createArchive(Interaction& port, const std::string& name)
{
    fs::remove(name);
    ApplicationContext context(port);
    const fs::path tree(inputs().tree);
    AddLine line;
    line.name = tree.filename().string();
    line.isFolder = true;
    if (AddLines(context.list(), port, tree.parent_path().string(), {line}).outcome != AddOutcome::Completed)
        return false;
    ArchiveWriteRequest request;
    request.archiveName = name;
    request.compress = true;
    const ArchiveWriteResult result = CreateArchive(context, port, request, std::nullopt, fixedKey);
    return result.stop == ArchiveWriteStop::Written && result.outcome.end == ArchiveWriteEnd::Finished;
}

bool verifyArchive(Interaction& port, const std::string& name)
{
    ApplicationContext context(port);
    OpenedArchive archive(context, port);
    if (archive.open(name, ArchiveOpenMode::Decryption, fixedKey) != ArchiveOpenEnd::Opened)
        return false;
    (void)MarkEntriesByName(archive.list(), {});
    const ExtractionOutcome outcome = ExtractMarkedEntries(archive, port, ExtractionMode::VerifyOnly, {});
    return !outcome.aborted && outcome.status == ExtractionStatus::Clean;
}

template <typename Port> void runCreate(benchmark::State& state, bool windows)
{
    Port port;
    for (auto _ : state) {
        if (!createArchive(port, archiveName(windows)))
            state.SkipWithError("the archive was not created");
    }
    state.counters["files"] = static_cast<double>(inputs().files);
}

template <typename Port> void runVerify(benchmark::State& state, bool windows)
{
    Port port;
    const std::string name = archiveName(windows);
    if (!fs::exists(name) && !createArchive(port, name)) {
        state.SkipWithError("the archive was not created");
        return;
    }
    for (auto _ : state) {
        if (!verifyArchive(port, name))
            state.SkipWithError("the archive did not verify");
    }
    state.counters["files"] = static_cast<double>(inputs().files);
}

void BM_CreateCompressed_Engine(benchmark::State& state)
{
    runCreate<QuietInteraction>(state, false);
}
void BM_CreateCompressed_Desktop(benchmark::State& state)
{
    runCreate<WindowsPort>(state, true);
}
void BM_Verify_Engine(benchmark::State& state)
{
    runVerify<QuietInteraction>(state, false);
}
void BM_Verify_Desktop(benchmark::State& state)
{
    runVerify<WindowsPort>(state, true);
}

BENCHMARK(BM_CreateCompressed_Engine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CreateCompressed_Desktop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Verify_Engine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_Verify_Desktop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    (void)inputs(); // the tree is made before the first timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
