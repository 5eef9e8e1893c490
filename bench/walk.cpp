// The folder walk alone, as both programs run it when a folder is added: every folder and
// file below PATH registered on the entry list (or only counted with --count). Prints the
// entries, bytes, seconds and peak memory, for a comparison with find PATH -printf '%s\n'.
//   bench_walk [--count] PATH

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include "interaction/Interaction.h"
#include "list/EntryList.h"
#include "list/FolderAnalysis.h"

namespace {

class SilentPort : public zorv::Interaction {
protected:
    int presentMessageBox(const std::string&, int, zorv::MessageKind) override { return zorv::kButtonBreak; }
    void presentInformation(const std::string&) override {}
    void presentProgress(zorv::ProgressEvent) override {}
};

} // namespace

int main(int argc, char** argv)
{
    const bool countOnly = argc == 3 && std::strcmp(argv[1], "--count") == 0;
    if (argc != 2 && !countOnly) {
        std::fprintf(stderr, "usage: bench_walk [--count] PATH\n");
        return 64;
    }
    const std::string path = argv[argc - 1];
    SilentPort port;
    zorv::EntryList list;
    list.ChainInit();
    const auto begin = std::chrono::steady_clock::now();
    const std::int64_t bytes =
        zorv::AnalyseFolder(list, port, path, countOnly ? zorv::kWalkCountOnly : zorv::kWalkSelected);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - begin;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%zu entries, %lld bytes, %.3f s, peak %ld KB\n", list.count(), static_cast<long long>(bytes),
                seconds.count(), usage.ru_maxrss);
    return list.memoryFlag() ? 0 : 1;
}
