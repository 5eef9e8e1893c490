#pragma once

// Pieces the archive benchmarks share.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <sys/resource.h>

#include "cipher/ZorvCipher.h"
#include "interaction/Interaction.h"

namespace zorv::bench {

// A port that shows nothing and answers every question with Break where it is offered,
// otherwise with the first button.
class QuietInteraction : public Interaction {
protected:
    int presentMessageBox(const std::string&, int buttons, MessageKind) override
    {
        return (buttons & kButtonBreak) != 0 ? kButtonBreak : (buttons & -buttons);
    }
    void presentInformation(const std::string&) override {}
    void presentProgress(ProgressEvent) override {}
};

// The largest resident size of the process so far.
inline double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The ceiling of an archive pass: one cipher operation alone over total bytes, in the
// 256,000-byte pieces the pipeline uses, with the MAC finished once per pass.
template <void (ZorvCipher::*operation)(std::uint8_t*, std::size_t)>
void RunCipherCeiling(benchmark::State& state, std::int64_t total)
{
    ZorvCipher cipher;
    std::array<std::uint8_t, 64> key{11, 22, 33};
    std::array<std::uint8_t, 16> vector{1, 2, 3};
    std::vector<std::uint8_t> piece(256'000, 0x5A);
    for (auto _ : state) {
        cipher.ZorvInitKeyIv(key.data(), 64, vector.data(), 16);
        for (std::int64_t done = 0; done < total; done += static_cast<std::int64_t>(piece.size()))
            (cipher.*operation)(piece.data(), piece.size());
        cipher.ZorvMacFinal();
        benchmark::DoNotOptimize(piece.data());
    }
}

} // namespace zorv::bench
