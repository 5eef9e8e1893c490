#!/usr/bin/env bash
# Runs one test program on a virtual screen of its own with a window manager, as on a
# desktop: a free display number, Xvfb, openbox; everything started here is stopped on exit.
# Exits 77 (skipped) with the reason when the screen or the window manager cannot start.
set -u
skip() { echo "skipped: $*" >&2; exit 77; }
command -v Xvfb >/dev/null || skip "Xvfb is not installed (package xvfb)"
command -v openbox >/dev/null || skip "openbox is not installed (package openbox)"

work=$(mktemp -d) || skip "no temporary folder"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# The first display whose lock and socket are free; Xvfb tells the number it took on fd 3.
display=""
for number in $(seq 140 199); do
    [[ -e /tmp/.X$number-lock || -e /tmp/.X11-unix/X$number ]] && continue
    Xvfb ":$number" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 50); do
        [[ -e /tmp/.X11-unix/X$number ]] && break
        kill -0 "${pids[-1]}" 2>/dev/null || break
        sleep 0.1
    done
    if [[ -e /tmp/.X11-unix/X$number ]] && kill -0 "${pids[-1]}" 2>/dev/null; then
        display=":$number"
        break
    fi
done
[[ -n "$display" ]] || skip "Xvfb did not start: $(tail -3 "$work/xvfb.log")"
export DISPLAY=$display

# openbox runs its start-up command once it manages the screen.
openbox --startup "touch $work/managing" >"$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
    [[ -e "$work/managing" ]] && break
    sleep 0.1
done
[[ -e "$work/managing" ]] || skip "openbox did not start: $(tail -3 "$work/openbox.log")"

export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work"
chmod 700 "$work"
"$@"
