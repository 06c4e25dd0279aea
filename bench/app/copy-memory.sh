#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Quillmere
# SPDX-License-Identifier: GPL-3.0-or-later
#
# Memory of "Copy to clipboard" in the real window (Xvfb with openbox, through tests/x11/with-x),
# for a text of N ASCII characters stored in the settings: the process's peak resident size
# (VmHWM, reset through clear_refs just before Ctrl+C) less its resident size before the copy,
# against the bytes the clipboard then serves (text/plain, text/html and "HTML Format", as xclip
# reads them) and against the fragment alone; then the same peak once xclip has read all three,
# which shows what serving them costs. Then the time from Ctrl+C (xdotool) to the clipboard
# offering the document (polled with xclip), for the first copy and for four more, against
# lumiweft-export writing the same output to a file; bench_copy gives the copy's own time.
# Set LUMIWEFT_SETTLE to the seconds the window needs to show a long text (default 3).
#
#   bench/app/copy-memory.sh [build-dir] [N]       (defaults: build/release, 1000000)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build/release}" && pwd)
characters=${2:-1000000}
. "$root/bench/app/session.sh"
in_session x11 "$0" "$build" "$characters"

program=$build/app/lumiweft
tool=$build/cli/lumiweft-export
need_built "$0" "$program" "$tool"
make_work
save_text "$characters"
head -c "$characters" /dev/zero | tr '\0' 'a' >"$work/text" # the same text, for the tool

status_kib() { awk -v key="$1:" '$1 == key { print $2 }' "/proc/$pid/status"; }

"$program" >/dev/null 2>&1 &
pid=$!
window=""
for _ in $(seq 1200); do
    window=$(xdotool search --onlyvisible --pid "$pid" --name '^Lumiweft$' 2>/dev/null | head -n1 || true)
    [ -n "$window" ] && break
    sleep 0.05
done
[ -n "$window" ] || { echo "copy-memory: the program showed no window" >&2; exit 1; }
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
# Focus leaves the text box, whose blinking cursor would lay out the whole line again twice a
# second; Ctrl+C is the window's shortcut and works all the same.
xdotool key Tab
sleep "${LUMIWEFT_SETTLE:-3}" # let the frames settle
before=$(status_kib VmRSS)
echo 5 >"/proc/$pid/clear_refs" # the peak starts again from here

# Ctrl+C until the clipboard offers the document, in milliseconds (xdotool and xclip included).
copy_ms() {
    local start=$EPOCHREALTIME
    xdotool key ctrl+c
    until xclip -o -selection clipboard -t TARGETS 2>/dev/null | grep -qx 'HTML Format'; do sleep 0.005; done
    awk -v s="$start" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.0f\n", (e - s) * 1000 }'
}
first_ms=$(copy_ms)
copy_peak=$(status_kib VmHWM)

bytes=0
for target in text/plain text/html 'HTML Format'; do
    size=$(xclip -o -selection clipboard -t "$target" | wc -c)
    bytes=$((bytes + size))
done
served_peak=$(status_kib VmHWM)
fragment=$("$tool" <"$work/text" | wc -c)

# Four more copies, each after another program took the clipboard (xclip serving nothing).
again_ms=$(for _ in 1 2 3 4; do
    xclip -selection clipboard -i </dev/null
    sleep 0.3
    copy_ms
done | sort -n | sed -n 2p)
tool_ms=$(for _ in 1 2 3 4 5; do
    s=$EPOCHREALTIME
    "$tool" <"$work/text" >"$work/out"
    awk -v s="$s" -v e="$EPOCHREALTIME" 'BEGIN { printf "%.0f\n", (e - s) * 1000 }'
done | sort -n | sed -n 3p)

awk -v n="$characters" -v before="$before" -v copy="$copy_peak" -v served="$served_peak" -v bytes="$bytes" \
    -v fragment="$fragment" 'BEGIN {
    printf "Copy of %d characters in the real window (Xvfb + openbox)\n", n
    printf "  on the clipboard: %.1f MB (text/plain, text/html, HTML Format); the fragment: %.1f MB\n",
        bytes / 1e6, fragment / 1e6
    printf "  peak during the copy: %.1f MB above the %.1f MB before it: %.2fx the clipboard bytes, %.2fx the fragment\n",
        (copy - before) * 1024 / 1e6, before * 1024 / 1e6, (copy - before) * 1024 / bytes,
        (copy - before) * 1024 / fragment
    printf "  peak once xclip read all three: %.1f MB above: %.2fx the clipboard bytes\n",
        (served - before) * 1024 / 1e6, (served - before) * 1024 / bytes
}'
echo "  Ctrl+C until the clipboard offers the document: first ${first_ms} ms, then ${again_ms} ms (median);"
echo "  lumiweft-export writing the same output to a file: ${tool_ms} ms. Run with N = 1 for what xdotool"
echo "  and xclip take themselves."
xdotool key ctrl+x
wait "$pid" 2>/dev/null || true
pid=""
