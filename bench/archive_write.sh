#!/usr/bin/env bash
# Benchmark of archive writing against tar | gzip -9 and tar | pigz -9 -p 2 on the same
# tree in the same run.
#
#   bench/archive_write.sh [path/to/bench_archive_write]   (default: build/bench/bench_archive_write)
#
# Unpacks a few folders of the kernel source (Debian's linux-source package, installed
# when missing together with pigz, xz-utils and time) and a 256 MiB file of random bytes
# into a temporary folder, runs every case of bench_archive_write in its own process (so
# that peak memory is per case), times the two tar pipelines, and prints the figures
# with the ratios against the targets. The machine may be shared: every measurement is
# taken ${ZORV_BENCH_ROUNDS:-3} times, interleaved, and the best kept.
set -euo pipefail
rounds=${ZORV_BENCH_ROUNDS:-3}

bench=${1:-build/bench/bench_archive_write}
folders=(fs kernel mm drivers/net/ethernet/intel net/ipv4 sound/pci)
[[ -x $bench ]] || { echo "no benchmark program at $bench (build the bench_archive_write target)" >&2; exit 1; }
bench=$(realpath "$bench")

sudo=""
[[ $(id -u) -eq 0 ]] || sudo=sudo
missing=()
for package in linux-source pigz xz-utils time; do
    dpkg -s "$package" >/dev/null 2>&1 || missing+=("$package")
done
if ((${#missing[@]})); then
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

work=$(mktemp -d /tmp/archive_write.XXXXXX)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT

tarball=$(ls /usr/src/linux-source-*.tar.xz | sort -V | tail -n 1)
top=$(basename "$tarball" .tar.xz)
echo "unpacking ${folders[*]} of $tarball ..."
tar -xJf "$tarball" -C "$work" "${folders[@]/#/$top/}"
tree=$work/$top
head -c $((256 * 1024 * 1024)) /dev/urandom >"$work/random.bin"
mkdir "$work/out"
tree_bytes=$(find "$tree" -type f -printf '%s\n' | awk '{ s += $1 } END { print s }')
tree_files=$(find "$tree" -type f | wc -l)
echo "tree: $tree_files files, $tree_bytes bytes; machine: $(nproc) cores, $(uptime | sed 's/.*load/load/')"

# Everything read from the page cache, for every contender alike.
tar cf - -C "$work" "$top" >/dev/null

# tar | compressor: seconds and the largest resident set of the pipeline's processes.
time_pipeline() {
    /usr/bin/time -f '%e %M' -o "$work/time.txt" sh -c "tar cf - -C '$work' '$top' | $1 >/dev/null"
    cat "$work/time.txt"
}

# One line per measurement: case, MB/s, MB per CPU second, peak MB, archive MB.
results=$work/results.txt
: >"$results"
for round in $(seq "$rounds"); do
    for label in tar\|gzip-9 tar\|pigz-9-p2; do
        tool=$([[ $label == *gzip* ]] && echo 'gzip -9' || echo 'pigz -9 -p 2')
        read -r seconds kilobytes <<<"$(time_pipeline "$tool")"
        awk -v l="$label" -v b="$tree_bytes" -v s="$seconds" -v k="$kilobytes" \
            'BEGIN { print l, b / 1e6 / s, 0, k / 1024, 0 }' >>"$results"
    done
    for name in $("$bench" --benchmark_list_tests); do
        ZORV_BENCH_TREE=$tree ZORV_BENCH_FILE=$work/random.bin ZORV_BENCH_OUT=$work/out \
            "$bench" --benchmark_filter="^${name}\$" --benchmark_format=json 2>/dev/null |
            python3 -c 'import json, sys
for b in json.load(sys.stdin)["benchmarks"]:
    if "error_message" in b:
        print(b["name"], "skipped:", b["error_message"], file=sys.stderr)
        continue
    scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
    print(b["name"], b["MB/s"], b["input_MB"] / (b["cpu_time"] * scale), b["peak_MB"], b.get("archive_MB", 0))' \
                >>"$results"
    done
    echo "round $round done: $(uptime | sed 's/.*load/load/')"
done

python3 - "$results" "$rounds" <<'EOF'
import re
import sys

rows = {}
for line in open(sys.argv[1]):
    name, rate, cpuRate, peak, archive = line.split()
    name = re.sub(r"/(iterations:\d+|real_time|process_time)", "", name)
    best = rows.get(name, (0.0, 0.0, 0.0, 0.0))
    rows[name] = (max(best[0], float(rate)), max(best[1], float(cpuRate)), max(best[2], float(peak)), float(archive))

print(f"\nbest of {sys.argv[2]} runs; MB/s counts input bytes (10^6) per second of wall time, MB/CPU-s per")
print("second of the process's CPU time (all threads), peak MB is the largest resident set")
print(f"{'case':46} {'MB/s':>7} {'MB/CPU-s':>9} {'peak MB':>8} {'archive MB':>10}")
for name, (rate, cpuRate, peak, archive) in rows.items():
    print(f"{name:46} {rate:7.1f} {cpuRate or '':>9.5} {peak:8.1f} {archive or '':>10.6}")

def rate(name, column=0):
    return rows[name][column] if name in rows else float("nan")

cores = max((int(n.split("workers:")[1].split("/")[0]) for n in rows if "workers:" in n), default=0)
tree = f"BM_ArchiveTree/compressed:1/workers:{cores}"
bigFile = f"BM_ArchiveFile/compressed:1/workers:{cores}/MiB:256"
print("\ntargets:")
plain, cipher = "BM_ArchiveFile/compressed:0/workers:0/MiB:256", "BM_ZorvEncryptMac"
print(f"  uncompressed 256 MiB file / ZorvEncryptMac   {rate(plain) / rate(cipher):5.2f} wall, "
      f"{rate(plain, 1) / rate(cipher, 1):5.2f} CPU time  (target >= 0.8; both single-threaded)")
print(f"  compressed tree / tar | gzip -9              {rate(tree) / rate('tar|gzip-9'):5.2f}  (target >= 1.5)")
print(f"  compressed tree / tar | pigz -9 -p 2         {rate(tree) / rate('tar|pigz-9-p2'):5.2f}")
print(f"  compressed tree, {cores} workers / none          "
      f"{rate(tree) / rate('BM_ArchiveTree/compressed:1/workers:0'):5.2f}")
print(f"  compressed 256 MiB file, {cores} workers / none  "
      f"{rate(bigFile) / rate('BM_ArchiveFile/compressed:1/workers:0/MiB:256'):5.2f}")
small = rate(f"BM_ArchiveFile/compressed:1/workers:{cores}/MiB:16", 2)
print(f"  peak memory, compressed file 16 -> 256 MiB   {small:.1f} -> {rate(bigFile, 2):.1f} MB  (target: flat)")
EOF
