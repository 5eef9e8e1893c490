#!/usr/bin/env bash
# The tool checks itself at start and never copies a damaged stub: a copy of zorv-cli with one
# flipped bit in its stub refuses a self-decrypting archive before anything is written (a
# standard archive is still made), a copy with bytes appended says that the stub cannot be
# located, and a copy that its user cannot read says so.
set -euo pipefail
cli=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }

mkdir -p "$work/src"
printf 'a note\n' > "$work/src/note.txt"
size=$(stat -c %s "$cli")
# The seal's last 40 bytes: magic, the stub's offset (8 bytes, little endian), MAC, zeros.
offset=$(od -An -t u8 -j $((size - 32)) -N 8 "$cli" | tr -d ' ')

# A copy of the tool with one bit flipped at a position.
damaged_copy() {
    cp "$cli" "$work/zorv-cli"
    printf "$(printf '\\%03o' $(( $(od -An -t u1 -j "$1" -N 1 "$cli") ^ 4 )))" \
        | dd of="$work/zorv-cli" bs=1 seek="$1" conv=notrunc status=none
    cmp -s "$cli" "$work/zorv-cli" && fail "the byte was not changed"
    return 0
}

for at in 24 64 300 700000; do
    damaged_copy $((offset + at))
    status=0
    env -u ZORV_STUB "$work/zorv-cli" create -q --no-key "$work/x.exe" "$work/src" 2> "$work/err.txt" || status=$?
    [[ $status -eq 2 ]] || fail "a stub damaged at $at gave status $status"
    [[ ! -e "$work/x.exe" ]] || fail "an archive was written with a stub damaged at $at"
    grep -q "MAC: Error - This copy of the application $work/zorv-cli was corrupted" "$work/err.txt" \
        || fail "the self-check said nothing: $(cat "$work/err.txt")"
    grep -q "MAC: Error - The decrypting program for self-decrypting archives in file $work/zorv-cli was corrupted" \
        "$work/err.txt" || fail "the refusal does not say why: $(cat "$work/err.txt")"
done
# The program's own part is damaged (its last byte, in the section table that running does not
# read) but the stub is whole: the self-check reports it, and the stub is copied.
damaged_copy $((offset - 1))
env -u ZORV_STUB "$work/zorv-cli" create -q --no-key "$work/x.exe" "$work/src" 2> "$work/err.txt" \
    || fail "a whole stub was refused: $(cat "$work/err.txt")"
grep -q "MAC: Error - This copy of the application $work/zorv-cli was corrupted" "$work/err.txt" \
    || fail "the self-check said nothing: $(cat "$work/err.txt")"
"$work/x.exe" --list --no-key > /dev/null || fail "the archive made with the whole stub does not open"

# Bytes appended after the seal: the stub cannot be located, and the tool says so.
cp "$cli" "$work/zorv-cli"
printf 'appended' >> "$work/zorv-cli"
status=0
env -u ZORV_STUB "$work/zorv-cli" create -q --no-key "$work/y.exe" "$work/src" 2> "$work/err.txt" || status=$?
[[ $status -eq 2 && ! -e "$work/y.exe" ]] || fail "with bytes appended the status was $status"
grep -q "cannot be located in file $work/zorv-cli" "$work/err.txt" || fail "no word of the stub: $(cat "$work/err.txt")"

# Executable but not readable by its user: the self-check cannot read it.
if command -v setpriv > /dev/null && [[ $(id -u) -eq 0 ]]; then
    mkdir -p "$work/opt"
    cp "$cli" "$work/opt/zorv-cli"
    chmod 755 "$work" "$work/opt"
    chmod 711 "$work/opt/zorv-cli"
    status=0
    setpriv --reuid=nobody --regid=nogroup --clear-groups env -u ZORV_STUB HOME=/nonexistent \
        XDG_CONFIG_HOME=/nonexistent "$work/opt/zorv-cli" list /nonexistent.dat --no-key 2> "$work/err.txt" \
        || status=$?
    grep -q "No access in reading from file $work/opt/zorv-cli to compute the MAC self-checksum" "$work/err.txt" \
        || fail "the unreadable program said: $(cat "$work/err.txt")"
else
    echo "skipped the unreadable program: needs root and setpriv to run it as another user"
fi
echo "damaged, extended and unreadable copies of the tool: all reported"
