#!/usr/bin/env bash
# zorv-cli against the usual archivers on one source tree, in one run, so that the
# ratios hold on a shared machine whose speed drifts: every pair is timed alternately
# (this program, the peer, this program, ...) and the medians are compared.
#
#   bench/peers.sh [path/to/zorv-cli]   (default: build/src/cli/zorv-cli)
#   ZORV_BENCH_MILLION=only|also bench/peers.sh   the million-entry rows (see millionRows)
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
out=$work/out
z="$zorv"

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

# Prints "wall user sys peak-KB" of one run of the shell command.
timeOnce() {
    rm -rf "$out" && mkdir -p "$out"
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" bash -c "$1" >/dev/null 2>"$work/stderr" ||
        { echo "failed: $1" >&2; cat "$work/stderr" >&2; return 1; }
    cat "$work/time"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# compare LABEL SETUP OURS PEER [EACH]: SETUP runs once before; then OURS and PEER
# alternately, after one warming run of each. With EACH, that command runs untimed before
# every run instead (a fresh copy of a tree to remove) and nothing is warmed.
compare() {
    local label=$1 setup=$2 ours=$3 peer=$4 each=${5:-}
    bash -c "$setup"
    : >"$work/a" && : >"$work/b"
    if [[ -z $each ]]; then
        timeOnce "$ours" >/dev/null && timeOnce "$peer" >/dev/null # warm the cache
    fi
    for ((r = 0; r < rounds; r++)); do
        [[ -z $each ]] || bash -c "$each"
        timeOnce "$ours" >>"$work/a"
        [[ -z $each ]] || bash -c "$each"
        timeOnce "$peer" >>"$work/b"
    done
    local aw au as am bw bu bs bm
    aw=$(cut -d' ' -f1 "$work/a" | median) au=$(cut -d' ' -f2 "$work/a" | median) as=$(cut -d' ' -f3 "$work/a" | median)
    bw=$(cut -d' ' -f1 "$work/b" | median) bu=$(cut -d' ' -f2 "$work/b" | median) bs=$(cut -d' ' -f3 "$work/b" | median)
    am=$(cut -d' ' -f4 "$work/a" | median) bm=$(cut -d' ' -f4 "$work/b" | median)
    printf '%-44s zorv %6.2fs (user %5.2f sys %5.2f, %4d MB)  peer %6.2fs (user %5.2f sys %5.2f, %4d MB)  ratio %.2f\n' \
        "$label" "$aw" "$au" "$as" $((am / 1024)) "$bw" "$bu" "$bs" $((bm / 1024)) \
        "$(awk -v a="$aw" -v b="$bw" 'BEGIN { print (b > 0 ? a / b : 0) }')"
}

# The million-entry rows: 1,000 folders of 1,000 empty files each, and 100,000 files of 1 to
# 4 KB in 1,000 folders, generated once into ZORV_BENCH_TREES (kept there for the next run)
# or into the work folder. The walk alone (bench_walk, built beside zorv-cli) against find;
# create against tar cf, extract against tar xf, a wipe of one round against rm -rf.
# Rounds: ZORV_BENCH_MILLION_ROUNDS (default 1; a round of the million takes minutes).
millionRows() {
    local trees=${ZORV_BENCH_TREES:-$work} rounds=${ZORV_BENCH_MILLION_ROUNDS:-1}
    local walk=${ZORV_BENCH_WALK:-$(dirname "$zorv")/../../bench/bench_walk}
    mkdir -p "$trees"
    if [[ ! -d $trees/million ]]; then
        echo "generating $trees/million (1,000 x 1,000 empty files)"
        mkdir -p "$trees/million.part"
        for ((d = 0; d < 1000; d++)); do
            mkdir "$trees/million.part/d$d"
            (cd "$trees/million.part/d$d" && seq -f 'f%04g' 0 999 | xargs touch)
        done
        mv "$trees/million.part" "$trees/million"
    fi
    if [[ ! -d $trees/small100k ]]; then
        echo "generating $trees/small100k (100,000 files of 1 to 4 KB)"
        awk -v root="$trees/small100k.part" 'BEGIN {
            srand(9);
            for (i = 0; i < 100000; i++) {
                if (i % 100 == 0) system("mkdir -p " root "/g" int(i / 10000) "/d" int(i / 100) % 100);
                file = root "/g" int(i / 10000) "/d" int(i / 100) % 100 "/f" i; size = 1000 + int(rand() * 3000);
                text = ""; while (length(text) < size) text = text sprintf("%c", 32 + int(rand() * 95));
                printf "%s", text > file; close(file);
            }
        }'
        mv "$trees/small100k.part" "$trees/small100k"
    fi
    echo "million-entry rows, $rounds round(s); load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
    cd "$trees"
    local archive=$work/m.zorv tarball=$work/m.tar name
    for name in million small100k; do
        if [[ -x $walk ]]; then
            compare "walk of $name vs find -printf %s" ":" "$walk $name" "find $name -printf '%s\n'"
        else
            echo "no bench_walk beside the build (ZORV_BENCH_WALK): the walk rows left out"
        fi
        compare "create of $name vs tar cf" "rm -f $archive" "rm -f $archive; $z create -q --no-key $archive $name" \
            "tar -cf $tarball $name"
        compare "extract of $name vs tar xf" ":" "$z extract -q --no-key -o $out $archive" "tar -xf $tarball -C $out"
        compare "list of $name" ":" "$z list --no-key $archive" ":"
        compare "wipe (1 round) of $name vs rm -rf" ":" "$z wipe -q -y $work/w/$name" "rm -rf $work/w/$name" \
            "rm -rf $work/w && mkdir -p $work/w && tar -xf $tarball -C $work/w"
        rm -f "$archive" "$tarball"
        rm -rf "$out" "$work/w"
    done
    cd "$work"
}


if [[ ${ZORV_BENCH_MILLION:-} == only ]]; then
    millionRows
    exit 0
fi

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
cd "$(dirname "$tree")"
name=$(basename "$tree")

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

if [[ ${ZORV_BENCH_MILLION:-} == also ]]; then
    millionRows
fi
