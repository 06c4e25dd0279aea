#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Start-up, memory and keystroke latency of the program, measured in one run on one X server
# (Xvfb with openbox, through tests/x11/with-x) against the empty QMainWindow of
# bench_minimal_window:
#   - start to first painted frame: whole-process wall time of a run that quits after its first
#     frame (LUMIWEFT_EXIT_AFTER_FIRST_FRAME=1), median of N runs of each, taken in turns;
#   - resident memory after start: the "first-frame rss_kib=N" both print, median;
#   - keystroke to updated frame with a text of 25, 100,000 and 1,000,000 characters: xdotool
#     presses 50 keys at the text's end (a letter and BackSpace in turn) and the program logs,
#     per key, the microseconds from the key event's arrival to the end of the frame's copy and
#     of the text box's paint after it (LUMIWEFT_LATENCY_LOG); the 100,000 and 1,000,000
#     character texts in R runs of the program, each with its own 50 keys, whose figures are taken
#     over all their keys, and the slowest key of each run is named (which key, and whether it
#     typed or took back).
#
#   bench/app/measure.sh [build-dir] [N] [R]   (defaults: build/release, 21, 3)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
runs=${2:-21}
rounds=${3:-3}
. "$root/bench/app/session.sh"
in_session x11 "$0" "$build" "$runs" "$rounds"

program=$build/app/lumiweft
minimal=$build/bench/app/bench_minimal_window
need_built "$0" "$program" "$minimal"
make_work
export XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

median() { sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "nan"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
percentile() { sort -n | awk -v p="$1" '{ v[NR] = $1 } END { i = int((NR - 1) * p / 100) + 1; print v[i] }'; }

# One run to the first frame: prints "<milliseconds> <rss_kib>".
first_frame() {
    local start end line
    start=$EPOCHREALTIME
    line=$(LUMIWEFT_EXIT_AFTER_FIRST_FRAME=1 "$1" 2>&1 >/dev/null | grep -m1 'first-frame rss_kib=' || true)
    end=$EPOCHREALTIME
    [ -n "$line" ] || { echo "measure: $1 printed no first-frame line" >&2; exit 1; }
    awk -v s="$start" -v e="$end" -v l="$line" 'BEGIN { sub(/.*rss_kib=/, "", l); printf "%.1f %d\n", (e - s) * 1000, l }'
}

# Warm the caches (fonts, libraries) and let the program make its settings file once.
for _ in 1 2; do first_frame "$minimal" >/dev/null; first_frame "$program" >/dev/null; done
: >"$work/minimal" ; : >"$work/program"
for _ in $(seq "$runs"); do
    first_frame "$minimal" >>"$work/minimal"
    first_frame "$program" >>"$work/program"
done
min_ms=$(cut -d' ' -f1 "$work/minimal" | median); min_kib=$(cut -d' ' -f2 "$work/minimal" | median)
prog_ms=$(cut -d' ' -f1 "$work/program" | median); prog_kib=$(cut -d' ' -f2 "$work/program" | median)

# Keystroke latency in the real window, for a text of $1 characters, keys $2 ms apart, in $3 runs
# of the program (1 when not given): prints "<keys logged> <median us> <p90 us> <max us>" over the
# keys of every run, and leaves "<run> <max us> <key> <keys logged>" for each run in
# $work/slowest-$1, key counting from 1 (odd keys type, even ones take back).
keystrokes() {
    local round all=$work/latency-all.log
    : >"$all"
    : >"$work/slowest-$1"
    for round in $(seq "${3:-1}"); do
        keystroke_run "$1" "$2"
        cat "$work/latency.log" >>"$all"
        awk -v r="$round" 'NR == 1 || $1 > max { max = $1; at = NR } END { print r, (NR ? max : "nan"), (NR ? at : 0), NR }' \
            "$work/latency.log" >>"$work/slowest-$1"
    done
    echo "$(wc -l <"$all") $(median <"$all") $(percentile 90 <"$all") $(sort -n "$all" | tail -n1)"
}

# One run of the program for keystrokes: its per-key log in $work/latency.log.
keystroke_run() {
    save_text "$1" 'Welcome to the Lumiweft. '
    local log=$work/latency.log pid window=""
    : >"$log"
    LUMIWEFT_LATENCY_LOG=$log "$program" >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 600); do
        window=$(xdotool search --onlyvisible --pid "$pid" --name '^Lumiweft$' 2>/dev/null | head -n1 || true)
        [ -n "$window" ] && break
        sleep 0.05
    done
    [ -n "$window" ] || { echo "measure: the program showed no window" >&2; kill "$pid"; exit 1; }
    xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
    xdotool key End
    sleep 0.5
    : >"$log" # only the 50 keys below
    local keys=()
    for _ in $(seq 25); do keys+=(a BackSpace); done
    xdotool key --delay "$2" "${keys[@]}"
    for _ in $(seq 200); do [ "$(wc -l <"$log")" -ge 50 ] && break; sleep 0.05; done
    xdotool key ctrl+x
    wait "$pid" 2>/dev/null || true
}
read -r keys_logged lat_median lat_p90 lat_max < <(keystrokes 25 40)
read -r keys_100k lat_100k lat_100k_p90 lat_100k_max < <(keystrokes 100000 60 "$rounds")
read -r keys_1m lat_1m lat_1m_p90 lat_1m_max < <(keystrokes 1000000 150 "$rounds")

# "run 1: 41234 us at key 1 (a), ..." for a text of $1 characters; every key logged or not.
slowest() {
    awk '{ printf "%s run %d: %s us at key %d (%s)%s", (NR > 1 ? "," : ""), $1, $2, $3, ($3 % 2 ? "a" : "BackSpace"),
        ($4 == 50 ? "" : " of " $4 " logged") }' "$work/slowest-$1"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
verdict() { awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g ? "within goal" : "ABOVE GOAL") }'; }
start_ratio=$(ratio "$prog_ms" "$min_ms")
rss_ratio=$(ratio "$prog_kib" "$min_kib")
echo "Lumiweft against an empty QMainWindow, $runs runs each, one X server (Xvfb + openbox)"
printf '  start to first frame   median %7.1f ms vs %7.1f ms   ratio %s   (goal <= 1.30: %s)\n' \
    "$prog_ms" "$min_ms" "$start_ratio" "$(verdict "$start_ratio" 1.30)"
printf '  resident after start   median %7d KiB vs %7d KiB  ratio %s   (goal <= 1.30: %s)\n' \
    "$prog_kib" "$min_kib" "$rss_ratio" "$(verdict "$rss_ratio" 1.30)"
printf '  keystroke to frame     %d keys, 25-character text: median %s us, p90 %s us, max %s us (goal < 2000 us: %s)\n' \
    "$keys_logged" "$lat_median" "$lat_p90" "$lat_max" "$(verdict "$lat_median" 1999)"
printf '  keystroke to frame     %d keys, 100,000 characters: median %s us, p90 %s us, max %s us (goal <= 16000 us: %s)\n' \
    "$keys_100k" "$lat_100k" "$lat_100k_p90" "$lat_100k_max" "$(verdict "$lat_100k_p90" 16000)"
printf '  keystroke to frame     %d keys, 1,000,000 characters: median %s us, p90 %s us, max %s us (goal <= 50000 us: %s)\n' \
    "$keys_1m" "$lat_1m" "$lat_1m_p90" "$lat_1m_max" "$(verdict "$lat_1m_p90" 50000)"
printf '  slowest key per run    100,000 characters:%s (goal <= 16000 us: %s)\n' "$(slowest 100000)" \
    "$(verdict "$lat_100k_max" 16000)"
printf '  slowest key per run    1,000,000 characters:%s (goal <= 50000 us: %s)\n' "$(slowest 1000000)" \
    "$(verdict "$lat_1m_max" 50000)"
