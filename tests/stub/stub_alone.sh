#!/usr/bin/env bash
# A self-decrypting archive on a machine that has nothing but the C library: a root holding
# only the archive, a key file, the host's libc.so.6, libm.so.6 and dynamic loader, /proc and
# /dev. It lists, verifies and extracts there (one volume and three, compressed and not), a
# wrong key fails with status 2, an exception thrown and caught inside the terminal program
# works there, and the programs that run there ask the loader for no other library and for no
# C library symbol newer than GLIBC_2.34.
set -euo pipefail
cli=$1
stub=$2
launcher=$3
terminal=$4
work=$(mktemp -d)
cleanup() {
    chmod -R u+w "$work" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*" >&2; exit 1; }

# What the loader is asked for, and the newest C library symbol version.
for program in "$launcher" "$terminal"; do
    needed=$(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p' | sort | tr '\n' ' ')
    for library in $needed; do
        case $library in
            libc.so.6 | libm.so.6 | ld-linux-x86-64.so.2) ;;
            *) fail "$(basename "$program") needs $library (all it needs: $needed)" ;;
        esac
    done
    newest=$(objdump -T "$program" | grep -o 'GLIBC_[0-9.]*' | sort -V | tail -1)
    [[ $(printf '%s\nGLIBC_2.34\n' "$newest" | sort -V | tail -1) == GLIBC_2.34 ]] \
        || fail "$(basename "$program") needs $newest, newer than GLIBC_2.34"
    echo "$(basename "$program"): needs $needed; newest symbol version $newest"
done

# A root with nothing but the C library, where this machine lets a test make one.
if [[ $(id -u) -ne 0 ]] || ! unshare --mount --fork true 2> /dev/null; then
    echo "SKIPPED the bare root: making one needs root and mount namespaces (unshare --mount)"
    exit 77
fi
root=$work/root
loader=$(readelf -l "$terminal" | sed -n 's/.*interpreter: \(.*\)\]/\1/p')
mkdir -p "$root/proc" "$root/dev" "$root/data" "$root$(dirname "$loader")"
cp -L "$loader" "$root$loader"
for library in libc.so.6 libm.so.6; do
    host=$(ldconfig -p | sed -n "s/^\t$library (libc6,x86-64) => //p" | head -1)
    mkdir -p "$root$(dirname "$host")"
    cp -L "$host" "$root$host"
done
# Runs the archive in the bare root: /proc and /dev mounted in a namespace of its own, the key
# on descriptor 3 opened outside.
in_root() {
    unshare --mount --fork bash -c 'mount -t proc proc "$0/proc" && mount --rbind /dev "$0/dev" && exec chroot "$0" "$@"' \
        "$root" "$@"
}

mkdir -p "$work/src/docs/deeper"
printf 'first file\n' > "$work/src/docs/a.txt"
head -c 1500000 /dev/urandom > "$work/src/docs/deeper/random.bin"
seq 1 100000 > "$work/src/docs/deeper/numbers.txt"
printf 'correct horse\n' > "$work/keys"
printf 'wrong horse\n' > "$work/wrong"

in_root /bin/true 2> /dev/null && fail "the root has more than it should: /bin/true runs there"
for volume_size in none 900KB; do
    for compress in "" "-c"; do
        rm -rf "$root/data"/*
        "$cli" create -q $compress -v "$volume_size" --stub "$stub" --key-fd 3 "$root/data/arch.exe" "$work/src/docs" \
            3< "$work/keys"
        if [[ $volume_size != none && ! -e "$root/data/arch.exe2" ]]; then fail "expected three volumes"; fi
        cp "$work/keys" "$root/data/keys"
        in_root /data/arch.exe --list --key-fd 3 3< "$root/data/keys" > "$work/list.txt" \
            || fail "--list failed in the bare root ($volume_size $compress)"
        grep -q "numbers.txt" "$work/list.txt" || fail "the list lacks numbers.txt"
        in_root /data/arch.exe --verify -q --key-fd 3 3< "$root/data/keys" || fail "--verify failed in the bare root"
        in_root /data/arch.exe --extract --to /data/out -q --key-fd 3 3< "$root/data/keys" \
            || fail "--extract failed in the bare root"
        diff -r "$work/src/docs" "$root/data/out/docs"
        status=0
        in_root /data/arch.exe --verify -q --key-fd 3 3< "$work/wrong" 2> /dev/null || status=$?
        [[ $status -eq 2 ]] || fail "a wrong key gave status $status in the bare root"
        echo "bare root, volumes $volume_size ${compress:-uncompressed}: list, verify, extract and wrong key fine"
    done
done
# An exception inside the terminal program: with thread stacks larger than the address space
# allowed, starting a decrypting worker throws, the program catches that and decrypts on its
# own thread. The C++ runtime's unwinder finds its way through the program's own lookup of
# code addresses (the C library here need not have one); were it lost, the program would abort.
rm -rf "$root/data/out"
(ulimit -s 4194304 && ulimit -v 2097152 \
    && in_root /data/arch.exe --extract --to /data/out -q --key-fd 3 3< "$root/data/keys") \
    || fail "--extract failed in the bare root where no worker thread can start"
diff -r "$work/src/docs" "$root/data/out/docs"
echo "bare root, no worker threads: the exception was caught and the archive extracted"

# Without arguments where Qt could draw (offscreen needs no display server) the window program
# is started, cannot load Qt here, and the archive says so in one line and goes on in the
# terminal: its help and the usage status.
status=0
QT_QPA_PLATFORM=offscreen in_root /data/arch.exe > "$work/help.txt" 2> "$work/why.txt" < /dev/null || status=$?
[[ $status -eq 64 ]] || fail "without Qt the status was $status, not 64: $(cat "$work/why.txt")"
[[ $(wc -l < "$work/why.txt") -eq 1 ]] || fail "expected one line saying why: $(cat "$work/why.txt")"
grep -q "^/data/arch.exe: the window cannot open (Qt 6 cannot be loaded: .*libQt6.*); working in the terminal.$" \
    "$work/why.txt" || fail "the line does not say why: $(cat "$work/why.txt")"
grep -q -- "--extract" "$work/help.txt" || fail "no terminal help after the fall-back"
echo "bare root without Qt: $(cat "$work/why.txt")"
