// Throughput of the cipher operations on 256,000-byte buffers, beside the simplest loop a
// byte-serial permutation stream can have (two indices, one swap, one lookup per byte) as
// a floor for what such a cipher can reach, measured in the same run.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "cipher/ZorvCipher.h"

namespace {

// The same 256,000-byte size every case works on, so all figures cover the same bytes per call.
constexpr std::size_t kBufferSize = 256'000;

std::vector<std::uint8_t> makeBuffer()
{
    // Bytes follow i*31+7 modulo 256: 7, 38, 69, then 30 at i = 9, the same on every run.
    std::vector<std::uint8_t> buffer(kBufferSize);
    for (std::size_t i = 0; i < buffer.size(); ++i)
        buffer[i] = static_cast<std::uint8_t>(i * 31 + 7);
    return buffer;
}

void initCipher(zorv::ZorvCipher& cipher)
{
    std::array<std::uint8_t, 64> key{};
    std::array<std::uint8_t, 16> vector{};
    // The key runs 1, 8, 15, ... and the vector 5, 18, 31, ..., each byte wrapping modulo 256.
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(i * 7 + 1);
    for (std::size_t i = 0; i < vector.size(); ++i)
        vector[i] = static_cast<std::uint8_t>(i * 13 + 5);
    cipher.ZorvInitKeyIv(key.data(), 64, vector.data(), 16);
}

template <void (zorv::ZorvCipher::*operation)(std::uint8_t*, std::size_t)> void BM_Zorv(benchmark::State& state)
{
    // Initialised once, so each run carries the stream on from the last and transforms the
    // previous run's output in place; DoNotOptimize and ClobberMemory keep those writes from being
    // dropped.
    zorv::ZorvCipher cipher;
    initCipher(cipher);
    std::vector<std::uint8_t> buffer = makeBuffer();
    for (auto _ : state) {
        (cipher.*operation)(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBufferSize));
}

// The simplest permutation stream, XORing into the buffer.
struct PermutationStream {
    std::array<std::uint8_t, 256> S{};
    std::uint8_t i = 0, j = 0;

    // The key is read cyclically through k % length, so length must not be zero; a 16-byte key is
    // used 16 times over the 256 steps.
    explicit PermutationStream(const std::uint8_t* key, std::size_t length)
    {
        for (unsigned k = 0; k < 256; ++k)
            S[k] = static_cast<std::uint8_t>(k);
        std::uint8_t jj = 0;
        for (unsigned k = 0; k < 256; ++k) {
            // The cast wraps the index modulo 256, so jj always lands inside S.
            jj = static_cast<std::uint8_t>(jj + S[k] + key[k % length]);
            std::swap(S[k], S[jj]);
        }
    }

    void xorInto(std::uint8_t* buffer, std::size_t length)
    {
        // Indices are kept in locals for the loop and stored back after it, so the next call
        // continues the same stream.
        std::uint8_t ii = i, jj = j;
        for (std::size_t k = 0; k < length; ++k) {
            ii = static_cast<std::uint8_t>(ii + 1);
            const std::uint8_t si = S[ii];
            jj = static_cast<std::uint8_t>(jj + si);
            const std::uint8_t sj = S[jj];
            S[ii] = sj;
            S[jj] = si;
            // The output byte is looked up after the swap, at (S[i] + S[j]) modulo 256.
            buffer[k] ^= S[static_cast<std::uint8_t>(si + sj)];
        }
        i = ii;
        j = jj;
    }
};

void BM_PermutationStreamFloor(benchmark::State& state)
{
    const std::array<std::uint8_t, 16> key = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    PermutationStream stream(key.data(), key.size());
    std::vector<std::uint8_t> buffer = makeBuffer();
    for (auto _ : state) {
        stream.xorInto(buffer.data(), buffer.size());
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(kBufferSize));
}

} // namespace

// The floor keeps its function name; the four cipher cases are named after the operation they run.
BENCHMARK(BM_PermutationStreamFloor);
BENCHMARK(BM_Zorv<&zorv::ZorvCipher::ZorvEncryptMac>)->Name("ZorvEncryptMac");
BENCHMARK(BM_Zorv<&zorv::ZorvCipher::ZorvDecryptMac>)->Name("ZorvDecryptMac");
BENCHMARK(BM_Zorv<&zorv::ZorvCipher::ZorvXor>)->Name("ZorvXor");
BENCHMARK(BM_Zorv<&zorv::ZorvCipher::ZorvKeystream>)->Name("ZorvKeystream");
