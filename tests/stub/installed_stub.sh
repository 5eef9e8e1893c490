#!/usr/bin/env bash
# Installs the build into a temporary prefix and makes a self-decrypting archive with the
# installed zorv-cli alone; the archive extracts itself.
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cmake --install "$build" --prefix "$work/prefix" --component Unspecified > /dev/null
mkdir -p "$work/src/docs"
printf 'installed\n' > "$work/src/docs/a.txt"
printf 'a key\n' > "$work/keys"
env -u ZORV_STUB "$work/prefix/bin/zorv-cli" create -q --key-fd 3 "$work/arch.exe" "$work/src/docs" 3< "$work/keys"
"$work/arch.exe" --extract --to "$work/out" --key-fd 3 -q 3< "$work/keys"
diff -r "$work/src/docs" "$work/out/docs"
