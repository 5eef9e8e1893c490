#!/usr/bin/env bash
# Builds the Debian package from a Release build of its own (build-release/), without the
# tests and benchmarks: programs stripped before their stub and seal are appended, manual
# pages, shell completion, desktop entry, software-centre metadata and documents.
#   scripts/make-package.sh        -> build-release/zorv-ds_VERSION_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-debian.sh

options=(-DCMAKE_BUILD_TYPE=Release -DZORV_BUILD_TESTS=OFF -DZORV_BUILD_BENCH=OFF)
command -v ccache >/dev/null 2>&1 && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S . -B build-release -G Ninja "${options[@]}"
cmake --build build-release --parallel "$(nproc)"
(cd build-release && cpack -G DEB)
ls -l build-release/zorv-ds_*.deb
