#!/usr/bin/env bash
# Fails when a C++ file that git tracks is not formatted as .clang-format says; prints the
# files and the first differences. Run `clang-format -i FILE...` to fix them.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if ! clang-format --dry-run --Werror "${files[@]}"; then
    echo "Formatting differs from .clang-format in the files above." >&2
    exit 1
fi
echo "Formatting: ${#files[@]} files as .clang-format says."
