#!/usr/bin/env bash
# zorv-cli against the usual archivers on one source tree, in one run, so that the
# ratios hold on a shared machine whose speed drifts: every pair is timed alternately
# (this program, the peer, this program, ...) and the medians are compared.
#
#   bench/peers.sh [path/to/zorv-cli]   (default: build/src/cli/zorv-cli)
#
# The tree is kernel/, fs/ and Documentation/ of the kernel source when Debian's
# linux-source package is installed (it is never installed from here); otherwise a
# generated tree of the same shape: 11,500 text files of 1 to 30 KB in 713 folders.
# Peers that are not installed (pigz, age, 7z) are left out with a note. Plain writing is
# also timed against bench_cipher_pass (the cipher alone over the tree's bytes, built
# beside zorv-cli; ZORV_CIPHER_PASS names another). Rounds:
# ZORV_BENCH_ROUNDS (default 5). Every line gives the medians of wall, user and sys
# seconds and the ratio of wall times (this program / peer; below 1 is faster).
set -euo pipefail
rounds=${ZORV_BENCH_ROUNDS:-5}
zorv=${1:-build/src/cli/zorv-cli}
[[ -x $zorv ]] || { echo "no zorv-cli at $zorv (build the zorv-cli target)" >&2; exit 1; }
zorv=$(realpath "$zorv")
[[ -x /usr/bin/time ]] || { echo "GNU time is needed (Debian package time)" >&2; exit 1; }

work=$(mktemp -d /tmp/zorv-peers.XXXXXX)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

generateTree() {
    # Deterministic C-like text in nested folders, sizes spread like a source tree.
    awk -v root="$1" 'BEGIN {
        srand(12); words = "static int return struct void const unsigned long if else for while case break";
        n = split(words, w, " ");
        for (f = 0; f < 11500; f++) {
            dir = root "/d" (f % 23) "/s" (f % 31);
            if (!(dir in made)) { system("mkdir -p " dir); made[dir] = 1 }
            file = dir "/file" f ".c"; size = 1000 + int(rand() * rand() * 29000); text = "";
            while (length(text) < size) {
                line = "\t"; for (k = 0; k < 6; k++) line = line w[1 + int(rand() * n)] "_" int(rand() * 50) " ";
                text = text line ";\n";
            }
            printf "%s", text > file; close(file);
        }
    }'
}

tarball=$(ls /usr/src/linux-source-*.tar.xz 2>/dev/null | sort -V | tail -n 1 || true)
if [[ -n $tarball ]]; then
    top=$(basename "$tarball" .tar.xz)
    echo "tree: kernel/, fs/, Documentation/ of $tarball"
    tar -xJf "$tarball" -C "$work" "$top/kernel" "$top/fs" "$top/Documentation"
    tree=$work/$top
else
    echo "tree: generated (linux-source is not installed)"
    tree=$work/tree
    generateTree "$tree"
fi
small=$work/small
awk -v root="$small" 'BEGIN {
    srand(7);
    for (i = 0; i < 10000; i++) {
        if (i % 100 == 0) system("mkdir -p " root "/d" int(i / 100));
        file = root "/d" int(i / 100) "/f" i; size = 1 + int(rand() * 200); text = "";
        while (length(text) < size) text = text sprintf("%c", 32 + int(rand() * 95));
        printf "%s", text > file; close(file);
    }
}'
echo "$(find "$tree" -type f | wc -l) files, $(du -sb "$tree" | cut -f1) bytes; $(nproc) cores; $rounds rounds"
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

age-keygen -o "$work/age.key" 2>/dev/null || true
recipient=$(grep -o 'age1[0-9a-z]*' "$work/age.key" 2>/dev/null || true)
out=$work/out
cd "$(dirname "$tree")"
name=$(basename "$tree")

# Prints "wall user sys" of one run of the shell command.
timeOnce() {
    rm -rf "$out" && mkdir -p "$out"
    /usr/bin/time -f '%e %U %S' -o "$work/time" bash -c "$1" >/dev/null 2>"$work/stderr" ||
        { echo "failed: $1" >&2; cat "$work/stderr" >&2; return 1; }
    cat "$work/time"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# compare LABEL SETUP OURS PEER: SETUP runs once before; then OURS and PEER alternately.
compare() {
    local label=$1 setup=$2 ours=$3 peer=$4
    bash -c "$setup"
    : >"$work/a" && : >"$work/b"
    timeOnce "$ours" >/dev/null && timeOnce "$peer" >/dev/null # warm the cache
    for ((r = 0; r < rounds; r++)); do
        timeOnce "$ours" >>"$work/a"
        timeOnce "$peer" >>"$work/b"
    done
    local aw au as bw bu bs
    aw=$(cut -d' ' -f1 "$work/a" | median) au=$(cut -d' ' -f2 "$work/a" | median) as=$(cut -d' ' -f3 "$work/a" | median)
    bw=$(cut -d' ' -f1 "$work/b" | median) bu=$(cut -d' ' -f2 "$work/b" | median) bs=$(cut -d' ' -f3 "$work/b" | median)
    printf '%-44s zorv %6.2fs (user %5.2f sys %5.2f)  peer %6.2fs (user %5.2f sys %5.2f)  ratio %.2f\n' \
        "$label" "$aw" "$au" "$as" "$bw" "$bu" "$bs" "$(awk -v a="$aw" -v b="$bw" 'BEGIN { print (b > 0 ? a / b : 0) }')"
}

z="$zorv"
compressed=$work/c.zorv plain=$work/p.zorv
mk="rm -f $compressed $plain"
createC="rm -f $compressed; $z create -q -c --no-key $compressed $name"
createP="rm -f $plain; $z create -q --no-key $plain $name"
have() { command -v "$1" >/dev/null; }

compare "create -c vs tar | gzip -9" "$mk" "$createC" "tar -cf - $name | gzip -9 > $work/t.tgz"
if have pigz; then
    compare "create -c vs tar | pigz -9 -p 2" "$mk" "$createC" "tar -cf - $name | pigz -9 -p 2 > $work/t.tgz"
else
    echo "pigz not installed: left out"
fi
echo "sizes: archive $(stat -c %s "$compressed") bytes, tar.gz $(stat -c %s "$work/t.tgz") bytes"
if [[ -n $recipient ]]; then
    compare "create (plain) vs tar | age" "$mk" "$createP" "tar -cf - $name | age -r $recipient > $work/t.age"
else
    echo "age not installed: plain create and extract against it left out"
fi
# The cipher alone over the tree's bytes: plain writing's share of the cipher's speed is
# the inverse of this ratio.
cipherPass=${ZORV_CIPHER_PASS:-$(dirname "$zorv")/../../bench/bench_cipher_pass}
if [[ -x $cipherPass ]]; then
    treeBytes=$(find "$name" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
    compare "create (plain) vs the cipher over its bytes" "$mk" "$createP" "$cipherPass $treeBytes"
else
    echo "no bench_cipher_pass beside the build (ZORV_CIPHER_PASS): plain create against the cipher left out"
fi
if have 7z; then
    compare "create (plain) vs 7z store + AES" "$mk" "$createP" \
        "rm -f $work/t.7z; 7z a -mx0 -mhe=on -pbench $work/t.7z $name"
else
    echo "7z not installed: left out"
fi

tar -cf - "$name" | gzip -6 >"$work/t.tgz"
bash -c "$createC" && bash -c "$createP"
compare "extract -c vs gzip -dc | tar x" ":" "$z extract -q --no-key -o $out $compressed" \
    "gzip -dc $work/t.tgz | tar -xf - -C $out"
if [[ -n $recipient ]]; then
    compare "extract (plain) vs age -d | tar x" ":" "$z extract -q --no-key -o $out $plain" \
        "age -d -i $work/age.key $work/t.age | tar -xf - -C $out"
fi
compare "verify -c vs gzip -dc" ":" "$z verify -q --no-key $compressed" "gzip -dc $work/t.tgz"
compare "verify (plain) vs gzip -dc" ":" "$z verify -q --no-key $plain" "gzip -dc $work/t.tgz"

cd "$work"
compare "create -c of 10,000 small files vs tar | gzip -9" "rm -f $work/s.zorv" \
    "rm -f $work/s.zorv; $z create -q -c --no-key $work/s.zorv small" "tar -cf - small | gzip -9 > $work/s.tgz"
