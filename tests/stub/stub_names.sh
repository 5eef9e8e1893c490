#!/usr/bin/env bash
# A recipient starts a self-decrypting archive however they like: renamed (its volumes with
# it), through a symbolic link, found on the search path. It opens itself each time, its
# messages use the name it was started by, an archive made without a key opens with
# --no-key, and a display that does not answer leaves it in the terminal with one line.
set -euo pipefail
cli=$1
stub=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }

mkdir -p "$work/src/docs" "$work/renamed" "$work/links" "$work/bin"
head -c 1200000 /dev/urandom > "$work/src/docs/random.bin"
printf 'a note\n' > "$work/src/docs/note.txt"
printf 'correct horse\n' > "$work/keys"
printf 'wrong horse\n' > "$work/wrong"

"$cli" create -q -v 900KB --stub "$stub" --key-fd 3 "$work/arch1.exe" "$work/src/docs" 3< "$work/keys"
[[ -e "$work/arch1.exe2" ]] || fail "expected three volumes"

# Renamed with its volumes, under names without .exe.
for name in backup backup.run; do
    rm -rf "$work/out" "$work/renamed"/*
    cp "$work/arch1.exe" "$work/renamed/$name"
    cp "$work/arch1.exe1" "$work/renamed/${name}1"
    cp "$work/arch1.exe2" "$work/renamed/${name}2"
    "$work/renamed/$name" --extract --to "$work/out" --key-fd 3 -q 3< "$work/keys" || fail "$name did not extract"
    diff -r "$work/src/docs" "$work/out/docs"
    status=0
    "$work/renamed/$name" --verify --key-fd 3 -q 3< "$work/wrong" 2>/dev/null || status=$?
    [[ $status -eq 2 ]] || fail "$name with a wrong key gave status $status"
done

# Through a link in another folder, and through the search path: the volumes are found next
# to the real file.
ln -s "$work/renamed/backup.run" "$work/links/unpack"
ln -s "$work/renamed/backup.run" "$work/bin/unpack"
"$work/links/unpack" --list --key-fd 3 3< "$work/keys" | grep -q "random.bin" || fail "the link did not list"
(cd "$work" && PATH="$work/bin:$PATH" unpack --verify -q --key-fd 3 3< "$work/keys") || fail "unpack on PATH"

# Its messages use the name it was started by, never the tool's.
cd "$work"
status=0
./arch1.exe --list --bogus 2> "$work/usage.txt" || status=$?
[[ $status -eq 64 ]] || fail "an unknown option gave status $status"
grep -q "^\./arch1\.exe: " "$work/usage.txt" || fail "the message does not name ./arch1.exe: $(cat "$work/usage.txt")"
grep -q "Try '\./arch1\.exe --help'" "$work/usage.txt" || fail "the hint is not ./arch1.exe --help"
if grep -q "zorv-cli" "$work/usage.txt"; then fail "the message names zorv-cli: $(cat "$work/usage.txt")"; fi
./arch1.exe --help | grep -q "Usage: ./arch1.exe --list" || fail "the help does not name ./arch1.exe"
status=0
PATH="$work/bin:$PATH" unpack --extract -q --no-key 2> "$work/usage.txt" || status=$?
[[ $status -eq 64 ]] || fail "--extract without a target gave status $status"
grep -q "^unpack: " "$work/usage.txt" || fail "the message does not name unpack: $(cat "$work/usage.txt")"

# Made without a key: --no-key opens it; the stub adds no prompt of its own to it.
"$cli" create -q --no-key --stub "$stub" "$work/nk.exe" "$work/src/docs" 2>/dev/null
./nk.exe --list --no-key < /dev/null | grep -q "note.txt" || fail "--no-key did not list"
./nk.exe --extract --to "$work/nk-out" --no-key -q < /dev/null || fail "--no-key did not extract"
diff -r "$work/src/docs" "$work/nk-out/docs"

# A display named but not answering: one line on the error stream, then the terminal help.
status=0
env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:87 ./arch1.exe > "$work/help.txt" 2> "$work/why.txt" < /dev/null \
    || status=$?
[[ $status -eq 64 ]] || fail "with a silent display the status was $status, not 64"
[[ $(wc -l < "$work/why.txt") -eq 1 ]] || fail "expected one line saying why: $(cat "$work/why.txt")"
grep -q "^\./arch1\.exe: the window cannot open (the display :87 does not answer" "$work/why.txt" \
    || fail "the line does not say why: $(cat "$work/why.txt")"
grep -q "working in the terminal" "$work/why.txt" || fail "the line does not say where it works"
grep -q -- "--extract" "$work/help.txt" || fail "no terminal help after the fall-back"
# A display that answers (Qt draws offscreen): the window program runs from memory, not from a
# file of its own, on the archive's real file; ending the archive's process ends its window.
QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work" ./arch1.exe < /dev/null > /dev/null 2> "$work/window.txt" &
archive=$!
window=""
for _ in $(seq 1 200); do
    window=$(pgrep -P "$archive" || true)
    if [[ -n $window ]] && tr '\0' ' ' < "/proc/$window/cmdline" 2> /dev/null | grep -q " $work/arch1.exe"; then
        break
    fi
    window=""
    sleep 0.1
done
[[ -n $window ]] || fail "no window program started: $(cat "$work/window.txt")"
readlink "/proc/$window/exe" | grep -q "^/memfd:" || fail "the window program does not run from memory"
kill "$archive"
status=0
wait "$archive" || status=$?
[[ $status -eq 143 ]] || fail "the archive ended with status $status before it was stopped: $(cat "$work/window.txt")"
for _ in $(seq 1 100); do
    kill -0 "$window" 2> /dev/null || break
    sleep 0.1
done
if kill -0 "$window" 2> /dev/null; then
    kill "$window"
    fail "the window program outlived the archive's process"
fi
if grep -q "working in the terminal" "$work/window.txt"; then fail "it fell back: $(cat "$work/window.txt")"; fi
echo "renamed, linked, on the search path, --no-key, the silent display and the window: all fine"
