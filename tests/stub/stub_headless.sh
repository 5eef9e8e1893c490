#!/usr/bin/env bash
# Self-decrypting archives made by zorv-cli run from a terminal: the stub has its exact
# length, the archive's main file is executable, extraction gives the files back byte for
# byte (one and three volumes, compressed and not), and a wrong key fails with status 2.
set -euo pipefail
cli=$1
stub=$2
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

length=$(stat -c %s "$stub")
[[ $length -eq 745020 ]] || { echo "the stub is $length bytes, not 745020" >&2; exit 1; }
# It runs where this program is not installed, so it asks for no shared library that only this
# program brings along: the compression library is built in.
if readelf -d "$stub" | grep -q 'NEEDED.*libdeflate'; then
    echo "the stub needs libdeflate as a shared library" >&2
    exit 1
fi

mkdir -p "$work/src/docs/deeper"
printf 'first file\n' > "$work/src/docs/a.txt"
head -c 1500000 /dev/urandom > "$work/src/docs/deeper/random.bin"
seq 1 100000 > "$work/src/docs/deeper/numbers.txt"
printf 'correct horse\n' > "$work/keys"
printf 'wrong horse\n' > "$work/wrong"

for volume_size in none 900KB; do
    for compress in "" "-c"; do
        rm -rf "$work/out" "$work"/arch.exe*
        "$cli" create -q $compress -v "$volume_size" --stub "$stub" --key-fd 3 "$work/arch.exe" "$work/src/docs" \
            3< "$work/keys"
        [[ -x "$work/arch.exe" ]] || { echo "the archive is not executable" >&2; exit 1; }
        if [[ $volume_size != none && ! -e "$work/arch.exe2" ]]; then
            echo "expected three volumes" >&2
            exit 1
        fi
        "$work/arch.exe" --extract --to "$work/out" --key-fd 3 -q 3< "$work/keys"
        diff -r "$work/src/docs" "$work/out/docs"
        "$work/arch.exe" --list --key-fd 3 3< "$work/keys" | grep -q "numbers.txt"
        status=0
        "$work/arch.exe" --verify --key-fd 3 -q 3< "$work/wrong" 2>/dev/null || status=$?
        [[ $status -eq 2 ]] || { echo "a wrong key gave status $status, not 2" >&2; exit 1; }
    done
done
"$work/arch.exe" --help | grep -q -- "--extract"

# The tool carries the stub itself: no --stub needed.
rm -rf "$work/out" "$work"/arch.exe*
"$cli" create -q --key-fd 3 "$work/arch.exe" "$work/src/docs" 3< "$work/keys"
"$work/arch.exe" --extract --to "$work/out" --key-fd 3 -q 3< "$work/keys"
diff -r "$work/src/docs" "$work/out/docs"

# Without arguments the stub chooses by the display: none (ssh, a console) gives the terminal
# help and the usage status; a display opens the window, which waits for the keys until it is
# ended from outside.
status=0
env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$work/arch.exe" > "$work/help.txt" 2>&1 < /dev/null || status=$?
[[ $status -eq 64 ]] || { echo "without a display and arguments the status was $status, not 64" >&2; exit 1; }
grep -q -- "--extract" "$work/help.txt"
status=0
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" timeout 10 "$work/arch.exe" > "$work/window.txt" 2>/dev/null \
    < /dev/null || status=$?
[[ $status -eq 124 ]] || { echo "the window did not wait for the keys (status $status)" >&2; exit 1; }
if grep -q -- "--extract" "$work/window.txt"; then
    echo "with a display the stub printed its terminal help" >&2
    exit 1
fi
