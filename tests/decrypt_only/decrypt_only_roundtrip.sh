#!/usr/bin/env bash
# An archive made by zorv-cli, extracted by the decryption-only program: the files come
# back byte for byte.
set -euo pipefail
cli=$1
decrypt_only=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/src/docs/deeper"
printf 'first file\n' > "$work/src/docs/a.txt"
head -c 300000 /dev/urandom > "$work/src/docs/deeper/b.bin"
printf 'correct horse\nbattery staple\n' > "$work/keys"
for compress in "" "-c"; do
    rm -rf "$work/out" "$work/arch.dat"
    "$cli" create $compress --key-fd 3 -q "$work/arch.dat" "$work/src/docs" 3< "$work/keys"
    "$decrypt_only" "$work/arch.dat" "$work/keys" "$work/out"
    diff -r "$work/src/docs" "$work/out/docs"
done
echo "wrong key" > "$work/wrong"
if "$decrypt_only" "$work/arch.dat" "$work/wrong" "$work/out2" 2>/dev/null; then
    echo "a wrong key must not decrypt" >&2
    exit 1
fi
