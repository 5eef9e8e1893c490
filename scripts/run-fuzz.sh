#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for a bounded time on its
# seed corpus (fuzz/corpus/NAME). A crash fails the run and leaves the input in build-fuzz/.
#   scripts/run-fuzz.sh [SECONDS_PER_TARGET]   (default 30)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
scripts/setup-debian.sh

# The engine libraries are instrumented too, so that coverage guides the fuzzer into them.
flags="-fsanitize=fuzzer-no-link,address,undefined"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZORV_BUILD_FUZZ=ON -DZORV_BUILD_GUI=OFF \
    -DZORV_BUILD_TESTS=OFF -DZORV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$flags"
cmake --build build-fuzz --parallel "$(nproc)"

shopt -s nullglob
for target in build-fuzz/fuzz/fuzz_*; do
    [[ -x "$target" && -f "$target" ]] || continue
    name=$(basename "$target")
    corpus=fuzz/corpus/$name
    work=build-fuzz/corpus-$name
    mkdir -p "$work"
    [[ -d "$corpus" ]] && cp -n "$corpus"/* "$work"/ 2>/dev/null || true
    echo "== $name: $seconds s"
    (cd build-fuzz && "./fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 \
        "corpus-$name" 2>&1 | tail -n 5)
done
