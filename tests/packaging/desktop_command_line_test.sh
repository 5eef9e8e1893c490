#!/usr/bin/env bash
# zorv-ds answers --help, --version and a wrong option in the terminal, with no display and
# no platform plugin chosen: nothing of the window system is touched for them.
set -euo pipefail
program=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
run() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@"; }

help=$(run --help) || fail "--help failed"
grep -q "^Usage: zorv-ds \[ARCHIVE | PATH...\]" <<<"$help" || fail "--help prints: $help"
version=$(run --version) || fail "--version failed"
[[ $version == "zorv-ds (ZORV Data Security) "* ]] || fail "--version prints: $version"
status=0
err=$(run --no-such-option 2>&1 >/dev/null) || status=$?
[[ $status -eq 64 ]] || fail "a wrong option ends with $status, not 64"
grep -q "Try 'zorv-ds --help'" <<<"$err" || fail "a wrong option says: $err"
echo "zorv-ds answers in the terminal"
