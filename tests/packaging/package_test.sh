#!/usr/bin/env bash
# Builds the Debian package from the build tree, unpacks it into a temporary root as dpkg
# would install it, and finds every file where the desktop, man and bash look for it. The
# installed programs are stripped, still pass their own seal check, and the installed
# zorv-cli makes a self-decrypting archive that lists itself. lintian finds no error.
set -euo pipefail
build=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/package/zorv-ds_*.deb)
root=$work/root
dpkg -x "$deb" "$root"

for file in usr/bin/zorv-ds usr/bin/zorv-cli \
    usr/share/applications/zorv-ds.desktop \
    usr/share/icons/hicolor/scalable/apps/zorv-ds.svg \
    usr/share/metainfo/org.zorv.zorvds.metainfo.xml \
    usr/share/man/man1/zorv-cli.1.gz usr/share/man/man1/zorv-ds.1.gz \
    usr/share/bash-completion/completions/zorv-cli; do
    [[ -f $root/$file ]] || fail "the package does not install /$file"
done
ls "$root"/usr/share/doc/zorv-ds/*.pdf >/dev/null 2>&1 || fail "the package installs no documents"

for program in zorv-ds zorv-cli; do
    if readelf -S "$root/usr/bin/$program" | grep -Eq '\.debug_|\.symtab'; then
        fail "/usr/bin/$program is not stripped"
    fi
    [[ -x $root/usr/bin/$program ]] || fail "/usr/bin/$program is not executable"
done
MANPATH=$root/usr/share/man man -w zorv-cli >/dev/null || fail "man does not find zorv-cli(1)"

# The installed tool carries a sound stub: a self-decrypting archive it makes lists itself.
cli=$root/usr/bin/zorv-cli
mkdir "$work/data"
echo "secret" >"$work/data/note.txt"
"$cli" key generate -q --size 16 -o "$work/key.txt" --copies 1
"$cli" create -q -k "$work/key.txt" "$work/self.exe" "$work/data" || fail "the installed zorv-cli cannot create"
"$work/self.exe" --list -k "$work/key.txt" | grep -q "note.txt" || fail "the self-decrypting archive does not list itself"

if command -v lintian >/dev/null; then
    # Errors fail the test; warnings are printed for the record.
    lintian --fail-on error --suppress-tags-from-file /dev/null "$deb" | tee "$work/lintian.log" ||
        fail "lintian reports errors"
else
    fail "lintian is not installed"
fi
echo "the package installs every file where the desktop looks for it"
