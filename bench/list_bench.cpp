// Times every user action on the entry list at two list sizes, 10,000 and 100,000 files on
// disk, and prints the time of each and the ratio between the sizes: a ratio near 10 is
// linear growth, one near 100 would be quadratic.
//   bench_list [--benchmark_filter=...]

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "interaction/Interaction.h"
#include "list/EntryList.h"
#include "list/FolderAnalysis.h"
#include "list/FolderSizes.h"
#include "list/ListCounters.h"
#include "list/MainListModel.h"
#include "list/PathRelation.h"
#include "list/SelectionAdd.h"

namespace zorv {
namespace {

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;
constexpr int kFilesPerFolder = 16;
constexpr int kFoldersPerGroup = 16;

// Answers every question with "Yes to All" (or OK) and shows nothing.
class QuietPort : public Interaction {
protected:
    int presentMessageBox(const std::string&, int buttons, MessageKind) override
    {
        return (buttons & kButtonYesToAll) != 0 ? kButtonYesToAll : kButtonOk;
    }
    void presentInformation(const std::string&) override {}
    void presentProgress(ProgressEvent) override {}
};

struct TreeEntry {
    int kind;
    std::string path;
    std::int64_t size;
};

// root/top/gNNN/fNNN/xNN: files of sparse sizes, 16 to a folder, 16 folders to a group.
struct Tree {
    std::string root;               // the folder that holds top, without '/'
    std::string top;                // root + "/top/"
    std::vector<TreeEntry> entries; // below top, in the order a walk finds them
    std::string deepFolder;         // a folder in the middle, without '/'
    std::string deepFileName;
    int files = 0;
};

std::string scratchBase()
{
    static const std::string base = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp") + "/zorv-list-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            std::perror("mkdtemp");
            std::exit(1);
        }
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(scratchBase(), ignored);
        });
        return pattern;
    }();
    return base;
}

Tree makeTree(int files)
{
    Tree tree;
    tree.files = files;
    tree.root = scratchBase() + "/n" + std::to_string(files);
    tree.top = tree.root + "/top/";
    const int folders = (files + kFilesPerFolder - 1) / kFilesPerFolder;
    for (int i = 0; i < files; ++i) {
        const int folder = i / kFilesPerFolder;
        const std::string dir =
            tree.top + "g" + std::to_string(folder / kFoldersPerGroup) + "/f" + std::to_string(folder);
        if (i % kFilesPerFolder == 0) {
            std::filesystem::create_directories(dir);
        }
        const std::string name = "x" + std::to_string(i % kFilesPerFolder);
        const int descriptor = ::open((dir + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (descriptor < 0 || ::ftruncate(descriptor, (static_cast<off_t>(i) * 7919) % 1000000) != 0) {
            std::perror("creating the tree");
            std::exit(1);
        }
        ::close(descriptor);
        if (folder == folders / 2 && i % kFilesPerFolder == kFilesPerFolder / 2) {
            tree.deepFolder = dir;
            tree.deepFileName = name;
        }
    }
    // What a walk registers, to fill lists quickly without the disk.
    EntryList list;
    QuietPort port;
    AnalyseFolder(list, port, WithoutTrailingSeparator(tree.top), kWalkSelected);
    for (const SelectionEntry* entry = list.head(); entry != nullptr; entry = entry->next()) {
        tree.entries.push_back({entry->kind(), entry->path(), entry->size()});
    }
    return tree;
}

const Tree& treeOf(int files)
{
    static std::map<int, std::unique_ptr<Tree>> trees;
    std::unique_ptr<Tree>& tree = trees[files];
    if (!tree) {
        tree = std::make_unique<Tree>(makeTree(files));
    }
    return *tree;
}

// The tree as a walked top-level folder in one state (4: files mode; 0: an opened archive).
void fillWalked(EntryList& list, const Tree& tree, int mode, int flag = 0)
{
    list.ChainClear();
    std::int64_t position = 1;
    list.ChainAppend(kKindTopFolder, tree.top, mode, 0, mode == 0 ? position++ : 0, 0);
    for (const TreeEntry& entry : tree.entries) {
        list.ChainAppend(entry.kind, entry.path, mode, entry.size, mode == 0 ? position++ : 0, flag);
    }
}

// An archive whose top-level items were the groups below top.
void fillArchiveOfGroups(EntryList& list, const Tree& tree)
{
    list.ChainClear();
    std::int64_t position = 1;
    for (const TreeEntry& entry : tree.entries) {
        const bool group = entry.kind == kKindFolder && EnclosingFolderOf(entry.path) == tree.top;
        list.ChainAppend(group ? kKindTopFolder : entry.kind, entry.path, 0, entry.size, position++, 0);
    }
}

std::size_t rowOf(const MainListModel& model, const std::string& name)
{
    for (std::size_t i = 0; i < model.rows().size(); ++i) {
        if (model.rows()[i].name == name) {
            return i;
        }
    }
    std::fprintf(stderr, "no row %s\n", name.c_str());
    std::exit(1);
}

// Browses the model down to the deep folder.
void openDeepFolder(MainListModel& model, const Tree& tree)
{
    model.showRootLevel();
    model.navigate(rowOf(model, "top"));
    const std::string below = tree.deepFolder.substr(tree.top.size());
    model.navigate(rowOf(model, below.substr(0, below.find('/'))));
    model.navigate(rowOf(model, below.substr(below.find('/') + 1)));
}

// Short actions are timed twice. As the user meets them: the rest of the program (painting,
// events) has run since the last action, so the list is no longer in the caches; these
// times are held to the target. Back to back: the same action repeated at once, so the
// 10,000-entry list (a few MB) stays in the last-level cache and the 100,000-entry list
// (tens of MB) does not; these ratios show the cache sizes as much as the growth, and are
// printed for information.
constexpr const char* kBackToBack = " [back to back]";
bool g_evictBeforeEachRun = false;

// Reads and writes a buffer larger than the last-level cache, untimed.
void evictCaches(benchmark::State& state)
{
    if (!g_evictBeforeEachRun) {
        return;
    }
    state.PauseTiming();
    static std::vector<std::uint64_t> buffer(std::size_t{96} << 17); // 96 MiB
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < buffer.size(); i += 8) {
        buffer[i] += 1;
        sum += buffer[i];
    }
    benchmark::DoNotOptimize(sum);
    state.ResumeTiming();
}

void finish(benchmark::State& state, const Tree& tree)
{
    state.counters["entries/s"] =
        benchmark::Counter(static_cast<double>(tree.entries.size()), benchmark::Counter::kIsIterationInvariantRate);
}

void walkPendingFolder(benchmark::State& state, int files)
{
    const Tree& tree = treeOf(files);
    EntryList list;
    QuietPort port;
    for (auto _ : state) {
        state.PauseTiming();
        list.ChainClear();
        SelectionEntry* top = list.ChainAppend(kKindTopFolder, tree.top, 2, -1, 0, kScanPendingTopLevel);
        state.ResumeTiming();
        AnalyseTopLevelFolder(list, port, *top);
    }
    finish(state, tree);
}

// The same walk registering nothing: what the file system alone costs.
void walkCountOnly(benchmark::State& state, int files)
{
    const Tree& tree = treeOf(files);
    EntryList list;
    QuietPort port;
    for (auto _ : state) {
        benchmark::DoNotOptimize(AnalyseFolder(list, port, WithoutTrailingSeparator(tree.top), kWalkCountOnly));
    }
    finish(state, tree);
}

// Adds top as a folder: into an archive that holds only its parent (mode 3, fresh root),
// into an archive that holds all of it already (mode 3, every lookup a duplicate), or
// around an archive whose top-level folders lie inside it (mode 6).
enum class AddCase { Fresh, Duplicates, AroundArchive };

void addFolder(benchmark::State& state, int files, AddCase which)
{
    const Tree& tree = treeOf(files);
    EntryList list;
    QuietPort port;
    for (auto _ : state) {
        state.PauseTiming();
        if (which == AddCase::Fresh) {
            list.ChainClear();
            list.ChainAppend(kKindTopFolder, tree.root + "/", 0, 0, 1, 0);
        } else if (which == AddCase::Duplicates) {
            fillWalked(list, tree, 0);
        } else {
            fillArchiveOfGroups(list, tree);
        }
        state.ResumeTiming();
        const AddResult result = AddLines(list, port, tree.root, {{"top", true, 0}});
        benchmark::DoNotOptimize(result);
    }
    finish(state, tree);
}

void addDuplicateFile(benchmark::State& state, int files)
{
    const Tree& tree = treeOf(files);
    EntryList list;
    QuietPort port;
    fillWalked(list, tree, 0);
    SelectionEntry* file = list.findFirst(tree.deepFolder + "/" + tree.deepFileName);
    for (auto _ : state) {
        evictCaches(state);
        file->setState(kStateNone);
        const AddResult result = AddLines(list, port, tree.deepFolder, {{tree.deepFileName, false, 1}});
        benchmark::DoNotOptimize(result);
    }
    finish(state, tree);
}

// Commands on one line deep in the tree, taken in turn.
void deepLine(benchmark::State& state, int files, ListMode mode, std::vector<LineCommand> commands)
{
    const Tree& tree = treeOf(files);
    EntryList list;
    QuietPort port;
    fillWalked(list, tree, mode == ListMode::Files ? 4 : 0);
    MainListModel model(list, port);
    model.setMode(mode);
    openDeepFolder(model, tree);
    const std::size_t row = rowOf(model, tree.deepFileName);
    std::size_t turn = 0;
    for (auto _ : state) {
        evictCaches(state);
        model.applyToLines(commands[turn++ % commands.size()], {row});
    }
    finish(state, tree);
}

// Commands on the one top-level line that holds everything.
void wholeTreeLine(benchmark::State& state, int files)
{
    const Tree& tree = treeOf(files);
    EntryList list;
    QuietPort port;
    fillWalked(list, tree, 4);
    MainListModel model(list, port);
    model.showRootLevel();
    std::size_t turn = 0;
    for (auto _ : state) {
        evictCaches(state);
        model.applyToLines(turn++ % 2 == 0 ? LineCommand::Unselect : LineCommand::Select, {0});
    }
    finish(state, tree);
}

void wholeList(benchmark::State& state, int files, ListMode mode, std::vector<ListCommand> commands)
{
    const Tree& tree = treeOf(files);
    EntryList list;
    QuietPort port;
    fillWalked(list, tree, mode == ListMode::Files ? 4 : 0);
    MainListModel model(list, port);
    model.setMode(mode);
    model.showRootLevel();
    std::size_t turn = 0;
    for (auto _ : state) {
        evictCaches(state);
        model.applyToAll(commands[turn++ % commands.size()]);
    }
    finish(state, tree);
}

void recount(benchmark::State& state, int files)
{
    const Tree& tree = treeOf(files);
    EntryList list;
    QuietPort port;
    fillWalked(list, tree, 4);
    MainListModel model(list, port);
    for (auto _ : state) {
        evictCaches(state);
        model.recount();
    }
    finish(state, tree);
}

void showRootLevel(benchmark::State& state, int files)
{
    const Tree& tree = treeOf(files);
    EntryList list;
    QuietPort port;
    fillArchiveOfGroups(list, tree);
    MainListModel model(list, port);
    model.setMode(ListMode::Decryption);
    for (auto _ : state) {
        evictCaches(state);
        model.showRootLevel();
    }
    state.counters["rows"] = static_cast<double>(model.rows().size());
    finish(state, tree);
}

void showFolderLevel(benchmark::State& state, int files)
{
    const Tree& tree = treeOf(files);
    EntryList list;
    QuietPort port;
    fillWalked(list, tree, 4);
    MainListModel model(list, port);
    openDeepFolder(model, tree);
    for (auto _ : state) {
        evictCaches(state);
        model.refreshLevel();
    }
    finish(state, tree);
}

void settleOrDiscard(benchmark::State& state, int files, bool settle)
{
    const Tree& tree = treeOf(files);
    EntryList list;
    for (auto _ : state) {
        state.PauseTiming();
        fillWalked(list, tree, 4, kScanRunningWalk);
        state.ResumeTiming();
        evictCaches(state);
        if (settle) {
            list.SettlePendingEntries();
        } else {
            list.DiscardPendingEntries();
        }
    }
    finish(state, tree);
}

void folderSizes(benchmark::State& state, int files)
{
    const Tree& tree = treeOf(files);
    EntryList list;
    fillWalked(list, tree, 4);
    for (auto _ : state) {
        evictCaches(state);
        UpdateFolderSizes(list);
    }
    finish(state, tree);
}

// Keeps the console output and collects the time of each run by operation and size.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const std::string name = run.run_name.function_name;
            const std::size_t slash = name.rfind('/');
            const int files = std::stoi(name.substr(slash + 1));
            m_times[name.substr(0, slash)][files] = run.GetAdjustedRealTime() * unitSeconds(run.time_unit);
        }
    }

    bool printRatios() const
    {
        bool met = true;
        std::printf("\n%-56s %12s %12s %7s\n", "operation", "10,000", "100,000", "ratio");
        for (const auto& [operation, times] : m_times) {
            if (times.count(kSmall) == 0 || times.count(kLarge) == 0) {
                continue;
            }
            const double small = times.at(kSmall);
            const double large = times.at(kLarge);
            const double ratio = large / small;
            const bool held = !operation.ends_with(kBackToBack);
            const bool ok = ratio <= 15.0 && large <= 0.25;
            met = met && (ok || !held);
            std::printf("%-56s %9.3f ms %9.3f ms %7.1f%s\n", operation.c_str(), small * 1e3, large * 1e3, ratio,
                        ok     ? ""
                        : held ? "  <- over target"
                               : "  (information)");
        }
        rusage usage{};
        ::getrusage(RUSAGE_SELF, &usage);
        std::printf("\npeak memory: %.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
        std::printf("target (every ratio <= 15, every time <= 250 ms at 100,000, short actions with the caches "
                    "evicted as between two actions of a user): %s\n",
                    met ? "met" : "NOT met");
        return met;
    }

private:
    static double unitSeconds(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kNanosecond:
            return 1e-9;
        case benchmark::kMicrosecond:
            return 1e-6;
        case benchmark::kMillisecond:
            return 1e-3;
        case benchmark::kSecond:
            return 1.0;
        }
        return 1.0;
    }

    std::map<std::string, std::map<int, double>> m_times;
};

void registerAll()
{
    using benchmark::RegisterBenchmark;
    for (const int files : {kSmall, kLarge}) {
        const std::string size = "/" + std::to_string(files);
        const auto add = [&](const std::string& name, auto function, int iterations = 0) {
            benchmark::internal::Benchmark* b = RegisterBenchmark((name + size).c_str(), function);
            b->Unit(benchmark::kMillisecond)->UseRealTime();
            if (iterations > 0) {
                b->Iterations(iterations);
            }
        };
        // A short action: timed as the user meets it (caches evicted before each run, 30
        // runs) and back to back.
        const auto addShort = [&](const std::string& name, auto function, int backToBackIterations = 0) {
            add(
                name,
                [function](benchmark::State& s) {
                    g_evictBeforeEachRun = true;
                    function(s);
                    g_evictBeforeEachRun = false;
                },
                30);
            add(name + kBackToBack, function, backToBackIterations);
        };
        add(
            "walk of a pending folder (mode 4)", [files](benchmark::State& s) { walkPendingFolder(s, files); }, 3);
        add(
            "walk that only counts (mode 0)", [files](benchmark::State& s) { walkCountOnly(s, files); }, 3);
        add(
            "add folder, new below archive (mode 3)",
            [files](benchmark::State& s) { addFolder(s, files, AddCase::Fresh); }, 3);
        add(
            "add folder, all duplicates (mode 3)",
            [files](benchmark::State& s) { addFolder(s, files, AddCase::Duplicates); }, 3);
        add(
            "add folder around archive items (mode 6)",
            [files](benchmark::State& s) { addFolder(s, files, AddCase::AroundArchive); }, 3);
        addShort("add a file that is there (question)", [files](benchmark::State& s) { addDuplicateFile(s, files); });
        addShort("unselect/select one deep line", [files](benchmark::State& s) {
            deepLine(s, files, ListMode::Files, {LineCommand::Unselect, LineCommand::Select});
        });
        addShort("remove/overwrite/clear one deep line", [files](benchmark::State& s) {
            deepLine(s, files, ListMode::Update, {LineCommand::Remove, LineCommand::Overwrite, LineCommand::Clear});
        });
        addShort("unselect/select the line holding all", [files](benchmark::State& s) { wholeTreeLine(s, files); });
        addShort("unselect all/select all", [files](benchmark::State& s) {
            wholeList(s, files, ListMode::Files, {ListCommand::UnselectAll, ListCommand::SelectAll});
        });
        addShort("remove all/overwrite all/clear all", [files](benchmark::State& s) {
            wholeList(s, files, ListMode::Update,
                      {ListCommand::RemoveAll, ListCommand::OverwriteAll, ListCommand::ClearAll});
        });
        addShort("recount", [files](benchmark::State& s) { recount(s, files); });
        addShort("show root level", [files](benchmark::State& s) { showRootLevel(s, files); });
        addShort("show a folder level", [files](benchmark::State& s) { showFolderLevel(s, files); });
        // Each run fills the list anew first, untimed: a few runs are enough.
        addShort(
            "settle a walk", [files](benchmark::State& s) { settleOrDiscard(s, files, true); }, 20);
        addShort(
            "discard a walk", [files](benchmark::State& s) { settleOrDiscard(s, files, false); }, 20);
        addShort("folder sizes of the archive writer", [files](benchmark::State& s) { folderSizes(s, files); });
    }
}

} // namespace
} // namespace zorv

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    // Both trees before any timing, so that no run pays for making one.
    zorv::treeOf(zorv::kSmall);
    zorv::treeOf(zorv::kLarge);
    zorv::registerAll();
    zorv::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const bool met = reporter.printRatios();
    benchmark::Shutdown();
    return met ? 0 : 1;
}
