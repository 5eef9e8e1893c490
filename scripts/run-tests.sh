#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
#   scripts/run-tests.sh                 normal build in build/
#   scripts/run-tests.sh --sanitize      AddressSanitizer + UndefinedBehaviorSanitizer in build-asan/
#   scripts/run-tests.sh --threads       ThreadSanitizer in build-tsan/, without the desktop program
#                                        (walks and compression run on several threads)
# Extra arguments after -- go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh

build_dir=build
cmake_options=(-DZORV_WERROR=ON)
# A compiler cache, where the machine has one, makes rebuilds of unchanged sources cheap.
command -v ccache >/dev/null 2>&1 && cmake_options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
if [[ "${1:-}" == "--sanitize" ]]; then
    build_dir=build-asan
    cmake_options+=(-DZORV_SANITIZE=ON -DZORV_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
    shift
elif [[ "${1:-}" == "--threads" ]]; then
    build_dir=build-tsan
    cmake_options+=(-DZORV_SANITIZE_THREADS=ON -DZORV_BUILD_BENCH=OFF -DZORV_BUILD_GUI=OFF -DCMAKE_BUILD_TYPE=Debug)
    shift
fi
[[ "${1:-}" == "--" ]] && shift

cmake -S . -B "$build_dir" -G Ninja "${cmake_options[@]}"
cmake --build "$build_dir" --parallel "$(nproc)"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" --output-on-failure --parallel "$(nproc)" --timeout 300 "$@"
